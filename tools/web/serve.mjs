#!/usr/bin/env node
// Serves a folder of static files on a loopback address, as any static host would: the web page
// for ./play --web and for the browser test. Prints the address once it listens.
//   node serve.mjs DIR [--port N]   (port 0: any free port)
// It answers only for its own loopback names (a page of another site cannot reach it by a name
// of its own that leads here), sends every answer with the headers a static host should send
// (see the README), and answers a request it cannot make sense of with 400, serving on.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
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
// from the fetched file, hence wasm-unsafe-eval), its pictures as blobs, its own styles.
const kContentSecurityPolicy = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self'",
  "img-src 'self' blob: data:", "connect-src 'self'", "worker-src 'self'", "manifest-src 'self'",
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
    const body = await readFile(file);
    // The service worker is looked at afresh on every visit, so a new build replaces an old one.
    const cache = path.endsWith('/sw.js') || path.endsWith('.html') ? 'no-cache' : 'max-age=60';
    response.writeHead(200, {
      ...kHeaders, 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Length': body.length,
      'Cache-Control': cache,
    });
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
