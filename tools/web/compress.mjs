#!/usr/bin/env node
// The compressed copies of a site's files that a host sends to browsers that take them: FILE.br
// (brotli at its best) and FILE.gz (gzip at its best) beside each file, where they are smaller.
//   node compress.mjs DIR     (the site tool calls it on the web page; the browser test's floor)
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

const textual = new Set(['.html', '.js', '.webmanifest', '.json', '.css', '.svg']);

// Writes the copies of every file of `dir` (not of the folders below it, nor of copies); hands
// back each file's size as sent brotli-compressed (the original where no copy is smaller).
export function writeCompressedCopies(dir) {
  const sent = new Map();
  for (const f of readdirSync(dir)) {
    if (/\.(br|gz)$/.test(f) || !statSync(join(dir, f)).isFile()) continue;
    const bytes = readFileSync(join(dir, f));
    const br = brotliCompressSync(bytes, { params: {
      [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [zlib.BROTLI_PARAM_MODE]: textual.has(extname(f)) ? zlib.BROTLI_MODE_TEXT : zlib.BROTLI_MODE_GENERIC,
    } });
    const gz = gzipSync(bytes, { level: 9 });
    if (br.length < bytes.length) writeFileSync(join(dir, f + '.br'), br);
    if (gz.length < bytes.length) writeFileSync(join(dir, f + '.gz'), gz);
    sent.set(f, Math.min(bytes.length, br.length));
  }
  return sent;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  if (!process.argv[2]) {
    console.error('usage: compress.mjs DIR');
    process.exit(2);
  }
  writeCompressedCopies(process.argv[2]);
}
