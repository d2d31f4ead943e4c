// Every frame on time: one whole customer (play.wholeCustomer, from the
// splash to the final picture) played in Chromium on a phone (390 x 844 at
// 3 device pixels a CSS pixel, touch, its CPU 4 times slower), a tablet
// (1180 x 820 at 2, touch) and a desktop (1280 x 800 at 1, the mouse). It
// prints, beside their goals, the frame intervals the page sees
// (requestAnimationFrame): median, 95th percentile, the longest and how many
// are over 33 ms after the first frame; the longest a frame spent decoding
// pictures (the game says, each frame); and the pixels of the canvas each
// frame fills. The timings are printed, never judged; what fails is a play
// that goes otherwise than the desktop's replay of the same gestures.
//
// The three play at once, each in a Chromium of its own (its own GPU
// process), so the benchmark costs one customer's time, about 2.5 minutes.
// The decoding is the wall time of the game's decoding in each frame: with
// the phone's CPU slowed (Chromium pauses the page's thread now and then),
// a slice caught by a pause counts it too.
'use strict';
const { launch } = require('./lib/browser');
const play = require('./lib/play');
const { figure, check, runDesktop, watch, firstFrameMs, compareRecords } = require('./lib/harness');

const ART_PIXELS = play.DESIGN.width * play.DESIGN.height;
const PROFILES = [
  { name: 'phone', viewport: { width: 390, height: 844 }, scale: 3, touch: true, cpu: 4, steady: true },
  { name: 'tablet', viewport: { width: 1180, height: 820 }, scale: 2, touch: true, cpu: 1, steady: true },
  { name: 'desktop', viewport: { width: 1280, height: 800 }, scale: 1, touch: false, cpu: 1, steady: false },
];
const GOALS = {
  median: 16.7,      // ms: every refresh of a 60 Hz screen (phone and tablet)
  p95: 17.5,         // ms (phone and tablet)
  longest: 33,       // ms: no frame misses two refreshes (phone and tablet)
  desktopLongest: 20,
  decode: 4,         // ms of decoding in any one frame
};

// "12.3 ms (goal <= 16.7: met)"
function judged(value, goal, unit = ' ms') {
  const shown = Number.isInteger(value) ? String(value) : value.toFixed(1);
  return `${shown}${unit} (goal <= ${goal}${unit}: ${value <= goal ? 'met' : `over by ${(value - goal).toFixed(1)}`})`;
}

async function playProfile(env, profile) {
  const browser = await launch();
  try {
    const context = await browser.newContext({
      viewport: profile.viewport, deviceScaleFactor: profile.scale,
      isMobile: profile.touch, hasTouch: profile.touch,
    });
    const page = await context.newPage();
    await page.addInitScript(play.clockScript);
    const cdp = await context.newCDPSession(page);
    if (profile.cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
    // The canvas covers the viewport; no screenshots, which hold the page up.
    const box = { x: 0, y: 0, ...profile.viewport };
    const steps = play.onPixels(play.wholeCustomer.filter(([op]) => op !== 'shot'), box);
    const desktop = runDesktop(`frames-${profile.name}`, steps);
    const seen = watch(page);
    await page.goto(env.server.url + '?trace');
    await seen.scene('SplashScene');
    const clock = new play.GameClock(page);
    // From the first frame on.
    await firstFrameMs(page);
    await clock.resetFrames();
    const hand = profile.touch ? new play.Touch(cdp) : new play.Mouse(page);
    await play.playInBrowser(page, steps, { hand, back: () => {}, clock, shot: () => {}, box });
    const frames = await clock.frames();
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height };
    });
    check(seen.errors.length === 0, `${profile.name}: page errors: ${seen.errors.join(' | ')}`);
    compareRecords(seen.records, desktop.records);
    await context.close();
    return { frames, canvas };
  } finally {
    await browser.close();
  }
}

function report(profile, { frames, canvas }) {
  const over = frames.lengths.filter((ms) => ms > GOALS.longest).length;
  const pixels = canvas.width * canvas.height;
  const head = `frames ${profile.name} ${profile.viewport.width}x${profile.viewport.height} at DPR ${profile.scale}` +
    `${profile.cpu > 1 ? `, CPU ${profile.cpu}x slower` : ''}, ${frames.count} frames`;
  if (profile.steady) {
    figure(`${head}: median ${judged(frames.median, GOALS.median)}, p95 ${judged(frames.p95, GOALS.p95)}, ` +
      `longest ${frames.longest.toFixed(1)} ms, over ${GOALS.longest} ms ${judged(over, 0, '')}`);
  } else {
    figure(`${head}: median ${frames.median.toFixed(1)} ms, p95 ${frames.p95.toFixed(1)} ms, ` +
      `longest ${judged(frames.longest, GOALS.desktopLongest)}, over ${GOALS.longest} ms ${over}`);
  }
  check(frames.decode.count > 0, `${profile.name}: the game reported no frames`);
  const decodeOver = frames.decodeLengths.filter((ms) => ms > GOALS.decode).length;
  figure(`frames ${profile.name}: longest decoding in a frame ${judged(frames.decode.longest, GOALS.decode)}, ` +
    `frames with more than ${GOALS.decode} ms of it ${decodeOver} of ${frames.decode.count}; ` +
    `the game's own work a frame: median ${frames.work.median.toFixed(2)} ms, p95 ${frames.work.p95.toFixed(2)} ms, ` +
    `longest ${frames.work.longest.toFixed(1)} ms`);
  figure(`frames ${profile.name}: canvas ${canvas.width} x ${canvas.height} = ${(pixels / 1e6).toFixed(2)} M pixels a frame ` +
    `(${(pixels / ART_PIXELS).toFixed(2)} times the art's ${(ART_PIXELS / 1e6).toFixed(2)} M)`);
}

const cases = [
  ['frames: a whole customer on a phone, a tablet and a desktop, each frame\'s interval and decoding beside its goal', async (env) => {
    const started = Date.now();
    const results = await Promise.all(PROFILES.map((profile) => playProfile(env, profile)));
    PROFILES.forEach((profile, i) => report(profile, results[i]));
    figure(`frames: the three played at once in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  }],
];

module.exports = { cases };
