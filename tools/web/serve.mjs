#!/usr/bin/env node
// Serves a folder of static files on a loopback address, as any static host would: the web page
// for ./play --web and for the browser test. Prints the address once it listens.
//   node serve.mjs DIR [--port N]   (port 0: any free port)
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
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json', '.pack': 'application/octet-stream',
};

const server = createServer(async (request, response) => {
  let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  if (!file.startsWith(normalize(root) + sep) || (request.method !== 'GET' && request.method !== 'HEAD')) {
    response.writeHead(404).end();
    return;
  }
  try {
    const body = await readFile(file);
    // The service worker is looked at afresh on every visit, so a new build replaces an old one.
    const cache = path.endsWith('/sw.js') || path.endsWith('.html') ? 'no-cache' : 'max-age=60';
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Length': body.length, 'Cache-Control': cache });
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
  }
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
