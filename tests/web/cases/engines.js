// The game in every engine a family's devices run (lib/engines.js): in each
// it loads, shows its first frame, plays one whole customer from the splash
// to the final picture as the desktop's replay of the same gestures does,
// takes the browser's back button as the game's back key, keeps the store
// across a reload and plays offline after the first visit. Each prints its
// engine's version.
'use strict';
const fs = require('fs');
const path = require('path');
const play = require('../lib/play');
const { serve } = require('../lib/server');
const { site, out, figure, check, runDesktop, compareRecords, compareShots } = require('../lib/harness');
const { meanDifference } = require('../lib/images');
const { controlled } = require('../lib/kept');

// Where each engine plays and with what: a phone held upright with a finger
// where the engine has touch, a window with the mouse where it has not.
// Firefox plays with a finger headless and with the mouse in a window (its
// WebGL there is a software rasteriser).
const RUNS = [
  { engine: 'chromium', hand: 'touch', view: { width: 390, height: 844, scale: 2, touch: true } },
  { engine: 'firefox', hand: 'touch', view: { width: 390, height: 844, scale: 2, touch: true } },
  { engine: 'firefox-window', hand: 'mouse', view: { width: 1280, height: 800, scale: 1 } },
  { engine: 'webkit', hand: 'mouse', view: { width: 600, height: 900 } },
];

const probe = (tab) => tab.evaluate(() => {
  const p = window.__barbershopProbe;
  return p ? { records: p.records, errors: p.errors, late: p.late } : { records: [], errors: [], late: false };
});

// Waits for the `count`-th showing of a scene in this page.
async function sceneIn(tab, name, { count = 1, timeout = 60000 } = {}) {
  let seen = [];
  for (const started = Date.now(); Date.now() - started < timeout; await play.sleep(100)) {
    const now = await probe(tab);
    seen = now.records.filter((r) => r.type === 'scene').map((r) => r.name);
    if (seen.filter((s) => s === name).length >= count) return now;
    check(!now.late, 'the probe came after the game had started: its first records are missing');
    if (now.errors.length) throw new Error(`page errors: ${now.errors.join(' | ')}`);
  }
  throw new Error(`no scene ${name} (#${count}) within ${timeout} ms; scenes: ${seen.join(', ') || 'none'}`);
}

async function firstFrame(tab) {
  for (let i = 0; i < 100; ++i) {
    const ms = await tab.evaluate(() => {
      const marks = performance.getEntriesByName('barbershop-first-frame');
      return marks.length ? marks[0].startTime : null;
    });
    if (ms !== null) return ms;
    await play.sleep(50);
  }
  throw new Error('no first frame');
}

function shotNames(steps) {
  return steps.filter(([op]) => op === 'shot').map(([, name]) => name);
}

function wholeCustomer({ engine: name, hand, view }) {
  return [`${name}: loads, draws its first frame, plays a whole customer with the ${hand} as the desktop does, and takes the back button`, async (env) => {
    const engine = await env.engine(name);
    figure(`${name}: ${engine.version}`);
    const tab = await engine.tab(view);
    try {
      // The game's canvas covers the viewport: the gestures and the
      // desktop's replay are ready before the game starts its clock.
      await tab.goto(env.server.url + 'before.html');
      const box = await tab.evaluate(() => ({ x: 0, y: 0, width: innerWidth, height: innerHeight }));
      const steps = play.onPixels(play.wholeCustomer, box);
      const desktop = runDesktop(`whole-${name}`, steps);
      await tab.goto(env.server.url + '?trace');
      await sceneIn(tab, 'SplashScene');
      figure(`${name}: navigation to the splash's first frame ${(await firstFrame(tab)).toFixed(0)} ms`);
      const canvas = await tab.canvasBox();
      check(JSON.stringify(canvas) === JSON.stringify(box), `the canvas is ${JSON.stringify(canvas)}, not the viewport ${JSON.stringify(box)}`);
      const shots = path.join(out, `whole-${name}`);
      fs.mkdirSync(shots, { recursive: true });
      const clock = new play.GameClock(tab);
      await clock.resetFrames();
      await play.playInBrowser(tab, steps, {
        box, clock, hand: tab.hand(hand),
        shot: (shot, clip) => tab.screenshot(path.join(shots, `${shot}.png`), clip),
      });
      const frames = await clock.frames();
      figure(`${name}: longest frame of the whole customer ${frames.longest.toFixed(1)} ms ` +
        `(${frames.count} frames, median ${frames.median.toFixed(1)} ms, 95% within ${frames.p95.toFixed(1)} ms)`);
      const seen = await probe(tab);
      fs.writeFileSync(path.join(shots, 'trace.jsonl'), seen.records.map((r) => JSON.stringify(r)).join('\n') + '\n');
      check(seen.errors.length === 0, `page errors: ${seen.errors.join(' | ')}`);
      compareRecords(seen.records, desktop.records);
      await compareShots(env.blank, shots, desktop.dir, shotNames(steps));

      // The browser's back is the game's back key: from the final picture
      // to Home; there it leaves the page.
      await tab.back();
      await sceneIn(tab, 'Home', { count: 2, timeout: 5000 });
      await play.sleep(1500);
      await tab.back();
      for (const started = Date.now(); !(await tab.url()).endsWith('/before.html'); await play.sleep(100)) {
        check(Date.now() - started < 5000, `back on Home stayed at ${await tab.url()}`);
      }
    } finally {
      await tab.close();
    }
  }];
}

function storeAndOffline({ engine: name, view }) {
  return [`${name}: keeps the store across a reload, and plays offline after the first visit`, async (env) => {
    const engine = await env.engine(name);
    // A server of its own, to take away.
    const server = await serve(site);
    const tab = await engine.tab(view);
    const shots = path.join(out, `store-${name}`);
    fs.mkdirSync(shots, { recursive: true });
    try {
      await tab.goto(server.url + '?set=final=2&trace');
      const first = await sceneIn(tab, 'Home');
      check(first.records.some((r) => r.type === 'store' && r.key === 'final' && r.value === 2),
        'no store record for final=2');
      await controlled(tab);
      const finalPicture = async (file) => {
        await tab.goto(server.url + '?scene=Play17&trace');
        const seen = await sceneIn(tab, 'Play17');
        check(!seen.records.some((r) => r.type === 'store'), 'the store was written on a plain start');
        await play.sleep(1500);
        await tab.screenshot(path.join(shots, file), play.designClip(await tab.canvasBox()));
      };
      await finalPicture('final-online.png');
      server.setOffline(true);
      await finalPicture('final-offline.png');
      server.setOffline(false);
      // Closer to the desktop's third customer than to any other.
      for (const file of ['final-online.png', 'final-offline.png']) {
        const differences = [];
        for (const customer of env.finals) {
          differences.push(await meanDifference(env.blank, path.join(shots, file), customer));
        }
        figure(`${name} store ${file}: differences to customers 1-4: ${differences.map((d) => d.toFixed(1)).join(', ')}`);
        const best = differences.indexOf(Math.min(...differences));
        check(best === 2, `${file} shows customer ${best + 1}, not the stored third`);
      }
    } finally {
      await tab.close();
      await server.close();
    }
  }];
}

const cases = RUNS.flatMap((run) => [wholeCustomer(run), storeAndOffline(run)]);

module.exports = { cases };
