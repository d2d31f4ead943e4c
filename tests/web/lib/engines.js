// One way to drive each browser engine the game is tested in, so a case is
// written once and played in all of them:
//   chromium        Debian's chromium through playwright-core, headless
//                   (WebGL on its software renderer)
//   firefox         Debian's firefox-esr over WebDriver BiDi through
//                   puppeteer-core, headless (no WebGL: the 2D canvas)
//   firefox-window  the same with a window on a virtual screen, where its
//                   WebGL is the llvmpipe software rasteriser
//   webkit          WebKitGTK's MiniBrowser through WebKitWebDriver and
//                   selenium-webdriver, in a window on a virtual screen
//
// start(name) gives { name, version, tab(view), close() }. A tab is one
// fresh browsing profile (its own storage and offline copy) showing a page:
//   goto(url), reload(), back()    navigation (back: the browser's button)
//   url(), evaluate(fn, arg)       fn runs in the page, its result returned
//   screenshot(file, clip)         a PNG of `clip` (CSS pixels)
//   canvasBox()                    the game's canvas, in CSS pixels
//   hand(kind)                     'mouse' or 'touch': down(p), move(p),
//                                  up(p) at CSS pixels, and stroke(start,
//                                  path, ms) where the engine paces moves
//   close()
// play.clockScript runs in every page before the game (the probe: its
// clock, trace records and console messages), so nothing here depends on
// reading an engine's console.
'use strict';
const fs = require('fs');
const net = require('net');
const { spawn } = require('child_process');
const { launch: launchChromium } = require('./browser');
const { virtualScreen } = require('./display');
const { clockScript, sleep } = require('./play');

const NAMES = ['chromium', 'firefox', 'firefox-window', 'webkit'];

// Each page load in an engine that cannot run a script first gets the
// probe as soon as the page is there; the game has not drawn yet then.
const PROBE = `(${clockScript})()`;

// --- Chromium -------------------------------------------------------------------

async function startChromium() {
  const browser = await launchChromium();
  return {
    version: `Chromium ${browser.version()}`,
    async tab(view) {
      const context = await browser.newContext({
        viewport: { width: view.width, height: view.height },
        deviceScaleFactor: view.scale || 1, isMobile: !!view.touch, hasTouch: !!view.touch,
      });
      const page = await context.newPage();
      await page.addInitScript(clockScript);
      const cdp = view.touch ? await context.newCDPSession(page) : null;
      return {
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        back: () => page.goBack(),
        url: async () => page.url(),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        screenshot: (file, clip) => page.screenshot({ path: file, clip }),
        canvasBox: () => page.locator('#canvas').boundingBox(),
        hand: (kind) => (kind === 'touch' ? cdpTouch(cdp) : playwrightMouse(page.mouse)),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

function playwrightMouse(mouse) {
  return {
    async down(p) { await mouse.move(p.x, p.y); await mouse.down(); },
    move: (p) => mouse.move(p.x, p.y),
    up: () => mouse.up(),
  };
}

// Fingers through the DevTools protocol (one finger here).
function cdpTouch(cdp) {
  const send = (type, p) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 0, radiusX: 2, radiusY: 2, force: 1 }] : [] });
  return { down: (p) => send('touchStart', p), move: (p) => send('touchMove', p), up: () => send('touchEnd') };
}

// --- Firefox --------------------------------------------------------------------

async function startFirefox(window) {
  const puppeteer = require('puppeteer-core');
  const env = { ...process.env };
  if (window) env.DISPLAY = (await virtualScreen()).display;
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.BARBERSHOP_FIREFOX || '/usr/bin/firefox-esr',
    protocol: 'webDriverBiDi',
    headless: !window,
    env,
    // Touch events, as on a tablet.
    extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1 },
  });
  return {
    version: `Firefox ${(await browser.version()).replace(/^firefox\//, '')}${window ? ' with a window' : ' headless'}`,
    async tab(view) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: view.width, height: view.height, deviceScaleFactor: view.scale || 1 });
      await page.evaluateOnNewDocument(clockScript);
      return {
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        // History steps within the page do not load it: no load to wait for.
        back: () => page.goBack({ timeout: 2000 }).catch(() => null),
        url: async () => page.url(),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        screenshot: (file, clip) => page.screenshot({ path: file, clip }),
        canvasBox: () => page.evaluate(() => {
          const r = document.getElementById('canvas').getBoundingClientRect();
          return { x: r.x, y: r.y, width: r.width, height: r.height };
        }),
        hand: (kind) => (kind === 'touch' ? puppeteerTouch(page.touchscreen) : puppeteerMouse(page.mouse)),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

function puppeteerMouse(mouse) {
  return {
    async down(p) { await mouse.move(p.x, p.y); await mouse.down(); },
    move: (p) => mouse.move(p.x, p.y),
    up: () => mouse.up(),
  };
}

function puppeteerTouch(touchscreen) {
  let finger = null;
  return {
    async down(p) { finger = await touchscreen.touchStart(p.x, p.y); },
    move: (p) => finger.move(p.x, p.y),
    async up() { await finger.end(); finger = null; },
  };
}

// --- WebKit ---------------------------------------------------------------------

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// One WebDriver command takes about 100 ms here, so a stroke goes as one
// sequence the driver plays itself, its moves as far apart as asked (a
// little more, so never two in one frame).
const WEBKIT_SLACK_MS = 1;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function startWebKit() {
  const { Builder } = require('selenium-webdriver');
  const { display } = await virtualScreen();
  const port = await freePort();
  const driverProcess = spawn(process.env.BARBERSHOP_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver',
    [`--port=${port}`], { stdio: 'ignore', env: { ...process.env, DISPLAY: display } });
  const server = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (up) break;
    if (tries > 100) throw new Error('WebKitWebDriver did not start');
    await sleep(50);
  }
  const session = () => new Builder().usingServer(server).withCapabilities({
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: process.env.BARBERSHOP_MINIBROWSER || MINIBROWSER, args: ['--automation'] },
  }).build();
  const first = await session();
  const version = (await first.getCapabilities()).get('browserVersion');
  await first.quit();
  return {
    version: `WebKitGTK ${version}`,
    async tab(view) {
      const driver = await session();
      await driver.manage().window().setRect({ width: view.width, height: view.height });
      const evaluate = async (fn, arg) => {
        const answer = await driver.executeAsyncScript(
          `const done = arguments[arguments.length - 1];
           Promise.resolve().then(() => (${fn})(arguments[0]))
             .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`,
          arg === undefined ? null : arg);
        if (answer.error) throw new Error(`in the page: ${answer.error}`);
        return answer.value;
      };
      const probe = () => driver.executeScript(PROBE);
      return {
        async goto(url) { await driver.get(url); await probe(); },
        async reload() { await driver.navigate().refresh(); await probe(); },
        back: () => driver.navigate().back(),
        url: () => driver.getCurrentUrl(),
        evaluate,
        async screenshot(file, clip) {
          fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
          if (clip) webkitCrop(file, clip);
        },
        canvasBox: () => evaluate(() => {
          const r = document.getElementById('canvas').getBoundingClientRect();
          return { x: r.x, y: r.y, width: r.width, height: r.height };
        }),
        hand: () => webdriverMouse(driver),
        close: () => driver.quit(),
      };
    },
    close: () => { driverProcess.kill(); },
  };
}

// A WebKit screenshot is the whole view at one pixel per CSS pixel.
function webkitCrop(file, clip) {
  require('./images').crop(file, clip);
}

function webdriverMouse(driver) {
  const { Origin } = require('selenium-webdriver');
  const at = (p) => ({ x: Math.round(p.x), y: Math.round(p.y), origin: Origin.VIEWPORT, duration: 0 });
  const actions = () => driver.actions({ async: true });
  return {
    down: (p) => actions().move(at(p)).press().perform(),
    move: (p) => actions().move(at(p)).perform(),
    up: () => actions().release().perform(),
    async stroke(start, path, ms) {
      const apart = Math.ceil(ms) + WEBKIT_SLACK_MS;
      let sequence = actions().move(at(start)).press();
      for (const p of path) sequence = sequence.pause(apart).move(at(p));
      await sequence.pause(apart).release().perform();
    },
  };
}

// --- Starting -------------------------------------------------------------------

const starters = {
  chromium: startChromium,
  firefox: () => startFirefox(false),
  'firefox-window': () => startFirefox(true),
  webkit: startWebKit,
};

async function start(name) {
  if (!starters[name]) throw new Error(`no engine ${name}; there are ${NAMES.join(', ')}`);
  return { name, ...(await starters[name]()) };
}

module.exports = { NAMES, start };
