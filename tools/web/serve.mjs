#!/usr/bin/env node
// Serves a folder of static files on a loopback address, as any static host would: the web page
// for ./play --web and for the browser test. Sends the brotli or gzip copy of a file (FILE.br,
// FILE.gz, which the site tool writes) to a browser that takes it, and lets browsers keep every
// file for good but the page and its service worker, whose names never change (the others are
// named after their contents). Prints the address once it listens.
//   node serve.mjs DIR [--port N]   (port 0: any free port)
// It answers only for its own loopback names (a page of another site cannot reach it by a name
// of its own that leads here), sends every answer with the headers a static host should send
// (see the README), and answers a request it cannot make sense of with 400, serving on.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const root = process.argv[2];
const portAt = process.argv.indexOf('--port');
const port = portAt > 0 ? Number(process.argv[portAt + 1]) : 8080;
if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('usage: serve.mjs DIR [--port N]');
  process.exit(2);
}
const types = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json', '.pack': 'application/octet-stream',
};

// What the page needs and nothing more: its own scripts, the program's WebAssembly (compiled
// from the fetched file, hence wasm-unsafe-eval), its packs and the sounds fetched from its own
// site, whatever their hashed names, its pictures as data: addresses, its own style sheet (the loading
// screen's too), its service worker and manifest.
const kContentSecurityPolicy = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self'",
  "img-src 'self' data:", "connect-src 'self'", "worker-src 'self'", "manifest-src 'self'",
  "object-src 'none'", "base-uri 'none'", "frame-ancestors 'none'", "form-action 'none'",
].join('; ');
const kHeaders = {
  'Content-Security-Policy': kContentSecurityPolicy,
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};

// The names this server answers to: the loopback ones, with or without its port.
function hostAllowed(host, listening) {
  if (typeof host !== 'string') return false;
  const m = /^(\[::1\]|localhost|127(?:\.\d{1,3}){3})(?::(\d+))?$/i.exec(host);
  return !!m && (m[2] === undefined || Number(m[2]) === listening);
}

function answer(response, status, text) {
  response.writeHead(status, { ...kHeaders, 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
  response.end(text);
}

// How long a browser may keep a file: the page and the service worker are asked for afresh on
// every visit (they name the build, so a new one replaces an old); every other file's name
// changes with its contents, so it never changes under its name.
function cacheControl(path) {
  return path.endsWith('/index.html') || path.endsWith('/sw.js') ? 'no-cache' : 'public, max-age=31536000, immutable';
}

// The encodings the request's Accept-Encoding takes ("br;q=1.0, gzip", "*", "gzip;q=0"), best
// liked first among those the site has copies in.
function acceptedEncodings(header) {
  const taken = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...options] = part.trim().toLowerCase().split(';');
    const q = options.map((o) => /^\s*q=([0-9.]+)\s*$/.exec(o)).find(Boolean);
    if (name) taken.set(name, q ? Number(q[1]) : 1);
  }
  const weight = (name) => taken.get(name) ?? (taken.has('*') ? taken.get('*') : 0);
  return ['br', 'gzip'].filter((name) => weight(name) > 0).sort((a, b) => weight(b) - weight(a));
}

// The file to send for `file`: its compressed copy in the first encoding taken that has one.
async function encodedCopy(file, acceptEncoding) {
  for (const encoding of acceptedEncodings(acceptEncoding)) {
    const copy = `${file}.${encoding === 'gzip' ? 'gz' : 'br'}`;
    try {
      if ((await stat(copy)).isFile()) return { file: copy, encoding };
    } catch {}
  }
  return { file, encoding: null };
}

const server = createServer(async (request, response) => {
  if (!hostAllowed(request.headers.host, server.address().port)) return answer(response, 421, 'unknown host\n');
  if (request.method !== 'GET' && request.method !== 'HEAD') return answer(response, 405, 'method not allowed\n');
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    return answer(response, 400, 'bad request\n');
  }
  if (path.includes('\0')) return answer(response, 400, 'bad request\n');
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  if (!file.startsWith(normalize(root) + sep)) return answer(response, 404, 'not found\n');
  try {
    const sent = await encodedCopy(file, request.headers['accept-encoding']);
    const body = await readFile(sent.file);
    // The security headers on every answer, a compressed copy's as the original's.
    const headers = {
      ...kHeaders, 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Length': body.length,
      'Cache-Control': cacheControl(path), 'Vary': 'Accept-Encoding',
    };
    if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch {
    answer(response, 404, 'not found\n');
  }
});
// A malformed request line or header never reaches the handler: the server answers it and goes on.
server.on('clientError', (error, socket) => {
  if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
  else socket.destroy();
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
