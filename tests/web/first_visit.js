// A parent's first visit on a phone network, and the visit after it: the
// phone (390 x 844 at 3 device pixels a CSS pixel, touch, its CPU 4 times
// slower) behind a link every request shares, in a fresh private profile.
// The timings are printed beside their goals, never judged; what fails is a
// scene that never comes, a missing picture, a wash scene that does not look
// like the desktop's, or a file that crosses the link twice.
'use strict';
const path = require('path');
const { contexts } = require('./lib/browser');
const { serveThrottled } = require('./lib/throttle');
const play = require('./lib/play');
const { meanDifference } = require('./lib/images');
const { site, out, fixtures, SHOT_TOLERANCE, figure, check, runDesktop, watch } = require('./lib/harness');

const PROFILES = [
  { name: '1.6 Mbit/s 150 ms', mbps: 1.6, rttMs: 150, homeGoal: 7 },
  { name: '10 Mbit/s 40 ms', mbps: 10, rttMs: 40, homeGoal: 3.5 },
];
const PLAY = [465, 248];
const CUSTOMER = 2;  // the third, whose pictures come after two others'
const CUSTOMERS = [[190, 898], [450, 808], [190, 598], [450, 508]];
const WASH = 'Play9';
const SCENE_TIMEOUT = 240000;
const QUIET_MS = 4000;
const SECOND_VISIT_GOAL_BYTES = 100e3;
const FIRST_VISIT_GOAL_BYTES = 3.5e6;

// The desktop's picture of the same moment: the wash scene 2.2 s after it
// was handed over to.
function desktopWash() {
  return runDesktop('first-visit', [
    ['wait', 2.5], ['tap', ...PLAY], ['wait', 1.2], ['tap', ...CUSTOMERS[CUSTOMER]],
    ['wait', 4.2], ['shot', 'wash'],
  ]);
}

// Timings in the page, in ms since its navigation began.
function pageTimes(page) {
  return page.evaluate(() => {
    const named = (name) => {
      const entry = performance.getEntriesByName(name)[0];
      return entry ? entry.startTime : null;
    };
    const element = (window.__barbershopElements || []).find((e) => e.identifier === 'splash');
    return {
      paint: named('first-contentful-paint'),
      firstFrame: named('barbershop-first-frame'),
      splash: element ? element.renderTime || element.loadTime : null,
    };
  });
}

// Keeps the element timings (the page's splash picture) for pageTimes.
function watchElements() {
  window.__barbershopElements = [];
  try {
    new PerformanceObserver((list) => {
      window.__barbershopElements.push(...list.getEntries());
    }).observe({ type: 'element', buffered: true });
  } catch (e) { /* no element timing: the first frame stands for the splash */ }
}

// Taps `point` every 100 ms until a record says the tap was taken; returns
// the page's time of that tap.
async function tapUntil(page, hand, box, point, taken, timeout = SCENE_TIMEOUT) {
  const p = play.toPage(box, ...point);
  for (const started = Date.now(); Date.now() - started < timeout;) {
    const at = await page.evaluate(() => performance.now());
    await hand.down(p);
    await play.sleep(20);
    await hand.up(p);
    await play.sleep(80);
    if (taken()) return at;
  }
  throw new Error(`no tap at ${point} was taken within ${timeout} ms`);
}

// Waits until nothing has crossed the link for QUIET_MS (the background
// downloads and the offline copy are done).
async function quiet(server) {
  for (;;) {
    const busy = server.log.some((e) => e.end === 0);
    const last = Math.max(0, ...server.log.map((e) => e.end));
    if (!busy && Date.now() - last > QUIET_MS) return;
    await play.sleep(250);
  }
}

function moved(log, until = Infinity) {
  return log.filter((e) => e.end && e.end <= until).reduce((sum, e) => sum + e.bytes, 0);
}

function twice(log) {
  const counts = new Map();
  for (const e of log.filter((e) => e.status === 200)) counts.set(e.path, (counts.get(e.path) || 0) + 1);
  return [...counts].filter(([, n]) => n > 1).map(([file, n]) => `${file} (${n} times)`);
}

const seconds = (ms) => (ms === null || ms === undefined ? 'never' : `${(ms / 1000).toFixed(1)} s`);
const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

// One visit: up to Home taking a tap; on the first, on to the wash scene.
async function visit(env, page, server, wash) {
  const seen = watch(page);
  const navigated = Date.now();
  await page.goto(server.url + '?trace', { waitUntil: 'commit' });
  await seen.scene('Home', SCENE_TIMEOUT);
  const box = await page.locator('#canvas').boundingBox();
  const hand = new play.Touch(await page.context().newCDPSession(page));
  const clicks = () => seen.records.filter((r) => r.type === 'effect' && r.file === 'm_click.mp3').length;
  const home = await tapUntil(page, hand, box, PLAY, () => clicks() > 0);
  const result = { seen, navigated, home, ...(await pageTimes(page)) };
  if (!wash) return result;

  await seen.scene('Selection1', SCENE_TIMEOUT);
  const selected = () => seen.records.some((r) => r.type === 'effect' && r.file === 'm_select.mp3');
  result.picked = await tapUntil(page, hand, box, CUSTOMERS[CUSTOMER], selected);
  await seen.scene(WASH, SCENE_TIMEOUT);
  result.wash = await page.evaluate(() => performance.now());
  const handedOver = seen.records.find((r) => r.type === 'scene' && r.name === WASH).t;
  await new play.GameClock(page).reach(handedOver + 2.2);
  const file = path.join(out, 'first-visit', `wash-${env.profile.mbps}.png`);
  await page.screenshot({ path: file, clip: play.designClip(box) });
  const missing = seen.records.filter((r) => r.type === 'log' && /^cannot (load|play)/.test(r.text));
  check(missing.length === 0, `missing files: ${missing.map((r) => r.text).join('; ')}`);
  const difference = await meanDifference(env.blank, file, path.join(env.washDesktop.dir, 'wash.png'));
  figure(`${env.profile.name}: the wash scene against the desktop's: mean difference ${difference.toFixed(1)} of 255`);
  check(difference < SHOT_TOLERANCE, `the wash scene differs from the desktop's by ${difference.toFixed(1)}`);
  return result;
}

async function firstVisits(env, profile) {
  env.washDesktop = env.washDesktop || desktopWash();
  require('fs').mkdirSync(path.join(out, 'first-visit'), { recursive: true });
  const server = await serveThrottled(site, { mbps: profile.mbps, rttMs: profile.rttMs,
    fixtures: { '/before.html': path.join(fixtures, 'before.html') } });
  const context = await env.browser.newContext(contexts.phone);
  try {
    const page = await context.newPage();
    await page.addInitScript(play.clockScript);
    await page.addInitScript(watchElements);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const name = profile.name;
    const ask = { ...env, profile };

    const first = await visit(ask, page, server, true);
    const firstFrameAt = first.navigated + (first.firstFrame || 0);
    const beforeFrame = moved(server.log, firstFrameAt);
    await quiet(server);
    const firstLog = server.log.splice(0);
    figure(`${name} first visit: the loading bar shows at ${seconds(first.paint)}`);
    figure(`${name} first visit: the splash picture on screen at ${seconds(first.splash ?? first.firstFrame)} (goal 1.5 s)`);
    figure(`${name} first visit: the splash's first frame at ${seconds(first.firstFrame)}`);
    figure(`${name} first visit: Home takes a tap at ${seconds(first.home)} (goal ${profile.homeGoal} s)`);
    figure(`${name} first visit: customer ${CUSTOMER + 1} picked at ${seconds(first.picked)}, his wash scene at ${seconds(first.wash)}`);
    figure(`${name} first visit: ${megabytes(beforeFrame)} before the first frame, ${megabytes(moved(firstLog))} in all ` +
      `in ${firstLog.length} responses (goal 3.5 MB)`);
    const sent = firstLog.filter((e) => e.status === 200);
    const by = (encoding) => sent.filter((e) => e.encoding === encoding).length;
    figure(`${name} first visit: ${by('br')} responses as brotli, ${by('gzip')} as gzip, ${by(null)} as they are`);
    const repeated = twice(firstLog);
    if (profile.mbps < 2 && moved(firstLog) > FIRST_VISIT_GOAL_BYTES) {
      figure(`${name} first visit: ${megabytes(moved(firstLog) - FIRST_VISIT_GOAL_BYTES)} over the goal`);
    }

    const second = await visit(ask, page, server, false);
    await quiet(server);
    const secondLog = server.log.splice(0);
    figure(`${name} second visit: the first frame at ${seconds(second.firstFrame)}, Home takes a tap at ` +
      `${seconds(second.home)} (goal 3.5 s)`);
    figure(`${name} second visit: ${(moved(secondLog) / 1e3).toFixed(1)} KB moved in ${secondLog.length} responses ` +
      `(${secondLog.map((e) => `${e.path} ${e.status}`).join(', ')}; goal ${SECOND_VISIT_GOAL_BYTES / 1e3} KB)`);
    check(repeated.length === 0, `the first visit fetched ${repeated.join(', ')}`);
    check(second.seen.errors.length === 0 && first.seen.errors.length === 0,
      `page errors: ${[...first.seen.errors, ...second.seen.errors].join(' | ')}`);
  } finally {
    await context.close();
    await server.close();
  }
}

const cases = PROFILES.map((profile) => [
  `first visit on a phone at ${profile.name}, and the second visit`,
  (env) => firstVisits(env, profile),
]);

module.exports = { cases };
