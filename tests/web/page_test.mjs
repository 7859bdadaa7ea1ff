#!/usr/bin/env node
// The web page in a real browser: Debian's chromium, headless, driven over its DevTools protocol.
// It builds the page (the web preset), serves it on a loopback port and plays it as a person on a
// phone would, with touch events (the driver's window.numpath is only asked where things are and
// what state the game is in): the easy tier, the answer of easy level 1 drawn to a win, the
// answer shown for a rewarded video over the paused game, a wrong path drawn to a loss, a reload
// that finds the level won, a reload without a network from the service worker. It compares the
// page's pictures of the tier choice and of a board with the headless driver's `shot` of the same
// moment, and checks the bad conditions: no IndexedDB (the game plays and says so once), an
// asset or program that cannot be loaded (one clear message), a damaged save (moved aside, fresh
// progress), damaged records of the browser's storage (moved aside, the good save read), saves
// the browser refuses (tried again with pauses, said once), and the server's and the page's
// hardening (bad requests, foreign hosts, the page under its Content-Security-Policy, the
// security headers on every answer, compressed or not, and on the service worker's copy).
// It checks what the server sends (compressed copies, cache lifetimes), looks at the loading
// screen beside the first frame at two sizes, and what the page says to screen readers. It
// prints the budgets' figures: download sizes, the first frame cold on a slow phone's network
// and CPU and warm from the service worker beside a floor page measured in the same run, the
// program's main(), the longest task, drawing time.
//   node page_test.mjs --source DIR --headless BINARY [--chromium PATH] [--out DIR]
import { spawn, spawnSync } from 'node:child_process';
import { appendFileSync, cpSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { Browser, touchPoint } from '../../tools/web/cdp.mjs';
import { decodePng, encodePng } from '../../tools/web/png.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const source = option('--source');
const headless = option('--headless');
const chromium = option('--chromium', 'chromium');
const out = option('--out', join(source ?? '.', 'build', 'web-test'));
if (!source || !headless) {
  console.error('usage: page_test.mjs --source DIR --headless BINARY [--chromium PATH] [--out DIR]');
  process.exit(2);
}

let failures = 0, passes = 0;
function check(ok, what, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? '\n       ' + String(detail).split('\n').join('\n       ') : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function within(ms, what, promise) {
  let timer;
  const limit = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: nothing within ${ms / 1000} s`)), ms); });
  try { return await Promise.race([promise, limit]); } finally { clearTimeout(timer); }
}

// --- The page, built and served ---

function build() {
  const env = { ...process.env, NODE_PATH: '/usr/share/nodejs' };
  const steps = [];
  if (!existsSync(join(source, 'build', 'wasm', 'CMakeCache.txt'))) steps.push(['--preset', 'web']);
  steps.push(['--build', '--preset', 'web', '-j', '4']);
  for (const args of steps) {
    const r = spawnSync('cmake', args, { cwd: source, env, encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`cmake ${args.join(' ')} failed:\n${r.stdout}\n${r.stderr}`);
  }
  return join(source, 'build', 'web');
}

// The site's files under the names the page's sources give them ("numpath.wasm"), whatever the
// hash in their names on the site (numpath.0123456789.wasm); compressed copies left out.
function siteFiles(site) {
  const files = new Map();
  for (const f of readdirSync(site)) {
    if (/\.(br|gz)$/.test(f)) continue;
    const hashed = /^(.+)\.[0-9a-f]{10}(\.[a-z]+)$/.exec(f);
    files.set(hashed ? hashed[1] + hashed[2] : f, f);
  }
  return files;
}

// One request to the server from here: status, headers, body as received (not decoded).
function fetchRaw(url, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const r = request(url, { method, headers }, (response) => {
      const parts = [];
      response.on('data', (d) => parts.push(d));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    });
    r.on('error', reject);
    r.end();
  });
}

// The headers a static host should send with every answer (see the README): nosniff, no
// referrer, and a Content-Security-Policy that lets in the page's WebAssembly and no inline
// script or style.
function secured(headers) {
  const policy = headers['content-security-policy'] ?? '';
  return headers['x-content-type-options'] === 'nosniff' && headers['referrer-policy'] === 'no-referrer' &&
    /script-src 'self' 'wasm-unsafe-eval'(;|$)/.test(policy) && /style-src 'self'(;|$)/.test(policy) && !/'unsafe-(inline|eval)'/.test(policy);
}

// The site served on a loopback port (any free one by default); stop() resolves once the
// server has ended, its port free again.
function serve(site, port = 0) {
  const server = spawn(process.execPath, [join(source, 'tools', 'web', 'serve.mjs'), site, '--port', String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const ended = new Promise((resolve) => server.once('exit', resolve));
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve({ url: String(d).trim(), stop: () => { server.kill(); return ended; } }));
    server.once('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

// The name of a site's build, as its service worker gives it.
const buildOf = (dir) => /var BUILD = '([^']+)'/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];

// Bytes that are no HTTP request: the server's first line of answer.
function sendRaw(url, bytes) {
  return new Promise((resolve, reject) => {
    const u = new URL(url);
    const socket = connect(Number(u.port), u.hostname, () => socket.end(bytes));
    let got = '';
    socket.on('data', (d) => { got += d; });
    socket.on('end', () => resolve(got.split('\r\n')[0]));
    socket.on('error', reject);
  });
}

// --- The game's levels, from the shipped tables ---

const tables = join(source, 'assets', 'Tables');
const chapters = JSON.parse(readFileSync(join(tables, 'simple_chapter.json'), 'utf8')).simple_chapter;
function level(tier, name) {
  const c = chapters.find((r) => r.type === tier && r.name === name);
  const nodes = JSON.parse(readFileSync(join(tables, c.detail_id + '.json'), 'utf8')).simple_detail;
  return { chapter: c, nodes, answer: c.answer_ids.split(',').map(Number) };
}
// The shortest path from the start node to the end node along the links (which join nodes both
// ways) whose value misses the target, worked in single precision as the game judges it.
function wrongPath({ nodes }) {
  const links = nodes.map(() => new Set());
  nodes.forEach((n, i) => String(n.link_ids ?? '').split(',').map(Number)
    .filter((k) => k >= 1 && k <= nodes.length && k !== i + 1).forEach((k) => { links[i].add(k); links[k - 1].add(i + 1); }));
  const start = nodes.findIndex((n) => n.type === 0) + 1, end = nodes.findIndex((n) => n.type === 5) + 1;
  const apply = (v, n) => {
    const d = nodes[n - 1], x = Math.fround(d.count);
    return [v, Math.fround(v + x), Math.fround(v - x), Math.fround(v * x), Math.fround(v / x), v][d.type];
  };
  const found = [];
  (function walk(path, value) {
    const last = path[path.length - 1];
    if (last === end) {
      if (value !== Math.fround(nodes[end - 1].count)) found.push(path);
      return;
    }
    for (const next of links[last - 1]) if (!path.includes(next)) walk([...path, next], next === end ? value : apply(value, next));
  })([start], Math.fround(nodes[start - 1].count));
  return found.sort((a, b) => a.length - b.length)[0];
}

// --- Pictures ---

// How far two pictures of the same size are apart: the mean difference per channel (0..255) and
// the share of pixels where some channel differs by more than 64.
function difference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return { mean: 255, far: 1, size: `${a.width}x${a.height} against ${b.width}x${b.height}` };
  let sum = 0, far = 0;
  const diff = Buffer.alloc(a.rgba.length);
  for (let p = 0; p < a.rgba.length; p += 4) {
    let worst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.rgba[p + c] - b.rgba[p + c]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > 64) far++;
    diff.set([Math.min(255, worst * 3), 0, 0, 255], p);
  }
  return { mean: sum / (a.width * a.height * 3), far: far / (a.width * a.height), diff };
}

// The headless driver run on a data directory of its own (made afresh, with these files in it):
// what it printed.
function headlessRun(script, files = {}) {
  const data = join(out, 'headless-save');
  rmSync(data, { recursive: true, force: true });
  mkdirSync(data, { recursive: true });
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(data, name), bytes);
  const r = spawnSync(headless, ['--data-dir', data, '--seed', '1'], { input: script, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`numpath-headless failed: ${r.stdout}${r.stderr}`);
  return { printed: r.stdout, data };
}

// The headless driver's picture of the moment a script reaches, on a fresh data directory.
function headlessShot(script, file) {
  headlessRun(`${script}\nshot ${file}\n`);
  return decodePng(readFileSync(file));
}

// --- Playing the page ---

// The page at a viewport of CSS pixels; the reference screen maps into it as the page letterboxes.
class Game {
  constructor(page, width, height) {
    this.page = page;
    this.scale = Math.min(width / 720, height / 1280);
    this.left = (width - 720 * this.scale) / 2;
    this.top = (height - 1280 * this.scale) / 2;
  }
  run(script) { return within(60000, script.split('\n')[0], this.page.eval(`window.numpath.run(${JSON.stringify(script)})`)); }
  async where(what) {
    const line = await this.run(`where ${what}`);
    const m = /x=(\S+) y=(\S+)/.exec(line);
    if (!m) throw new Error(`where ${what}: ${line}`);
    return [this.left + Number(m[1]) * this.scale, this.top + Number(m[2]) * this.scale];
  }
  // A finger, or a mouse or a pen (with: 'mouse', 'pen').
  async tap(what, { with: pointer = 'touch' } = {}) {
    const at = await this.where(what);
    if (pointer === 'touch') await this.page.tap(at);
    else await this.page.pressPath([at], { pointerType: pointer });
    await this.run('frames 20');
  }
  // A finger (or a mouse or a pen) through the centres of the nodes, a few moves between each
  // two. With hold, the finger stays down at the last node.
  async draw(nodes, { hold = false, with: pointer = 'touch' } = {}) {
    const centres = [];
    for (const n of nodes) centres.push(await this.where(`node ${n}`));
    const points = [centres[0]];
    for (let i = 1; i < centres.length; i++)
      for (let k = 1; k <= 4; k++) points.push(centres[i - 1].map((v, j) => v + (centres[i][j] - v) * k / 4));
    if (pointer === 'touch') await this.page.touchPath(points, { hold });
    else await this.page.pressPath(points, { pointerType: pointer });
    await this.run('frames 20');
  }
  async shown(path) { return / visible=1/.test(await this.run(`get ${path}`)); }
}

const ready = (page) => within(60000, 'the first frame', page.eval('window.numpath.ready'));
// The page's figures once its first frame is on the screen: the long tasks counted take in the
// one that showed it (a task's entry comes to the page after the task).
const shownStats = (page) => page.eval('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 0)))).then(() => window.numpath.stats())');
// A new page of the served site at the viewport, its first frame drawn, and the game on it.
async function play(viewport, options = {}) {
  const page = await browser.open(server.url, { ...viewport, ...options });
  await ready(page);
  return { page, game: new Game(page, viewport.width, viewport.height) };
}

// --- The run ---

mkdirSync(out, { recursive: true });
const started = Date.now();
const site = build();
const files = siteFiles(site);
const sizes = Object.fromEntries([...files].map(([name, f]) => [name, statSync(join(site, f)).size]));
const total = Object.values(sizes).reduce((a, b) => a + b, 0);
const program = sizes['numpath.js'] + sizes['numpath.wasm'];
const firstFiles = ['index.html', 'page.css', 'page.js', 'numpath.js', 'numpath.wasm', 'assets.pack'];
const brotli = (name) => { const f = join(site, files.get(name) + '.br'); return existsSync(f) ? statSync(f).size : sizes[name]; };
console.log(`figure: download ${(total / 1e6).toFixed(2)} MB in all (budget 3 MB), script + wasm ${(program / 1e6).toFixed(2)} MB (budget 1.5 MB); ` +
            `before the first frame ${firstFiles.reduce((a, n) => a + sizes[n], 0)} bytes raw, ${firstFiles.reduce((a, n) => a + brotli(n), 0)} brotli ` +
            `(${firstFiles.map((n) => `${n} ${brotli(n)}`).join(', ')}); the sounds after it, ${brotli('sounds.pack')} brotli`);
check(['index.html', 'page.css', 'page.js', 'numpath.js', 'numpath.wasm', 'assets.pack', 'sounds.pack', 'sw.js', 'manifest.webmanifest'].every((n) => sizes[n]) &&
      [...files].every(([name, f]) => name === f ? name === 'index.html' || name === 'sw.js' : true),
      'the site has its page, program, assets, sounds, manifest and service worker, each but the page and the worker named after its contents',
      JSON.stringify(Object.fromEntries(files)));

// The first pack's JSON files are the assets' documents without their blanks.
{
  const bytes = readFileSync(join(site, files.get('assets.pack')));
  const indexLength = bytes.readUInt32LE(8);
  let at = 12 + indexLength;
  const differ = [];
  let scene = null;
  for (const [path, size] of JSON.parse(bytes.subarray(12, at).toString('utf8'))) {
    const packed = bytes.subarray(at, at + size).toString('utf8');
    at += size;
    if (!path.endsWith('.json')) continue;
    const original = readFileSync(join(source, 'assets', path), 'utf8');
    if (JSON.stringify(JSON.parse(packed)) !== JSON.stringify(JSON.parse(original))) differ.push(path);
    if (path === 'scene.json') scene = [original.length, packed.length];
  }
  check(!differ.length && scene && scene[1] < scene[0] / 2, 'the first pack holds each JSON asset as the same document without its blanks',
        JSON.stringify({ differ, scene }));
}

let server = await serve(site);

// What the server sends: a compressed copy as the request's Accept-Encoding takes it, which
// decodes to the file itself; the page and the service worker asked for afresh on each visit,
// the files named after their contents kept for good.
{
  const cases = [
    ['br, gzip, deflate', 'br'], ['gzip', 'gzip'], ['br;q=0, gzip;q=0.5', 'gzip'], ['gzip;q=0.2, br;q=0.8', 'br'],
    ['*', 'br'], ['identity', undefined], [undefined, undefined], ['br;q=0, gzip;q=0', undefined],
  ];
  for (const name of ['index.html', 'numpath.wasm']) {
    const path = name === 'index.html' ? '' : files.get(name);
    const original = readFileSync(join(site, files.get(name)));
    const wrong = [];
    for (const [accept, encoding] of cases) {
      const r = await fetchRaw(server.url + path, { headers: accept === undefined ? {} : { 'accept-encoding': accept } });
      const body = r.headers['content-encoding'] === 'br' ? brotliDecompressSync(r.body) : r.headers['content-encoding'] === 'gzip' ? gunzipSync(r.body) : r.body;
      if (r.status !== 200 || r.headers['content-encoding'] !== encoding || !body.equals(original) || r.headers.vary !== 'Accept-Encoding' ||
          Number(r.headers['content-length']) !== r.body.length || !secured(r.headers))
        wrong.push(`${accept}: ${r.status} ${r.headers['content-encoding']} ${r.body.length} bytes ${JSON.stringify(r.headers)}`);
    }
    check(!wrong.length, `${name} is sent compressed as Accept-Encoding asks, decodes to the file and has the security headers`, wrong.join('\n'));
  }
  const lifetimes = [];
  for (const [path, want] of [['', 'no-cache'], ['sw.js', 'no-cache'], [files.get('numpath.wasm'), 'immutable'], [files.get('page.js'), 'immutable'],
    [files.get('manifest.webmanifest'), 'immutable']]) {
    const r = await fetchRaw(server.url + path, { method: 'HEAD', headers: { 'accept-encoding': 'br' } });
    if (r.status !== 200 || !String(r.headers['cache-control']).includes(want) || r.body.length !== 0 || !secured(r.headers))
      lifetimes.push(`${path || '/'}: ${r.status} ${r.headers['cache-control']} ${r.body.length} ${JSON.stringify(r.headers)}`);
  }
  check(!lifetimes.length, 'the page and its worker are asked for afresh, every other file is kept for good (HEAD sends no body), each with the security headers',
        lifetimes.join('\n'));
}

const browser = await Browser.start({ executable: chromium });
// Every page records what its Content-Security-Policy refused.
const watchPolicy = (p) => p.send('Page.addScriptToEvaluateOnNewDocument', {
  source: 'window.refusedByPolicy = []; document.addEventListener("securitypolicyviolation", (e) => window.refusedByPolicy.push(e.violatedDirective + " " + e.blockedURI));',
});
try {
  // The server: a malformed escape, bytes that are no request, a name that is not its own and a
  // method other than GET and HEAD are answered and refused, and it serves on with the headers a
  // static host should send.
  const escaped = await fetchRaw(server.url + '%ff');
  const garbage = await sendRaw(server.url, 'GET /\x01 HTTP/1.1\r\nHost: \x00\r\n\r\n');
  const foreign = await fetchRaw(server.url, { headers: { Host: 'numpath.example' } });
  const rebound = await fetchRaw(server.url, { headers: { Host: '127.0.0.1.numpath.example' } });
  const posted = await fetchRaw(server.url, { method: 'POST' });
  const home = await fetchRaw(server.url);
  check(escaped.status === 400 && /^HTTP\/1\.1 400/.test(garbage) && foreign.status === 421 && rebound.status === 421 && posted.status === 405 &&
        home.status === 200, 'the server answers bad requests, foreign hosts and other methods with an error and serves on',
        JSON.stringify([escaped.status, garbage, foreign.status, rebound.status, posted.status, home.status]));
  check(secured(home.headers) && [escaped, foreign].every((r) => secured(r.headers)),
        'the page, and the server\'s refusals, come with nosniff and a strict Content-Security-Policy', JSON.stringify(home.headers));

  // A phone, held upright, at three device pixels a CSS pixel.
  const phone = { width: 390, height: 844, ratio: 3, mobile: true };
  let page = await browser.open(server.url, { ...phone, before: watchPolicy });
  const first = await ready(page);
  const start = await shownStats(page);
  console.log(`figure: navigation to the first drawn frame ${first.firstFrameMs.toFixed(0)} ms (budget 1000 ms); main() ${start.mainMs.toFixed(1)} ms ` +
              `(budget 40 ms); tasks over 50 ms up to its showing: ${start.longTasks.length ? start.longTasks.join(', ') + ' ms' : 'none'}`);
  let game = new Game(page, phone.width, phone.height);
  const stats = await page.eval('window.numpath.stats()');
  check(stats.canvas[0] === 1170 && stats.canvas[1] === 2532, 'the canvas has the device\'s pixels (390 x 844 at 3)', JSON.stringify(stats));
  // For screen readers: the page's language and title, a name for the canvas, and a live region
  // that says what the screen shows (the driver's `screen`, which a scenario holds to the game).
  const said = () => page.eval('document.getElementById("shown").textContent');
  const words = async () => JSON.parse((await game.run('screen')).trim().slice('screen '.length));
  const head = await page.eval(`({ lang: document.documentElement.lang, title: document.title,
    label: document.getElementById('screen').getAttribute('aria-label'), live: document.getElementById('shown').getAttribute('aria-live'),
    viewport: document.querySelector('meta[name=viewport]').content })`);
  check(/^zh/.test(head.lang) && head.title && head.label && head.live === 'polite' && !/user-scalable=no|maximum-scale/.test(head.viewport),
        'the page has a language, a title, a named canvas, a live region, and lets the reader zoom', JSON.stringify(head));
  check((await said()) === (await words()) && /选择难度/.test(await said()), 'the live region says the tier choice', await said());
  // Scripts asked for at once each run on their own: one that waits long holds up no other.
  const [waited, after] = await page.eval('Promise.all([window.numpath.run("frames 3"), window.numpath.run("state")])');
  check(!/still running/.test(waited + after) && /playing=\d/.test(after), 'a script asked for while another waits runs too', `${waited}|${after}`);
  await page.eval('window.numpath.run("wait 10000"), window.numpath.run("frames 1000000"), 0');
  const meanwhile = await within(5000, 'a script beside a long wait', page.eval('window.numpath.run("state")')).catch((e) => String(e));
  check(/^state /.test(meanwhile), 'a long wait holds up no later script', meanwhile);
  // The driver's bounds on the page: a line no longer than 64 KiB (a longer one is refused, not
  // copied), at most a million frames and 10000 seconds a command.
  const bounds = await game.run(`get ${'x'.repeat(1400000)}\nframes 1000001\nwait 10001\nstate`);
  check(/^error a line longer than 65536 bytes \(not run\)\nerror .*frames.*\nerror .*wait.*\nstate /.test(bounds),
        'the page keeps the driver\'s bounds on a line and a wait', bounds.slice(0, 400));

  // The music waits for the first touch (the browser lets the page sound only after one), then
  // plays on.
  const sound = `(() => { const S = Module.sound; const music = S.sources ? [...S.sources.values()].filter((s) => s.loop && s.node) : [];
    return (S.context ? S.context.state : 'none') + ' ' + music.length; })()`;
  const silent = await page.eval(sound);

  // The easy tier and its first level, by touch. The music is fetched after the first frame and
  // decoded, so it may start a moment after the touch.
  await game.tap('Choice_Hard/Easy');
  let playing = await page.eval(sound);
  for (let i = 0; i < 50 && playing !== 'running 1'; i++) {
    await sleep(100);
    playing = await page.eval(sound);
  }
  check(/^(suspended|none) /.test(silent) && playing === 'running 1', 'the music starts with the first touch', `before ${silent}, after ${playing}`);
  check(/^levels 1:open 2:lock/.test(await game.run('levels')), 'a tap on easy shows the easy level list', await game.run('levels'));
  await game.tap('level 1');
  check(/level=1 .*playing=1/.test(await game.run('state')), 'a tap on level 1 starts it', await game.run('state'));
  check((await said()) === (await words()) && /^简单关卡1：起点 \d+，目标 \d+$/.test(await said()), 'the live region says the level, its start and its target', await said());

  // The answer for a rewarded video: the video shows over the page and the game is paused
  // beneath it; closed, the answer is marked.
  await game.tap('BG/Answer');
  await game.run('wait 1');
  check(/showing=reward/.test(await game.run('ads')), 'the answer button shows a rewarded video', await game.run('ads'));
  check(await game.shown('/AdOverlay'), 'the video covers the page');
  const easy1 = level(0, 1);
  await game.draw(easy1.answer);
  check((await game.run('path')).trim() === 'path', 'the game under the video takes no touch', await game.run('path'));
  await game.tap('/AdOverlay/Close');
  check(!(await game.shown('/AdOverlay')), 'the close button ends the video');
  check((await game.run('marks')).trim() === 'marks ' + [...easy1.answer].sort((a, b) => a - b).join(' '), 'the answer is marked on the board', await game.run('marks'));

  // The answer drawn with a finger wins the level.
  await game.draw(easy1.answer);
  check(await game.shown('Result/Win'), 'the answer of easy level 1 drawn by touch wins it', await game.run('path\nstate'));
  check(/progress easy=1 /.test(await game.run('progress')), 'the win is in the progress', await game.run('progress'));
  check((await said()) === (await words()) && /^过关！/.test(await said()), 'the live region says the win', await said());

  // Levels 2 and 3 won on, then a wrong path of level 4 (the first level that has one) loses.
  for (const name of [2, 3]) {
    await game.tap('Result/Win/Btns/Next');
    await game.draw(level(0, name).answer);
    check(await game.shown('Result/Win'), `easy level ${name} won by touch`, await game.run('path\nstate'));
  }
  await game.tap('Result/Win/Btns/Next');
  const wrong = wrongPath(level(0, 4));
  await game.draw(wrong);
  check(await game.shown('Result/Lose'), `a wrong path (${wrong.join(' ')}) of easy level 4 loses`, await game.run('path\nstate'));

  // A long press in the bottom-left corner opens the ad test panel, as F2 does.
  await game.tap('Result/Lose/Btns/Close');
  const corner = [game.left + 30 * game.scale, game.top + 1250 * game.scale];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: corner[0], y: corner[1], id: 3 }] });
  await game.run('wait 1.3');
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await game.run('frames 5');
  check(await game.shown('/Canvas/Container'), 'a long press in the corner opens the ad test panel');
  await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'F2', code: 'F2', windowsVirtualKeyCode: 113 });
  await game.run('frames 5');
  check(!(await game.shown('/Canvas/Container')), 'F2 closes it');

  // A reload finds the level won, beside records of the storage that the page cannot take:
  // those are moved aside, and the save's own record with a time that is no date keeps its
  // progress.
  check(await within(30000, 'the save kept', page.eval('window.numpath.saved()')) === null, 'the save is kept');
  const damaged = await page.eval(`new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
      const db = open.result, t = db.transaction('FILE_DATA', 'readwrite'), s = t.objectStore('FILE_DATA');
      const file = (contents) => ({ timestamp: new Date(), mode: 0o100644, contents });
      s.put(5, '/data/a number');
      s.put(null, '/data/nothing');
      s.put({ timestamp: new Date(), mode: 0o010644 }, '/data/a fifo');
      s.put(file(new Uint8Array([1])), '/data/no such folder/file');
      s.put(file(new Uint8Array([1])), '/data/../escape');
      const save = s.get('/data/PlayerData.data');
      save.onsuccess = () => s.put({ ...save.result, timestamp: 'yesterday' }, '/data/PlayerData.data');
      t.oncomplete = () => { db.close(); resolve(true); };
      t.onerror = () => reject(String(t.error));
    };
  })`);
  const statsBefore = await game.run('stats');
  await page.reload();
  await ready(page);
  check(damaged && /progress easy=1,2,3 /.test(await game.run('progress')), 'after a reload the progress is there, beside damaged records', await game.run('progress'));
  // The statistics are kept in a file of their own beside the save, in the same storage.
  const statsAfter = await game.run('stats');
  check(/stats easy won=3 attempts=\d+/.test(statsBefore) && statsAfter === statsBefore, 'after a reload the statistics are there too',
        JSON.stringify({ statsBefore, statsAfter }));
  const storageLog = await game.run('log');
  const movedAside = (storageLog.match(/moved aside to the database numpath-set-aside/g) ?? []).length;
  check(movedAside === 5 && /PlayerData\.data, had a time that is not a date/.test(storageLog) && (await page.eval('window.numpath.stats().storageKept')),
        'each damaged record of the storage is moved aside and said in the log, the storage kept', storageLog);
  // Saves the browser refuses: tried again after pauses that grow, the player told once, and
  // numpath.saved() resolves with the error; once the browser takes them again, the save goes on.
  await page.eval(`window.realSyncfs = Module.FS.syncfs; window.saveTries = 0;
    Module.FS.syncfs = (populate, callback) => { window.saveTries++; setTimeout(() => callback('the disk is full'), 0); }; 0`);
  await page.eval('Module.FS.writeFile("/data/note", "x"), 0');
  const refused = await within(10000, 'the refused save', page.eval('window.numpath.saved()'));
  await game.run('wait 3.5');
  const tries = await page.eval('window.saveTries');
  const refusedTips = (await game.run('tips')).match(/进度暂时无法保存/g) ?? [];
  check(refused === 'the disk is full' && tries >= 2 && tries <= 4 && refusedTips.length === 1,
        'a refused save is tried again after growing pauses and said once', JSON.stringify({ refused, tries, refusedTips }));
  await page.eval('Module.FS.syncfs = window.realSyncfs, 0');
  check(await within(40000, 'the save kept again', page.eval('window.numpath.saved()')) === null, 'once the browser takes saves again, the save is kept');
  await game.tap('Choice_Hard/Easy');
  check(/^levels 1:pass 2:pass 3:pass 4:open/.test(await game.run('levels')), 'after a reload the levels won show as won', await game.run('levels'));

  // The page's save is the desktop's: the headless driver reads the page's file.
  const pageSave = Buffer.from(await page.eval('Array.from(Module.FS.readFile("/data/PlayerData.data"))'));
  const read = headlessRun('frames 1\nprogress\n', { 'PlayerData.data': pageSave }).printed;
  check(/progress easy=1,2,3 /.test(read), 'the desktop program reads the page\'s save', read);
  const refusedByPolicy = await page.eval('window.refusedByPolicy');
  check(Array.isArray(refusedByPolicy) && refusedByPolicy.length === 0, 'the page plays under its Content-Security-Policy with nothing refused', JSON.stringify(refusedByPolicy));

  // Without a network the page starts from the service worker's copy.
  const controlled = await within(30000, 'the service worker', page.eval(
    'navigator.serviceWorker.ready.then(() => new Promise((r) => navigator.serviceWorker.controller ? r(true) : navigator.serviceWorker.addEventListener("controllerchange", () => r(true))))'));
  check(controlled, 'a service worker controls the page');
  // What the browser needs to offer the page for the home screen: a manifest it reads without
  // an error, and nothing else in the way (the test's own windows are private, which alone
  // keeps chromium from offering it here).
  const manifest = await page.send('Page.getAppManifest');
  const installable = (await page.send('Page.getInstallabilityErrors')).installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
  check(/manifest\.[0-9a-f]+\.webmanifest$/.test(manifest.url) && manifest.errors.length === 0 && installable.length === 0,
        'the page can be added to the home screen', JSON.stringify({ errors: manifest.errors, installable }));
  await server.stop();
  await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.reload();
  const offline = await ready(page);
  check(await game.shown('Choice_Hard'), `with no network and no server the page starts (first frame at ${offline.firstFrameMs.toFixed(0)} ms)`);
  check(/progress easy=1,2,3 /.test(await game.run('progress')), 'offline, the progress is there too', await game.run('progress'));
  // The service worker's copy of the page came with the server's headers, and keeps its policy.
  const inline = await page.eval(`new Promise((resolve) => {
    const s = document.createElement('script');
    s.textContent = 'window.inlineRan = true';
    document.body.appendChild(s);
    setTimeout(() => resolve({ ran: !!window.inlineRan, refused: window.refusedByPolicy }), 200);
  })`);
  check(!inline.ran && inline.refused.length === 1 && /^script-src/.test(inline.refused[0]),
        'the service worker\'s copy of the page keeps its Content-Security-Policy: an inline script is refused', JSON.stringify(inline));
  await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  // A new build reaches a page the service worker keeps: on the next visit the browser asks for
  // the worker afresh, which names the new build and puts its files (under new names where their
  // contents changed, here the style sheet's) in a cache of their own, the old one dropped; the
  // visit after is the new build, offline too.
  const nextPage = join(out, 'next-page'), nextSite = join(out, 'next-site');
  rmSync(nextPage, { recursive: true, force: true });
  cpSync(join(source, 'src', 'backend', 'web', 'page'), nextPage, { recursive: true });
  appendFileSync(join(nextPage, 'page.css'), '/* the next build */\n');
  const made = spawnSync(process.execPath, [join(source, 'tools', 'web', 'make_site.mjs'), '--out', nextSite, '--program', join(source, 'build', 'wasm', 'web'),
    '--page', nextPage, '--assets', join(source, 'assets')], { encoding: 'utf8', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
  if (made.status !== 0) throw new Error(`the next build: ${made.stdout}${made.stderr}`);
  const [oldBuild, newBuild] = [buildOf(site), buildOf(nextSite)];
  const [oldCss, newCss] = [files.get('page.css'), siteFiles(nextSite).get('page.css')];
  server = await serve(nextSite, Number(new URL(server.url).port));
  const styleSheet = () => page.eval('document.querySelector("link[rel=stylesheet]").getAttribute("href")');
  await page.reload();
  await ready(page);
  const cachedVisit = await styleSheet();
  const cachesNow = await within(30000, 'the next build in the cache', page.eval(`(async () => {
    for (;;) {
      const names = await caches.keys();
      if (names.length === 1 && names[0] === ${JSON.stringify(newBuild)}) return names;
      await new Promise((r) => setTimeout(r, 100));
    }
  })()`)).catch((e) => String(e));
  await page.reload();
  await ready(page);
  const nextVisit = await styleSheet();
  await server.stop();
  await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.reload();
  await ready(page);
  const offlineVisit = await styleSheet();
  await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  check(oldBuild !== newBuild && oldCss !== newCss && cachedVisit === oldCss && Array.isArray(cachesNow) && nextVisit === newCss && offlineVisit === newCss &&
        /progress easy=1,2,3 /.test(await game.run('progress')),
        'a new build replaces the one the service worker keeps, at the next visit but one, offline too, the progress kept',
        JSON.stringify({ oldBuild, newBuild, oldCss, newCss, cachedVisit, cachesNow, nextVisit, offlineVisit }));
  server = await serve(site);

  // The page's pictures against the headless driver's, at the reference size (no letterbox).
  const exact = { width: 720, height: 1280, ratio: 1, mobile: true };
  ({ page, game } = await play(exact));
  const moments = [
    ['tier_choice', 'wait 1.5'],
    ['board', 'wait 1.5\nclick Choice_Hard/Easy\nwait 1\nlevel 1\nwait 1.5'],
  ];
  for (const [name, script] of moments) {
    if (name === 'board') {  // with a mouse, as on a desktop
      await game.tap('Choice_Hard/Easy', { with: 'mouse' });
      await game.run('wait 1');
      await game.tap('level 1', { with: 'mouse' });
      check(/level=1 .*playing=1/.test(await game.run('state')), 'mouse clicks start easy level 1', await game.run('state'));
    }
    await game.run('wait 1.5');
    const screenshot = await page.screenshot();
    const shown = decodePng(screenshot);
    const reference = headlessShot(script, join(out, `${name}_headless.png`));
    writeFileSync(join(out, `${name}_page.png`), screenshot);
    const d = difference(shown, reference);
    if (d.diff) writeFileSync(join(out, `${name}_difference.png`), encodePng(shown.width, shown.height, d.diff));
    // Text is drawn by the browser on the page and by FreeType headless: its edges differ.
    check(d.mean < 1.5 && d.far < 0.01, `the page's ${name} is the headless picture (mean ${d.mean.toFixed(2)}, far ${(d.far * 100).toFixed(2)} %)`,
          d.size ?? `pictures in ${out}`);
  }

  // The drawing of a frame: the largest board's nodes (the node table of the shipped level with
  // the most nodes, put in place of easy level 1's) on the phone, each drawing finished into
  // the canvas' pixels.
  const largest = chapters.map((c) => [c, JSON.parse(readFileSync(join(tables, c.detail_id + '.json'), 'utf8')).simple_detail.length])
    .sort((a, b) => b[1] - a[1])[0];
  // Timed with no other tab of the run still playing beside it.
  await browser.closePages();
  ({ page, game } = await play(phone));
  await page.eval(`Module.FS.writeFile('/assets/Tables/easy_01.json', Module.FS.readFile('/assets/Tables/${largest[0].detail_id}.json'))`);
  await game.tap('Choice_Hard/Easy');
  await game.tap('level 1');
  await game.run('wait 1');
  const board = await game.run('board');
  const times = (await page.eval('window.numpath.timeDrawing(40)')).sort((a, b) => a - b);
  console.log(`figure: a frame of the largest board (${largest[0].detail_id}, ${board.trim()}) drawn in ${times[20].toFixed(2)} ms ` +
              `(median of 40; slowest ${times[39].toFixed(2)} ms; budget 4 ms) at 1170 x 2532 pixels`);
  check(new RegExp(`nodes=${largest[1]} `).test(board), 'the largest board is on the page', board);
  // Drawn again and again, its sprites (the turned links too) come from copies made as they are
  // shown: the same picture as the sprites drawn themselves, but for a few levels of rounding and
  // filtering (a copy placed a pixel off differs by tens).
  const fromCopies = await page.eval('window.numpath.compareWithFullDrawing(true)');
  check(fromCopies.copies > 0 && fromCopies.worst <= 8, 'the largest board drawn from copies of its sprites is the board drawn without them',
        JSON.stringify(fromCopies));
  // While a finger draws a path, a frame draws again only what changed: the frames' cost, and
  // the canvas, with the finger still down, against the same frame drawn whole.
  const along = largest[0].answer_ids.split(',').map(Number).slice(0, -1);
  await page.eval('window.numpath.timeFrames()');
  await game.draw(along, { hold: true });
  const framesTimed = (await page.eval('window.numpath.timeFrames(false)')).filter((t) => !t.redrew || t.redrew[2] * t.redrew[3] > 0);
  const frameMs = framesTimed.map((t) => t.ms).sort((a, b) => a - b);
  const partial = framesTimed.filter((t) => t.redrew).length;
  console.log(`figure: a frame of the largest board while a path is drawn through ${along.length} nodes: ` +
              `median ${frameMs[frameMs.length >> 1]?.toFixed(2)} ms, slowest ${frameMs[frameMs.length - 1]?.toFixed(2)} ms ` +
              `(${frameMs.length} frames drawn, ${partial} of them in part; budget 4 ms)`);
  check((await game.run('path')).trim() === `path ${along.join(' ')}`, 'the path is drawn on the largest board', await game.run('path'));
  const drawing = await page.eval('document.getElementById("shown").textContent');
  check(/，当前 -?[\d.]+$/.test(drawing), 'while a path is drawn the live region says its value', drawing);
  check(partial > 0, 'frames during the drawing draw only what changed', JSON.stringify(framesTimed.slice(0, 5)));
  // A second finger on the board, down and up where no node is, neither ends nor changes the
  // path: the first finger is the primary pointer, whose lift alone judges the path.
  const centres = [];
  for (let n = 1; n <= largest[1]; n++) centres.push(await game.where(`node ${n}`));
  let free = null, room = -1;
  for (let y = 300; y <= 1100; y += 40) for (let x = 160; x <= 560; x += 40) {
    const p = [game.left + x * game.scale, game.top + y * game.scale];
    const nearest = Math.min(...centres.map((c) => Math.hypot(c[0] - p[0], c[1] - p[1])));
    if (nearest > room) { room = nearest; free = p; }
  }
  const held = touchPoint(await game.where(`node ${along[along.length - 1]}`));
  const second = touchPoint(free, 2);
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [held, second] });
  await game.run('frames 5');
  // (A touchEnd lifts the fingers it names, all of them when it names none.)
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [second] });
  await game.run('frames 10');
  check((await game.run('path')).trim() === `path ${along.join(' ')}` && /playing=1/.test(await game.run('state')),
        'a second finger\'s lift leaves the path as the first drew it', await game.run('path\nstate'));
  const compared = await page.eval('window.numpath.compareWithFullDrawing()');
  // The canvas' smoothing of an edge that a clip cuts through may differ by a few levels, and a
  // sprite drawn from its copy in one drawing and by itself in the other by a level or so all
  // over; a quad left out of a part, or one left behind, differs by far more.
  check(compared.worst <= 16 && compared.far < compared.pixels * 1e-4, 'the canvas drawn in parts is the frame drawn whole', JSON.stringify(compared) + ' after drawing again ' + JSON.stringify(framesTimed.map((t) => t.redrew)));
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });

  // The shipped game's tour of the scenario runner (ten easy levels by their answers, the tips,
  // the full-screen video, the medium tier opening) run on the live page by window.numpath:
  // each line the scenario expects printed, in its order.
  ({ page, game } = await play(phone));
  const tour = readFileSync(join(source, 'tests', 'scenarios', 'shipped_first_levels.np'), 'utf8');
  const printed = (await within(120000, 'the scenario', page.eval(`window.numpath.run(${JSON.stringify(tour)})`))).split('\n');
  let found = 0, missing = null;
  for (const expected of tour.split('\n').filter((l) => l.startsWith('#> ')).map((l) => l.slice(3))) {
    const at = printed.indexOf(expected, found);
    if (at < 0) { missing = expected; break; }
    found = at + 1;
  }
  check(missing === null, 'the shipped game\'s scenario prints on the page what it expects', `missing: ${missing}\nprinted:\n${printed.join('\n')}`);

  // On from there by touch: the music switch pauses and resumes the music on Web Audio, and
  // leaving the level asks first.
  await game.tap('BG/Music');
  const off = `${await game.run('state')} ${await page.eval(sound)}`;
  await game.tap('BG/Music');
  const on = `${await game.run('state')} ${await page.eval(sound)}`;
  check(/music=0\s+\S+ 0$/.test(off) && /music=1\s+running 1$/.test(on), 'the music switch pauses and resumes the music', `off: ${off}\non: ${on}`);
  await game.tap('Fight/Close');
  const asked = await game.run('dialog');
  await game.tap('Tips/Hint/Cancel');
  check(/dialog active=1 .*退出/.test(asked) && /playing=1/.test(await game.run('state')) && /active=0/.test(await game.run('dialog')),
        'leaving a level asks first, and cancel plays on', asked);

  // No IndexedDB (a private window of some browsers): the game plays and says once that its
  // progress will not be kept.
  ({ page, game } = await play(phone, {
    before: (p) => p.send('Page.addScriptToEvaluateOnNewDocument', { source: 'Object.defineProperty(window, "indexedDB", { get() { return undefined; } });' }),
  }));
  await game.run('frames 5');
  const tips = await game.run('tips');
  check(/tip ".*进度不会保留"/.test(tips), 'without IndexedDB a tip says the progress will not be kept', tips);
  // The phone turned on its side: the canvas follows, and the scene, letterboxed anew, is
  // played there with a pen; a hint over the game's top bar asks to turn it upright, and takes
  // no touches.
  const turnHint = () => page.eval('getComputedStyle(document.getElementById("turn")).display');
  const uprightHint = await turnHint();
  await page.viewport(phone.height, phone.width, phone.ratio, phone.mobile);
  await game.run('frames 5');
  const turned = await page.eval('window.numpath.stats()');
  check(turned.canvas[0] === 2532 && turned.canvas[1] === 1170, 'turned, the canvas has the device\'s pixels (844 x 390 at 3)', JSON.stringify(turned));
  const sidewaysHint = await turnHint();
  writeFileSync(join(out, 'turned_phone.png'), await page.screenshot());
  check(uprightHint === 'none' && sidewaysHint === 'flex', 'the phone on its side shows the hint to turn it upright, held upright it does not',
        `upright ${uprightHint}, on its side ${sidewaysHint}; picture turned_phone.png in ${out}`);
  game = new Game(page, phone.height, phone.width);
  await game.tap('Choice_Hard/Easy', { with: 'pen' });
  await game.tap('level 1', { with: 'pen' });
  await game.draw(easy1.answer, { with: 'pen' });
  check(await game.shown('Result/Win'), 'without IndexedDB the game plays (turned, with a pen)', await game.run('state\npath'));
  check(!/进度不会保留/.test(await game.run('tips')), 'the tip is said once');

  // The loading screen until the first frame, at two sizes: held while the wasm is on its way,
  // it shows the scene's box as the game letterboxes it, its top bar where the first frame has
  // it, and a bar of the bytes come; released, the first frame takes its place.
  const wide = { width: 1280, height: 800, ratio: 1, mobile: false };
  for (const [name, view] of [['phone', phone], ['desktop', wide]]) {
    const held = [];
    const p = await browser.newPage();
    await p.viewport(view.width, view.height, view.ratio, view.mobile);
    await p.send('Fetch.enable', { patterns: [{ urlPattern: '*/numpath.*.wasm' }] });
    const holding = (m) => { if (m.method === 'Fetch.requestPaused' && m.sessionId === p.sessionId) held.push(m.params.requestId); };
    browser.listeners.add(holding);
    await p.send('Page.navigate', { url: server.url });
    const progress = () => p.eval('Number(document.querySelector("[role=progressbar]")?.getAttribute("aria-valuenow") ?? -1)').catch(() => -1);
    let shown = -1, steady = 0;
    while (steady < 5) {
      await sleep(100);
      const now = await progress();
      steady = now > 0 && now === shown ? steady + 1 : 0;
      shown = now;
    }
    const loadingShot = await p.screenshot();
    writeFileSync(join(out, `loading_${name}.png`), loadingShot);
    browser.listeners.delete(holding);
    for (const requestId of held) await p.send('Fetch.continueRequest', { requestId });
    await p.send('Fetch.disable');
    await within(60000, 'the first frame after the loading screen', p.eval('window.numpath.ready'));
    await p.eval('window.numpath.run("frames 3")');
    const frameShot = await p.screenshot();
    writeFileSync(join(out, `first_frame_${name}.png`), frameShot);
    const gone = await p.eval('document.getElementById("loading").hidden');
    const [a, b] = [decodePng(loadingShot), decodePng(frameShot)];
    const k = Math.min(view.width / 720, view.height / 1280) * view.ratio;
    const left = (a.width - 720 * k) / 2, top = (a.height - 1280 * k) / 2;
    const pixel = (pic, x, y) => { const o = (Math.round(y) * pic.width + Math.round(x)) * 4; return [pic.rgba[o], pic.rgba[o + 1], pic.rgba[o + 2]]; };
    const near = (c, d, by = 8) => c.every((v, i) => Math.abs(v - d[i]) <= by);
    const bar = [0x2c, 0x31, 0x42], backdrop = [0xf6, 0xf3, 0xec];
    // The top bar's rows down a column clear of the bar's buttons and title.
    const barRows = (pic) => { let n = 0; while (n < pic.height && near(pixel(pic, left + 0.25 * 720 * k, top + n), bar)) n++; return n; };
    // The share of the progress track that is filled, along its middle row.
    const trackY = top + 640 * k + 6 * k, trackFrom = left + 0.2 * 720 * k, trackTo = left + 0.8 * 720 * k;
    let filled = 0;
    for (let x = trackFrom + 2; x < trackTo - 2; x++) if (near(pixel(a, x, trackY), bar, 24)) filled++;
    const share = filled / (trackTo - trackFrom - 4);
    const outside = left > 2 ? [pixel(a, 1, a.height / 2), pixel(b, 1, b.height / 2)] : [];
    check(barRows(a) > 0 && Math.abs(barRows(a) - barRows(b)) <= 2 && near(pixel(a, left + 0.25 * 720 * k, top + 300 * k), backdrop) &&
          near(pixel(b, left + 0.25 * 720 * k, top + 150 * k), backdrop) && outside.every((c) => near(c, [0, 0, 0])),
          `the ${name}'s loading screen has the first frame's top bar (${barRows(a)} rows against ${barRows(b)}), backdrop and bars`,
          `pictures loading_${name}.png and first_frame_${name}.png in ${out}`);
    // A phone held upright has bands above and below the scene: they show the top bar's colour
    // above and the backdrop's below, loading and from the first frame on; a desktop's bars at
    // the sides stay black, and it shows no hint to turn the screen.
    if (top > 2) {
      const bands = [pixel(a, a.width / 2, 1), pixel(b, b.width / 2, 1), pixel(a, a.width / 2, a.height - 2), pixel(b, b.width / 2, b.height - 2)];
      check(near(bands[0], bar) && near(bands[1], bar) && near(bands[2], backdrop) && near(bands[3], backdrop),
            `the ${name}'s bands above and below the scene show the top bar's and the backdrop's colours`, JSON.stringify(bands));
    } else {
      const hint = await p.eval('getComputedStyle(document.getElementById("turn")).display');
      check(hint === 'none', `the ${name} shows no hint to turn the screen`, hint);
    }
    check(shown > 10 && shown < 90 && Math.abs(share * 100 - shown) < 6 && gone,
          `the ${name}'s loading bar shows the bytes come (${shown} %, ${(share * 100).toFixed(0)} % of it filled) and goes with the first frame`,
          `pictures in ${out}`);
  }

  // The first frame on a mid-range phone: cold (nothing cached) with its CPU 4 times slower and
  // on slow 4G (chromium's throttling as its DevTools name them), and warm (from the service
  // worker) on the same; the floor page measured the same way in the same run.
  const slow4g = { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 };
  const hello = await serve(join(source, 'build', 'wasm', 'web', 'hello-site'));
  async function throttledStart(url, readyExpression) {
    const p = await browser.newPage();
    await p.viewport(phone.width, phone.height, phone.ratio, phone.mobile);
    await watchPolicy(p);
    await p.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await p.send('Network.emulateNetworkConditions', slow4g);
    const sent = new Map();
    const counting = (m) => { if (m.method === 'Network.loadingFinished' && m.sessionId === p.sessionId) sent.set(m.params.requestId, m.params.encodedDataLength); };
    browser.listeners.add(counting);
    await p.send('Page.navigate', { url });
    let done = null;
    const until = Date.now() + 60000;
    while (!done && Date.now() < until) {
      done = await p.eval(readyExpression).catch(() => null);
      if (!done) await sleep(20);
    }
    browser.listeners.delete(counting);
    if (!done) throw new Error(`${url}: no first frame within 60 s on slow 4G`);
    return { page: p, ms: done.firstFrameMs, bytes: [...sent.values()].reduce((x, y) => x + y, 0), refused: await p.eval('window.refusedByPolicy') };
  }
  const warmAgain = async (p, readyExpression) => {
    await p.reload();
    for (let i = 0; i < 3000; i++) {
      const done = await p.eval(readyExpression).catch(() => null);
      if (done) return done.firstFrameMs;
      await sleep(20);
    }
    throw new Error('no warm first frame');
  };
  const gameReady = 'window.numpath ? window.numpath.ready : null', floorReady = 'window.hello || null';
  // Each start timed with no other tab of the run still playing beside it.
  await browser.closePages();
  const cold = await throttledStart(server.url, gameReady);
  const coldStats = await shownStats(cold.page);
  await within(60000, 'the service worker on slow 4G', cold.page.eval(
    'navigator.serviceWorker.ready.then(() => new Promise((r) => navigator.serviceWorker.controller ? r(true) : navigator.serviceWorker.addEventListener("controllerchange", () => r(true))))'));
  const warm = await warmAgain(cold.page, gameReady);
  await browser.closePages();
  const floorCold = await throttledStart(hello.url, floorReady);
  const floorWarm = await warmAgain(floorCold.page, floorReady);
  hello.stop();
  console.log(`figure: first frame cold, CPU 4x + slow 4G ${cold.ms.toFixed(0)} ms (budget 3500 ms; floor page ${floorCold.ms.toFixed(0)} ms), ` +
              `${cold.bytes} bytes sent before it (budget 400000; floor ${floorCold.bytes}); main() ${coldStats.mainMs.toFixed(1)} ms, ` +
              `tasks over 50 ms: ${coldStats.longTasks.join(', ') || 'none'}`);
  console.log(`figure: first frame warm from the service worker, CPU 4x + slow 4G ${warm.toFixed(0)} ms (budget 600 ms; floor page ${floorWarm.toFixed(0)} ms)`);
  check(cold.ms > 0 && warm > 0 && floorCold.ms > 0 && !cold.refused.length && !floorCold.refused.length,
        'the page and the floor start on a slow phone\'s network and CPU, each with nothing refused by the server\'s policy',
        JSON.stringify([cold.refused, floorCold.refused]));

  // An asset that cannot be loaded: one clear message instead of a blank canvas.
  page = await browser.open(server.url, {
    ...phone,
    before: async (p) => {
      await p.send('Fetch.enable', { patterns: [{ urlPattern: '*/assets.*.pack' }] });
      browser.listeners.add((m) => {
        if (m.method === 'Fetch.requestPaused' && m.sessionId === p.sessionId)
          p.send('Fetch.fulfillRequest', { requestId: m.params.requestId, responseCode: 404, body: '' }).catch(() => {});
      });
    },
  });
  await within(20000, 'the message', (async () => { while (!(await page.eval('!document.getElementById("message").hidden'))) await sleep(100); })());
  const message = await page.eval('document.getElementById("message").innerText');
  check(/加载失败/.test(message) && /assets\.[0-9a-f]+\.pack/.test(message) && (await page.eval('document.getElementById("screen").hidden')),
        'a failed asset load shows one message naming it', message);
  writeFileSync(join(out, 'load_failed.png'), await page.screenshot());

  // The program itself not arriving: the same clear message.
  page = await browser.open(server.url, {
    ...phone,
    before: async (p) => {
      await p.send('Fetch.enable', { patterns: [{ urlPattern: '*/numpath.*.wasm' }] });
      browser.listeners.add((m) => {
        if (m.method === 'Fetch.requestPaused' && m.sessionId === p.sessionId)
          p.send('Fetch.failRequest', { requestId: m.params.requestId, errorReason: 'ConnectionReset' }).catch(() => {});
      });
    },
  });
  await within(20000, 'the message', (async () => { while (!(await page.eval('!document.getElementById("message").hidden'))) await sleep(100); })())
    .catch(() => {});
  const noProgram = await page.eval('document.getElementById("message").innerText');
  check(/加载失败/.test(noProgram) && /numpath\.[0-9a-f]+\.wasm/.test(noProgram), 'a program that does not arrive shows the same message, naming it', noProgram);

  // And the other way: the page reads the desktop's save.
  const desktop = headlessRun(`frames 1\nclick Choice_Hard/Easy\nlevel 1\ndrag ${easy1.answer.join(' ')}\nwait 1\nprogress\n`);
  check(/progress easy=1 /.test(desktop.printed), 'the desktop program wins easy level 1', desktop.printed);
  ({ page, game } = await play(phone));
  const desktopSave = [...readFileSync(join(desktop.data, 'PlayerData.data'))];
  await page.eval(`Module.FS.writeFile("/data/PlayerData.data", new Uint8Array(${JSON.stringify(desktopSave)}))`);
  await game.run('frames 2');
  await within(30000, 'the desktop save kept', page.eval('window.numpath.saved()'));
  await page.reload();
  await ready(page);
  check(/progress easy=1 /.test(await game.run('progress')), 'the page reads the desktop program\'s save', await game.run('progress'));

  // A damaged save: moved aside with an error in the log, and the game starts afresh.
  ({ page, game } = await play(phone));
  await page.eval('Module.FS.writeFile("/data/PlayerData.data", new Uint8Array([0, 1, 2, 3, 4, 5, 6, 7]))');
  await game.run('frames 2');
  await within(30000, 'the damaged save kept', page.eval('window.numpath.saved()'));
  await page.reload();
  await ready(page);
  const log = await game.run('log');
  check(/log E save file \/data\/PlayerData\.data cannot be read .*moved aside/.test(log), 'a damaged save is reported and moved aside', log);
  check(/progress easy= medium= hard= record=0/.test(await game.run('progress')), 'after a damaged save the progress starts afresh', await game.run('progress'));
  const kept = await page.eval('Module.FS.readdir("/data").join(" ")');
  check(/PlayerData\.data\.damaged-/.test(kept), 'the damaged file is kept beside', kept);

  // The board of a day is made from the date alone: the page makes the same boards, node for
  // node, as the desktop program, for a week of days (every band); and a link to a board by its
  // code plays that board.
  const week = ['2026-12-21', '2026-12-22', '2026-12-23', '2026-12-24', '2026-12-25', '2026-12-26', '2026-12-27'];
  ({ page, game } = await play(phone));
  await game.run('date 2026-12-27');
  const making = [];
  for (const day of week) {
    await game.run('click Choice_Hard/Daily');
    // The tap on the day makes its board and runs one frame: the time the player waits for it.
    const tapped = Date.now();
    await game.run(`calendar-play ${day}`);
    making.push(Date.now() - tapped);
    const shown = await game.run('code\nboard');
    const count = Number((/board nodes=(\d+)/.exec(shown) || [])[1]);
    const nodes = Array.from({ length: count }, (_, k) => `node ${k + 1}`).join('\n');
    const onPage = shown + (await game.run(nodes));
    await game.run('click BG/Choice_Hard_Btn\nclick Tips/Hint/Confirm');
    const native = headlessRun(`frames 1\ndate 2026-12-27\nclick Choice_Hard/Daily\ncalendar-play ${day}\ncode\nboard\n${nodes}\n`).printed;
    // The pools of node and line objects are the game's own: the page's has played the days before.
    const same = (text) => text.replace(/ pool_nodes=\d+ pool_lines=\d+/, '').replace(/\s+/g, ' ').trim();
    check(count > 0 && same(onPage) === same(native),
          `the board of ${day} is the same on the page as on the desktop`, `page:\n${onPage}\ndesktop:\n${native}`);
  }
  console.log(`figure: a day's board made on the page, its tap to its frame: ${making.join(', ')} ms (budget 200 ms)`);
  page = await browser.open(server.url + '?date=2026-12-25#board=P00MACZ', phone);
  await ready(page);
  game = new Game(page, phone.width, phone.height);
  await game.run('frames 2');
  const linked = await game.run('daily\ncode\nboard');
  check(/daily today=2026-12-25 .*playing=-/.test(linked) && /code P00MACZ/.test(linked) && /board nodes=13 /.test(linked),
        'a link with #board=CODE plays the board of that code', linked);
  page = await browser.open(server.url + '#board=P00MACX', phone);
  await ready(page);
  game = new Game(page, phone.width, phone.height);
  await game.run('frames 2');
  const refusedLink = await game.run('tips\ncode');
  check(/tip "题目编号有输入错误/.test(refusedLink) && /code -/.test(refusedLink), 'a link with a mistyped code is refused with a tip', refusedLink);
} catch (e) {
  check(false, 'the run went through', e.stack);
} finally {
  await browser.close();
  server.stop();
}
console.log(`${passes} passed, ${failures} failed (in ${((Date.now() - started) / 1000).toFixed(0)} s; pictures in ${out})`);
process.exit(failures ? 1 : 0);
