// The copy kept for offline play is only ever whole: a site caught half
// uploaded leaves the old copy in place until the upload is whole, a lost
// file is fetched again online, and a kept copy that fails to start is
// dropped for the network's.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve } = require('../lib/server');
const { contexts } = require('../lib/browser');
const { check, watch } = require('../lib/harness');
const {
  siteCopy, assemble, withCustomSection, controlled, keptCopy, keptUntil, keptWhole,
} = require('../lib/kept');
const { site } = require('../lib/harness');
const { sleep } = require('../lib/play');

// Loads the page again and waits for the home scene, with no message shown.
async function reloadToHome(page, seen, what) {
  seen.records.length = 0;
  await page.reload();
  await seen.scene('Home');
  check(await page.locator('#problem').isHidden(), `${what}: a message instead of the game`);
}

// Until the browser has tried the worker the server holds now, whether it
// took it or not.
async function installTried(page, server, since) {
  for (const started = Date.now(); Date.now() - started < 30000; await sleep(100)) {
    const asked = server.requests.slice(since);
    const busy = await page.evaluate(() => navigator.serviceWorker.getRegistration()
      .then((r) => !!(r && (r.installing || r.waiting))));
    if (asked.includes('/sw.js') && asked.includes('/barbershop.wasm') && !busy) return;
  }
  throw new Error('the browser never tried the new worker');
}

const cases = [
  ['a site caught half uploaded keeps the old copy, and the whole upload replaces it', async (env) => {
    const copy = siteCopy('half-upload');
    const server = await serve(copy);
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const seen = watch(page);
    try {
      await page.goto(server.url + '?trace');
      await seen.scene('Home');
      await controlled(page);
      const first = await keptCopy(page);
      check(first.names.length === 1 && keptWhole(first, copy), `the first visit keeps ${JSON.stringify(first)}`);

      // The next build has another program; so far only its first half and
      // the new worker are on the server.
      const wasm = path.join(copy, 'barbershop.wasm');
      const next = withCustomSection(fs.readFileSync(wasm), 'next-build', Buffer.from('the next build'));
      fs.writeFileSync(wasm, next);
      fs.writeFileSync(path.join(copy, 'news.txt'), 'the next build\n');
      assemble(copy);
      fs.writeFileSync(wasm, next.subarray(0, next.length >> 1));
      const since = server.requests.length;
      await reloadToHome(page, seen, 'half uploaded');
      await installTried(page, server, since);
      const half = await keptCopy(page);
      check(JSON.stringify(half) === JSON.stringify(first), `half uploaded, the kept copy became ${JSON.stringify(half)}`);
      await reloadToHome(page, seen, 'half uploaded, again');

      // The upload is whole: this visit keeps the new version (its copy is
      // made only once every file has come and matched) and the visit after
      // plays it (the browser may let the old worker finish first).
      fs.writeFileSync(wasm, next);
      await reloadToHome(page, seen, 'whole');
      const installed = await keptUntil(page, (k) => k.names.some((n) => n !== first.names[0]));
      check(installed.names.some((n) => n !== first.names[0]), `the whole upload was not kept: ${JSON.stringify(installed)}`);
      await reloadToHome(page, seen, 'the visit after');
      const whole = await keptUntil(page, (k) => k.names.length === 1 && k.names[0] !== first.names[0]);
      check(whole.names[0] !== first.names[0] && keptWhole(whole, copy) && whole.sizes['news.txt'],
        `after the whole upload the kept copy is ${JSON.stringify(whole)}`);
      check(await page.evaluate(() => fetch('news.txt').then((r) => r.text())) === 'the next build\n',
        'the new version is not the one served');
    } finally {
      await context.close();
      await server.close();
    }
  }],

  ['a kept copy that lost a file is mended online, and one that fails to start is dropped for the network', async (env) => {
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const seen = watch(page);
    const warnings = [];
    page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
    const inKept = (change) => page.evaluate(async (what) => {
      const cache = await caches.open((await caches.keys()).find((n) => n.startsWith('barbershop-')));
      if (what === 'lose') {
        // The program, and an icon the page itself never asks for.
        await cache.delete('./barbershop.wasm');
        await cache.delete('./icon_512.png');
      } else {
        await cache.put('./barbershop.wasm',
          new Response('damaged', { headers: { 'Content-Type': 'application/wasm' } }));
      }
    }, change);
    try {
      await page.goto(env.server.url + '?trace');
      await seen.scene('Home');
      await controlled(page);

      await inKept('lose');
      await reloadToHome(page, seen, 'a lost file');
      const mended = await keptUntil(page, (k) => keptWhole(k, site));
      check(keptWhole(mended, site), `the lost files were not kept again: ${JSON.stringify(mended)}`);

      await inKept('damage');
      await reloadToHome(page, seen, 'a damaged file');
      check(warnings.some((w) => /did not start: it is dropped/.test(w)), 'the dropped copy was not reported');
      const again = await keptUntil(page, (k) => keptWhole(k, site));
      check(keptWhole(again, site), `the dropped copy was not kept again: ${JSON.stringify(again)}`);

      // Whole again, it plays offline.
      await context.setOffline(true);
      await reloadToHome(page, seen, 'offline after mending');
    } finally {
      await context.close();
    }
  }],
];

module.exports = { cases };
