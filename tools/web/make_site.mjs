#!/usr/bin/env node
// Puts the web page together as plain static files: the page's own files, the program (script and
// wasm), the assets packed into one file, the icons of the web app manifest, and the service
// worker with the list of every file and a build name that changes with their contents.
//   node make_site.mjs --out DIR --program DIR --page DIR --assets DIR
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { encodePng } from './png.mjs';

function option(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) {
    console.error(`make_site: ${name} DIR is needed`);
    process.exit(2);
  }
  return process.argv[i + 1];
}
const out = option('--out'), program = option('--program'), pageDir = option('--page'), assets = option('--assets');

function filesBelow(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    return e.isDirectory() ? filesBelow(path) : [path];
  });
}

// Every file of the assets, in a stable order, behind an index of names and sizes.
function pack(dir) {
  const files = filesBelow(dir).map((f) => relative(dir, f).split('\\').join('/')).sort();
  const bodies = files.map((f) => readFileSync(join(dir, f)));
  const index = Buffer.from(JSON.stringify(files.map((f, i) => [f, bodies[i].length])));
  const head = Buffer.alloc(12);
  head.write('NPPACK01', 0, 'latin1');
  head.writeUInt32LE(index.length, 8);
  return Buffer.concat([head, index, ...bodies]);
}

// The icon: two nodes of the board joined by a lit line, on the top bar's colour, drawn with
// four samples a pixel. A maskable icon keeps its drawing inside the middle 80 %.
function icon(size, inset) {
  const rgba = Buffer.alloc(size * size * 4);
  const bg = [0x2c, 0x31, 0x42], line = [0xff, 0xc1, 0x07], start = [0x11, 0x11, 0x11], node = [0x44, 0x7a, 0xf2], ring = [0xff, 0xff, 0xff];
  const k = (1 - 2 * inset) * size;
  const at = (v) => inset * size + v * k;
  const a = [at(0.3), at(0.68)], b = [at(0.7), at(0.32)];
  const r = 0.17 * k, w = 0.06 * k;
  const distToSegment = (x, y) => {
    const dx = b[0] - a[0], dy = b[1] - a[1];
    const t = Math.max(0, Math.min(1, ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy)));
    return Math.hypot(x - a[0] - t * dx, y - a[1] - t * dy);
  };
  const colourAt = (x, y) => {
    const da = Math.hypot(x - a[0], y - a[1]), db = Math.hypot(x - b[0], y - b[1]);
    if (da < r) return da > r * 0.82 ? ring : start;
    if (db < r) return db > r * 0.82 ? ring : node;
    if (distToSegment(x, y) < w) return line;
    return bg;
  };
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0];
      for (const [sx, sy] of [[0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]]) {
        const c = colourAt(x + sx, y + sy);
        for (let i = 0; i < 3; i++) sum[i] += c[i];
      }
      rgba.set([sum[0] / 4, sum[1] / 4, sum[2] / 4, 255].map(Math.round), (y * size + x) * 4);
    }
  return encodePng(size, size, rgba);
}

rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
for (const name of ['index.html', 'page.js', 'page.css', 'manifest.webmanifest']) copyFileSync(join(pageDir, name), join(out, name));
for (const name of ['numpath.js', 'numpath.wasm']) copyFileSync(join(program, name), join(out, name));
writeFileSync(join(out, 'assets.pack'), pack(assets));
writeFileSync(join(out, 'icon-192.png'), icon(192, 0));
writeFileSync(join(out, 'icon-512.png'), icon(512, 0));
writeFileSync(join(out, 'icon-512-maskable.png'), icon(512, 0.1));

const files = readdirSync(out).sort();
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(readFileSync(join(out, f)));
const build = 'numpath-' + hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(pageDir, 'sw.js'), 'utf8')
  .replace('@BUILD@', build)
  .replace('@FILES@', JSON.stringify(['./', ...files]));
writeFileSync(join(out, 'sw.js'), worker);

const sizes = Object.fromEntries(readdirSync(out).map((f) => [f, statSync(join(out, f)).size]));
const total = Object.values(sizes).reduce((a, b) => a + b, 0);
const program_bytes = sizes['numpath.js'] + sizes['numpath.wasm'];
console.log(`web page in ${out}: ${(total / 1e6).toFixed(2)} MB in all, script + wasm ${(program_bytes / 1e6).toFixed(2)} MB ` +
            `(numpath.js ${sizes['numpath.js']}, numpath.wasm ${sizes['numpath.wasm']}, assets.pack ${sizes['assets.pack']} bytes)`);
