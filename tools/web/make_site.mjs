#!/usr/bin/env node
// Puts the web page together as plain static files: the page's own files, the program (script and
// wasm), the assets in two packs (what the first frame needs, and the sounds, fetched after it),
// the icons of the web app manifest, and the service worker with the list of every file and a
// build name that changes with their contents. Every file but index.html and sw.js is named
// after its contents (page.0123456789.js), so a host may let browsers keep it for good; each
// file that compresses has a brotli (.br) and a gzip (.gz) copy beside it (compress.mjs) for
// hosts that send those (tools/web/serve.mjs does).
//   NODE_PATH=/usr/share/nodejs node make_site.mjs --out DIR --program DIR --page DIR --assets DIR
import { createHash } from 'node:crypto';
import { createRequire } from 'node:module';
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { extname, join, relative } from 'node:path';
import { writeCompressedCopies } from './compress.mjs';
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

// The page's scripts, its own and the program's, with their names shortened and their code
// compacted by Debian's terser (node-terser, scripts/deps web): 8 KB less to download after
// compression, and less for the browser to read before the first frame. Names of properties
// are kept, so what the page and the program reach of each other (Module._numpath_...) holds.
// Found where node looks for packages: Debian's (NODE_PATH=/usr/share/nodejs, as the build sets).
let terser;
try {
  terser = createRequire(import.meta.url)('terser');
} catch {
  console.error('make_site: terser is needed to compact the scripts (Debian\'s node-terser; scripts/deps web installs it)');
  process.exit(2);
}
async function compactScript(name, bytes) {
  const made = await terser.minify(bytes.toString('utf8'), { compress: true, mangle: true, ecma: 2017 });
  if (!made.code) throw new Error(`make_site: ${name} could not be compacted`);
  return Buffer.from(made.code, 'utf8');
}

function filesBelow(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    return e.isDirectory() ? filesBelow(path) : [path];
  });
}

// Files in a stable order behind an index: "NPPACK01", the index's length (32 bits,
// little-endian), the index as JSON (a list of [path, size], or [path, size, 1] for a file that
// is only its head here), then the files' bytes one after another.
function pack(entries) {
  const index = Buffer.from(JSON.stringify(entries.map((e) => (e.head ? [e.path, e.bytes.length, 1] : [e.path, e.bytes.length]))));
  const start = Buffer.alloc(12);
  start.write('NPPACK01', 0, 'latin1');
  start.writeUInt32LE(index.length, 8);
  return Buffer.concat([start, index, ...entries.map((e) => e.bytes)]);
}

// The sounds wait for the first frame: the browser lets the page sound only after the player's
// first touch, and the music alone would be a third of the first download. The first pack holds
// each sound's head, what the program reads of a clip at the start (what it is and how long it
// plays); the whole file comes in the second pack and replaces it.
const later = (path) => path.startsWith('Audios/');
function soundHead(path, bytes) {
  if (path.endsWith('.wav')) {
    // The RIFF chunks up to and including the header of the data chunk.
    for (let at = 12; at + 8 <= bytes.length;) {
      const size = bytes.readUInt32LE(at + 4);
      if (bytes.toString('latin1', at, at + 4) === 'data') return bytes.subarray(0, at + 8);
      at += 8 + size + (size & 1);
    }
  } else if (path.endsWith('.opus')) {
    // The stream's first page (the Opus header) and its last page (the length).
    const pages = [];
    for (let at = 0; at + 27 <= bytes.length && bytes.toString('latin1', at, at + 4) === 'OggS';) {
      let size = 27 + bytes[at + 26];
      for (let i = 0; i < bytes[at + 26]; i++) size += bytes[at + 27 + i];
      pages.push(bytes.subarray(at, at + size));
      at += size;
    }
    if (pages.length > 1) return Buffer.concat([pages[0], pages[pages.length - 1]]);
  }
  throw new Error(`make_site: ${path} is no sound whose head can be cut out (a PCM WAV or Ogg Opus file)`);
}

// A JSON file without the blanks between its tokens: the same document, which a phone reads in a
// good part less time at the game's start (the scene is more than half indentation). Every
// token is kept byte for byte; a file that is no JSON is packed as it is, for the game to say
// what is wrong with it.
function compactJson(bytes) {
  const text = bytes.toString('utf8');
  try {
    JSON.parse(text);
  } catch {
    return bytes;
  }
  let out = '';
  for (let i = 0, inString = false; i < text.length; i++) {
    const c = text[i];
    if (inString) {
      out += c;
      if (c === '\\') out += text[++i];
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
      out += c;
    } else if (c !== ' ' && c !== '\t' && c !== '\n' && c !== '\r') {
      out += c;
    }
  }
  return Buffer.from(out, 'utf8');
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

// A file of the site under a name made of its own and the first digits of its contents' hash.
const site = new Map();  // name in the page's sources: the file's name on the site
function put(name, bytes) {
  const digest = createHash('sha256').update(bytes).digest('hex').slice(0, 10);
  const ext = extname(name);
  const named = `${name.slice(0, name.length - ext.length)}.${digest}${ext}`;
  writeFileSync(join(out, named), bytes);
  site.set(name, named);
  return named;
}
// A page file with every @NAME@ in it filled in; each must be there.
function fill(text, values, what) {
  for (const [key, value] of Object.entries(values)) {
    if (!text.includes(`@${key}@`)) throw new Error(`make_site: ${what} has no @${key}@`);
    text = text.split(`@${key}@`).join(value);
  }
  return text;
}

const assetFiles = filesBelow(assets).map((f) => relative(assets, f).split('\\').join('/')).sort()
  .map((path) => {
    const bytes = readFileSync(join(assets, path));
    return { path, bytes: path.endsWith('.json') ? compactJson(bytes) : bytes };
  });
const sounds = assetFiles.filter((e) => later(e.path));
put('assets.pack', pack(assetFiles.map((e) => (later(e.path) ? { path: e.path, bytes: soundHead(e.path, e.bytes), head: true } : e))));
put('sounds.pack', pack(sounds));
put('numpath.js', await compactScript('numpath.js', readFileSync(join(program, 'numpath.js'))));
put('numpath.wasm', readFileSync(join(program, 'numpath.wasm')));
put('page.js', await compactScript('page.js', readFileSync(join(pageDir, 'page.js'))));
put('page.css', readFileSync(join(pageDir, 'page.css')));
put('icon-192.png', icon(192, 0));
put('icon-512.png', icon(512, 0));
put('icon-512-maskable.png', icon(512, 0.1));
put('manifest.webmanifest', Buffer.from(fill(readFileSync(join(pageDir, 'manifest.webmanifest'), 'utf8'), {
  ICON_192: site.get('icon-192.png'), ICON_512: site.get('icon-512.png'), ICON_512_MASKABLE: site.get('icon-512-maskable.png'),
}, 'manifest.webmanifest')));
// The page's progress bar counts the bytes of the program and of the first pack.
const firstBytes = ['numpath.js', 'numpath.wasm', 'assets.pack'].reduce((sum, n) => sum + statSync(join(out, site.get(n))).size, 0);
writeFileSync(join(out, 'index.html'), fill(readFileSync(join(pageDir, 'index.html'), 'utf8'), {
  PAGE: site.get('page.js'), CSS: site.get('page.css'), PROGRAM: site.get('numpath.js'), PROGRAM_BYTES: String(statSync(join(out, site.get('numpath.js'))).size), WASM: site.get('numpath.wasm'), PACK: site.get('assets.pack'),
  SOUNDS: site.get('sounds.pack'), BYTES: String(firstBytes), MANIFEST: site.get('manifest.webmanifest'), ICON: site.get('icon-192.png'),
}, 'index.html'));

const files = readdirSync(out).sort();
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(readFileSync(join(out, f)));
const build = 'numpath-' + hash.digest('hex').slice(0, 16);
writeFileSync(join(out, 'sw.js'), fill(readFileSync(join(pageDir, 'sw.js'), 'utf8'), { BUILD: build, FILES: JSON.stringify(['./', ...files]) }, 'sw.js'));

const sentBrotli = writeCompressedCopies(out);
const sent = ['index.html', 'page.css', 'page.js', 'numpath.js', 'numpath.wasm', 'assets.pack'].reduce((sum, n) => sum + sentBrotli.get(site.get(n) ?? n), 0);

const sizes = Object.fromEntries(files.concat('sw.js').map((f) => [f, statSync(join(out, f)).size]));
const total = Object.values(sizes).reduce((a, b) => a + b, 0);
const size = (name) => sizes[site.get(name)];
console.log(`web page in ${out}: ${(total / 1e6).toFixed(2)} MB in all, script + wasm ${((size('numpath.js') + size('numpath.wasm')) / 1e6).toFixed(2)} MB ` +
            `(numpath.js ${size('numpath.js')}, numpath.wasm ${size('numpath.wasm')}, assets.pack ${size('assets.pack')}, ` +
            `sounds.pack ${size('sounds.pack')} bytes); before the first frame ${sent} bytes brotli`);
