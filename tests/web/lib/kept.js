// The copy of the game the service worker keeps for offline play, as a
// test sees it: a copy of the site to build "the next version" in, and what
// the browser holds for it. `page` is any page with evaluate(fn, arg).
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { site, native, out } = require('./harness');
const { sleep } = require('./play');

const assembler = path.join(__dirname, '..', '..', '..', 'host', 'web', 'site', 'assemble.sh');

// A fresh copy of the built site under the test's output folder.
function siteCopy(name) {
  const copy = path.join(out, name);
  fs.rmSync(copy, { recursive: true, force: true });
  fs.cpSync(site, copy, { recursive: true });
  return copy;
}

// Writes the copy's worker again, as the build does after a change.
function assemble(copy) {
  execFileSync(assembler, [copy, path.join(native, 'assets')], { stdio: 'ignore' });
}

// A wasm module with a custom section added: another build of the same
// program, which still runs.
function withCustomSection(wasm, name, payload) {
  const leb = (n) => {
    const bytes = [];
    do {
      bytes.push((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
      n >>>= 7;
    } while (n > 0);
    return Buffer.from(bytes);
  };
  const content = Buffer.concat([leb(Buffer.byteLength(name)), Buffer.from(name), payload]);
  return Buffer.concat([wasm, Buffer.from([0]), leb(content.length), content]);
}

// The next build of part `name` in the copy: its files moved along a few
// bytes, so the old table of where each file sits no longer fits it (as
// when a picture in it changes). assemble() then names it anew.
function changePart(copy, name) {
  const tableFile = path.join(copy, 'parts.json');
  const table = JSON.parse(fs.readFileSync(tableFile, 'utf8'));
  const part = table.parts.find((p) => p.name === name);
  const file = path.join(copy, part.file);
  const pad = Buffer.from('the next build: ');
  fs.writeFileSync(file, Buffer.concat([pad, fs.readFileSync(file)]));
  part.size += pad.length;
  for (const entry of part.files) entry[1] += pad.length;
  fs.writeFileSync(tableFile, JSON.stringify(table) + '\n');
  return part.file;
}

// The page is run by the worker.
async function controlled(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  for (const started = Date.now(); Date.now() - started < 30000; await sleep(100)) {
    if (await page.evaluate(() => navigator.serviceWorker.controller !== null)) return;
  }
  throw new Error('the worker never took the page');
}

// The kept versions and, per file, its size in the kept copy (with one
// version kept).
function keptCopy(page) {
  return page.evaluate(async () => {
    const names = (await caches.keys()).filter((name) => name.startsWith('barbershop-'));
    const sizes = {};
    if (names.length === 1) {
      const cache = await caches.open(names[0]);
      for (const request of await cache.keys()) {
        const body = await (await cache.match(request)).arrayBuffer();
        sizes[new URL(request.url).pathname.slice(1)] = body.byteLength;
      }
    }
    const registration = await navigator.serviceWorker.getRegistration();
    const workers = registration
      ? ['installing', 'waiting', 'active'].filter((w) => registration[w]).join(' ') : 'none';
    return { names, sizes, workers };
  });
}

// Waits until `ok(kept)` holds for the kept copy; the last look otherwise.
async function keptUntil(page, ok, timeout = 30000) {
  let kept = await keptCopy(page);
  for (const started = Date.now(); !ok(kept) && Date.now() - started < timeout;) {
    await sleep(200);
    kept = await keptCopy(page);
  }
  return kept;
}

// Whether every file of `dir` but the worker (and the precompressed copies
// a host sends in the files' stead) is kept at its size.
function keptWhole(kept, dir) {
  return fs.readdirSync(dir).filter((f) => f !== 'sw.js' && !f.startsWith('.') && !/\.(br|gz)$/.test(f))
    .every((f) => kept.sizes[f] === fs.statSync(path.join(dir, f)).size);
}

module.exports = { siteCopy, assemble, changePart, withCustomSection, controlled, keptCopy, keptUntil, keptWhole };
