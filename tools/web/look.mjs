#!/usr/bin/env node
// Pictures of the web page in headless chromium at phone and desktop sizes, for looking at it:
//   node look.mjs URL OUTDIR [SCRIPT]
// SCRIPT is driver commands run on the live page (window.numpath) before the pictures, for
// example "click Choice_Hard/Easy\nframes 30".
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Browser } from './cdp.mjs';

const [url, out, script = ''] = process.argv.slice(2);
if (!url || !out) {
  console.error('usage: look.mjs URL OUTDIR [SCRIPT]');
  process.exit(2);
}
const sizes = [
  ['phone-portrait', 390, 844, 3, true], ['phone-landscape', 844, 390, 3, true],
  ['desktop', 1280, 800, 1, false], ['phone-portrait-1x', 360, 640, 1, true],
];
mkdirSync(out, { recursive: true });
const browser = await Browser.start();
try {
  for (const [name, width, height, ratio, mobile] of sizes) {
    const page = await browser.open(url, { width, height, ratio, mobile });
    const ready = await page.eval('window.numpath.ready');
    const printed = script ? await page.eval(`window.numpath.run(${JSON.stringify(script.replace(/\\n/g, '\n'))})`) : '';
    await page.eval('window.numpath.run("frames 10")');
    writeFileSync(join(out, `${name}.png`), await page.screenshot());
    const stats = await page.eval('window.numpath.stats()');
    console.log(`${name} ${width}x${height}@${ratio}: first frame ${ready.firstFrameMs.toFixed(0)} ms, canvas ${stats.canvas}, ` +
                `last drawing ${stats.lastDrawMs.toFixed(2)} ms${printed ? '\n' + printed.trim() : ''}`);
    if (page.console.length) console.log('  console: ' + page.console.join('\n  console: '));
  }
} finally {
  await browser.close();
}
