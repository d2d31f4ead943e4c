// A new build put on the site while the game is open: the new version takes
// over without leaving a visit that never loads.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve } = require('../lib/server');
const { contexts } = require('../lib/browser');
const { check, watch } = require('../lib/harness');
const { siteCopy, assemble, controlled, keptCopy, keptUntil } = require('../lib/kept');

// The page as a visitor sees it: the home scene, with no message.
async function toHome(page, seen, go, what) {
  seen.records.length = 0;
  await go();
  await seen.scene('Home');
  check(await page.locator('#problem').isHidden(), `${what}: a message instead of the game`);
}

const cases = [
  ['a new build takes over even when the old worker is asked for a file just then, and the next visit loads', async (env) => {
    const copy = siteCopy('take-over');
    const server = await serve(copy);
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const seen = watch(page);
    try {
      await toHome(page, seen, () => page.goto(server.url + '?trace'), 'the first visit');
      await controlled(page);
      const first = await keptCopy(page);

      fs.writeFileSync(path.join(copy, 'news.txt'), 'the next build\n');
      assemble(copy);
      // The moment the new worker has kept its copy, requests reach the old
      // one (as the browser's own check whether the page is installable
      // fetches its icon then, or the page a part): the browser may give
      // that hand-over up and try it again only inside the next navigation.
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        registration.addEventListener('updatefound', () => {
          const worker = registration.installing;
          worker.addEventListener('statechange', () => {
            if (worker.state !== 'installed') return;
            for (const ms of [0, 1, 2, 4, 8, 16]) setTimeout(() => fetch(`icon_192.png?${ms}`), ms);
          });
        });
        await registration.update();
      });
      // The new version takes over while the page plays, not at the next visit.
      const taken = await keptUntil(page, (k) => k.names.length === 1 && k.names[0] !== first.names[0] &&
        k.workers === 'active', 15000);
      check(taken.names[0] !== first.names[0] && taken.workers === 'active',
        `the new version did not take over while the page played: ${JSON.stringify({ names: taken.names, workers: taken.workers })}`);
      await toHome(page, seen, () => page.reload(), 'the visit after');
      check(await page.evaluate(() => fetch('news.txt').then((r) => r.text())) === 'the next build\n',
        'the new version is not the one served');
    } finally {
      await context.close();
      await server.close();
    }
  }],
];

module.exports = { cases };
