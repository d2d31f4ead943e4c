// What the browser tests share: where things are, the desktop's replays,
// watching the page's console, comparing records and pictures, and the
// play-through itself in a context of either kind.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { contexts } = require('./browser');
const play = require('./play');
const { meanDifference } = require('./images');

const site = path.resolve(process.env.BARBERSHOP_WEB_SITE || 'site');
const native = path.resolve(process.env.BARBERSHOP_NATIVE_BUILD || '../../build');
const out = path.resolve(process.env.BARBERSHOP_WEB_OUT || 'out');
const fixtures = path.join(__dirname, '..', 'fixtures');

// A browser shot and the desktop's shot of the same frame may differ this
// much (mean over colour channels, 0..255) and still be the same picture:
// WebGL draws edges a little differently, and the browser's clock is not
// frame-exact, so a pulsing button or a blink may be at another phase (up
// to about 13 measured, on the selection's pulsing customers). A wrong
// scene, another customer or a frame still fading in measure 45 and more.
const SHOT_TOLERANCE = 20;
const LOAD_TIMEOUT = 60000;

function figure(text) { console.log(`  figure: ${text}`); }
function check(ok, message) { if (!ok) throw new Error(message); }

// --- The desktop side ---------------------------------------------------------

function runDesktop(name, steps, extra = []) {
  const dir = path.join(out, 'desktop', name);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'play.script'), play.toScript(steps));
  execFileSync(path.join(native, 'barbershop'),
    ['--headless', '--script', 'play.script', '--trace', 'trace.jsonl',
      '--assets', path.join(native, 'assets'), ...extra],
    { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  const records = fs.readFileSync(path.join(dir, 'trace.jsonl'), 'utf8')
    .split('\n').filter(Boolean).map((line) => JSON.parse(line));
  return { dir, records };
}

// --- The browser side ---------------------------------------------------------

// Collects the page's trace records (one JSON object per console.log) and
// `scene(name)` waits for a scene.
function watch(page) {
  const records = [];
  const errors = [];
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'log' && text.startsWith('{')) {
      let record;
      try { record = JSON.parse(text); } catch (e) { return; }
      records.push(record);
      for (const w of waiters.splice(0)) if (!w(record)) waiters.push(w);
    }
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  function scene(name, timeout = LOAD_TIMEOUT) {
    if (records.some((r) => r.type === 'scene' && r.name === name)) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no scene ${name} within ${timeout} ms; ` +
        `scenes: ${records.filter((r) => r.type === 'scene').map((r) => r.name).join(', ')}; ` +
        `page errors: ${errors.join(' | ') || 'none'}`)), timeout);
      waiters.push((r) => {
        if (r.type !== 'scene' || r.name !== name) return false;
        clearTimeout(timer);
        resolve();
        return true;
      });
    });
  }
  return { records, errors, scene };
}

async function firstFrameMs(page) {
  await page.waitForFunction(() => performance.getEntriesByName('barbershop-first-frame').length > 0);
  return page.evaluate(() => performance.getEntriesByName('barbershop-first-frame')[0].startTime);
}

async function compareShots(blank, browserDir, desktopDir, names) {
  for (const name of names) {
    const difference = await meanDifference(blank,
      path.join(browserDir, `${name}.png`), path.join(desktopDir, `${name}.png`));
    figure(`${path.basename(browserDir)} ${name}: mean difference ${difference.toFixed(1)} of 255`);
    check(difference < SHOT_TOLERANCE,
      `${name}: the browser's shot differs from the desktop's by ${difference.toFixed(1)}`);
  }
}

function compareRecords(browser, desktop) {
  const a = play.comparable(browser);
  const b = play.comparable(desktop);
  const n = Math.max(a.length, b.length);
  for (let i = 0; i < n; ++i) {
    if (a[i] !== b[i]) {
      const around = (list) => list.slice(Math.max(0, i - 2), i + 3).join('\n      ');
      throw new Error(`record ${i} differs\n    browser:\n      ${around(a)}\n    desktop:\n      ${around(b)}`);
    }
  }
}

// Plays the play-through in a fresh context of `kind` and checks it against
// the desktop's replay; returns the page, still on the game's Home.
async function playThrough(env, kind, makeHand, back) {
  const context = await env.browser.newContext(contexts[kind]);
  const page = await context.newPage();
  await page.addInitScript(play.clockScript);
  const clock = new play.GameClock(page);
  const shots = path.join(out, kind);
  fs.mkdirSync(shots, { recursive: true });
  await page.goto(env.server.url + 'before.html');
  const seen = watch(page);
  await page.goto(env.server.url + '?trace');
  await seen.scene('SplashScene');
  figure(`${kind}: navigation to the splash's first frame ${(await firstFrameMs(page)).toFixed(0)} ms (goal < 1500)`);
  await clock.resetFrames();
  const hand = await makeHand(page, context);
  await play.playInBrowser(page, play.playThrough, {
    hand,
    back: () => back(page),
    clock,
    shot: (name, clip) => page.screenshot({ path: path.join(shots, `${name}.png`), clip }),
  });
  const frames = await clock.frames();
  figure(`${kind}: longest frame of the play-through ${frames.longest.toFixed(1)} ms ` +
    `(${frames.count} frames, median ${frames.median.toFixed(1)} ms, 95% within ${frames.p95.toFixed(1)} ms)`);
  figure(`${kind}: the game's own work a frame: median ${frames.work.median.toFixed(2)} ms, ` +
    `95% within ${frames.work.p95.toFixed(2)} ms, longest ${frames.work.longest.toFixed(1)} ms`);
  fs.writeFileSync(path.join(shots, 'trace.jsonl'), seen.records.map((r) => JSON.stringify(r)).join('\n') + '\n');
  check(seen.errors.length === 0, `page errors: ${seen.errors.join(' | ')}`);
  compareRecords(seen.records, env.desktop.records);
  await compareShots(env.blank, shots, env.desktop.dir, shotNames(play.playThrough));
  return { context, page, seen };
}

function shotNames(steps) {
  return steps.filter(([op]) => op === 'shot').map(([, name]) => name);
}

// The site's files, and what they come to on the wire: a file's .br, else
// its .gz copy, where the build wrote one, else the file itself.
function wireSize(dir) {
  let total = 0;
  let raw = 0;
  for (const file of fs.readdirSync(dir).filter((f) => !/\.(br|gz)$/.test(f) && !f.startsWith('.'))) {
    const at = path.join(dir, file);
    raw += fs.statSync(at).size;
    const copy = [at + '.br', at + '.gz', at].find((f) => fs.existsSync(f));
    total += fs.statSync(copy).size;
  }
  return { raw, total };
}

module.exports = {
  site, native, out, fixtures, SHOT_TOLERANCE, LOAD_TIMEOUT,
  figure, check, runDesktop, watch, firstFrameMs, compareShots, compareRecords, playThrough, wireSize,
};
