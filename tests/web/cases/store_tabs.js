// Two tabs of the game share the browser's store: each writes only the
// keys it changed into what the browser holds then, so neither loses the
// other's numbers, written one after the other or at the same moment.
'use strict';
const { contexts } = require('../lib/browser');
const { check, watch } = require('../lib/harness');
const play = require('../lib/play');

// The store file as the browser holds it (IndexedDB, where the game keeps it).
function storeText(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve('');
      const read = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/data/store.txt');
      read.onsuccess = () => {
        db.close();
        resolve(read.result ? new TextDecoder().decode(read.result.contents) : '');
      };
      read.onerror = () => reject(read.error);
    };
  }));
}

async function storeBecomes(page, text, what) {
  let now = await storeText(page);
  for (const started = Date.now(); now !== text && Date.now() - started < 10000; now = await storeText(page)) {
    await play.sleep(100);
  }
  check(now === text, `${what}: the store holds ${JSON.stringify(now)}, not ${JSON.stringify(text)}`);
}

async function open(context, env, query) {
  const page = await context.newPage();
  const seen = watch(page);
  await page.goto(env.server.url + query);
  await seen.scene('Home');
  return { page, seen };
}

const cases = [
  ['two tabs share the store without losing each other\'s keys', async (env) => {
    const context = await env.browser.newContext(contexts.desktop);
    const a = await open(context, env, '?set=final=2&trace');
    await storeBecomes(a.page, 'final=2\n', 'tab A');
    const b = await open(context, env, '?set=id=4&trace');
    await storeBecomes(b.page, 'final=2\nid=4\n', 'tab B');

    // Tab A picks the second customer: only its key changes.
    await a.page.bringToFront();
    await a.page.waitForTimeout(1000);
    const box = await a.page.locator('#canvas').boundingBox();
    await a.page.mouse.click(...Object.values(play.toPage(box, 465, 248)));
    await a.seen.scene('Selection1', 5000);
    await a.page.waitForTimeout(1300);
    await a.page.mouse.click(...Object.values(play.toPage(box, 450, 808)));
    await a.seen.scene('Play5', 10000);
    await storeBecomes(a.page, 'final=1\nid=4\n', 'tab A picked a customer');

    // Two more tabs write at the same moment.
    await Promise.all([open(context, env, '?set=p=5&trace'), open(context, env, '?set=q=6&trace')]);
    await storeBecomes(b.page, 'final=1\nid=4\np=5\nq=6\n', 'two tabs at once');
    await context.close();
  }],
];

module.exports = { cases };
