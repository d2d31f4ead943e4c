// The web build in the system's Chromium: played with fingers on a phone and
// with the mouse on a desktop against the desktop program's replay of the
// same gestures, the store across a reload, offline play, and the page's own
// behaviour (messages, back button, the end). Figures are printed, never
// judged: transfer size, time to the first frame, the longest frame.
//
//   BARBERSHOP_WEB_SITE=DIR     the site `./web.sh --build DIR` wrote
//   BARBERSHOP_NATIVE_BUILD=DIR the desktop build (its barbershop and assets)
//   BARBERSHOP_WEB_OUT=DIR      where screenshots and traces go
'use strict';
const fs = require('fs');
const path = require('path');
const http = require('http');
const net = require('net');
const { spawn } = require('child_process');
const { serve } = require('./lib/server');
const { launch, contexts } = require('./lib/browser');
const { start: startEngine } = require('./lib/engines');
const { stopScreen } = require('./lib/display');
const play = require('./lib/play');
const { meanDifference, meanColour } = require('./lib/images');
const {
  site, native, out, fixtures, SHOT_TOLERANCE, LOAD_TIMEOUT,
  figure, check, runDesktop, watch, playThrough, wireSize,
} = require('./lib/harness');

// tools/web/serve.py on a free port, as ./web.sh starts it; `get` asks it
// for a path with the given headers.
async function serveLikeWebSh(dir) {
  const port = await new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port: free } = probe.address();
      probe.close(() => resolve(free));
    });
  });
  const child = spawn('python3', [path.join(__dirname, '..', '..', 'tools', 'web', 'serve.py'), dir, String(port)],
    { stdio: 'ignore' });
  const get = (urlPath, headers) => new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: urlPath, headers }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
  for (let tries = 0; ; ++tries) {
    try {
      await get('/', {});
      break;
    } catch (error) {
      if (tries > 50) throw error;
      await play.sleep(100);
    }
  }
  return { url: `http://127.0.0.1:${port}/`, get, close: () => child.kill() };
}

// --- Cases ----------------------------------------------------------------------

const cases = [
  ['phone: fingers play from the splash into a wash scene as the desktop replay does', async (env) => {
    const { context, page } = await playThrough(env, 'phone',
      async (p) => {
        await p.evaluate(() => {
          window.__mostFingers = 0;
          addEventListener('touchstart', (e) => {
            window.__mostFingers = Math.max(window.__mostFingers, e.touches.length);
          }, { capture: true });
        });
        return new play.Touch(await p.context().newCDPSession(p));
      },
      (p) => p.goBack());
    check(await page.evaluate(() => window.__mostFingers) === 2, 'the second finger never came');
    // On the first screen the browser's back leaves the game.
    await page.goBack();
    check(page.url().endsWith('/before.html'), `back on Home went to ${page.url()}`);
    await context.close();
  }],

  ['desktop: the mouse plays the same way, Escape is the back key and on Home ends the game', async (env) => {
    const { context, page } = await playThrough(env, 'desktop',
      async (p) => new play.Mouse(p),
      (p) => p.keyboard.press('Escape'));
    // The game ends on Home's back key; the page leaves as back would.
    await Promise.all([page.waitForURL('**/before.html'), page.keyboard.press('Escape')]);
    await context.close();
  }],

  ['a phone turned sideways shows the whole picture and taps still land', async (env) => {
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const seen = watch(page);
    await page.goto(env.server.url + '?trace');
    await seen.scene('Home');
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(1500);
    const box = await page.locator('#canvas').boundingBox();
    check(box.width === 844 && box.height === 390, `the canvas is ${box.width}x${box.height}`);
    const file = path.join(out, 'sideways-home.png');
    await page.screenshot({ path: file, clip: play.designClip(box) });
    const difference = await meanDifference(env.blank, file, path.join(env.desktop.dir, 'home.png'));
    figure(`sideways home: mean difference ${difference.toFixed(1)} of 255`);
    check(difference < SHOT_TOLERANCE, `the sideways picture differs by ${difference.toFixed(1)}`);
    // Beside the game the bars show the game's backdrop (as a window does), not black.
    const bar = path.join(out, 'sideways-bar.png');
    await page.screenshot({ path: bar, clip: { x: 0, y: 0, width: Math.floor(play.designClip(box).x), height: box.height } });
    const shown = await meanColour(env.blank, bar);
    const backdrop = await meanColour(env.blank, path.join(native, 'assets', 'c_backdrop.jpg'));
    const colours = (c) => c.map(Math.round).join(',');
    figure(`sideways bars: mean colour ${colours(shown)}, the backdrop's ${colours(backdrop)}`);
    check(Math.max(...shown.map((c, i) => Math.abs(c - backdrop[i]))) < 30,
      `the bars show ${colours(shown)}, the backdrop is ${colours(backdrop)}`);
    const hand = new play.Touch(await context.newCDPSession(page));
    const button = play.toPage(box, 465, 248);
    await hand.down(button);
    await play.sleep(50);
    await hand.up(button);
    await seen.scene('Selection1', 5000);
    await context.close();
  }],

  ['a game opened in a fresh tab offers to play again when it ends', async (env) => {
    const context = await env.browser.newContext(contexts.desktop);
    const page = await context.newPage();
    const seen = watch(page);
    // Replacing the new tab's blank entry leaves nothing to go back to.
    await page.evaluate((url) => location.replace(url), env.server.url + '?trace');
    await seen.scene('Home');
    await page.waitForTimeout(1000);
    check(await page.evaluate(() => history.length) === 1, 'the tab has a history');
    // Backspace is a back key too.
    await page.keyboard.press('Backspace');
    await page.locator('#again-button').waitFor({ state: 'visible', timeout: 5000 });
    seen.records.length = 0;
    await page.locator('#again-button').click();
    await seen.scene('SplashScene');
    await context.close();
  }],

  ['a reload keeps the store, and with the network off the game still starts', async (env) => {
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const first = watch(page);
    // The third customer is chosen and stored; the final picture shows him.
    await page.goto(env.server.url + '?set=final=2&trace');
    await first.scene('Home');
    check(first.records.some((r) => r.type === 'store' && r.key === 'final' && r.value === 2),
      'no store record for final=2');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);

    const shots = path.join(out, 'store');
    fs.mkdirSync(shots, { recursive: true });
    const finalPicture = async (file) => {
      const seen = watch(page);
      await page.goto(env.server.url + '?scene=Play17&trace');
      await seen.scene('Play17');
      await page.waitForTimeout(1500);
      const box = await page.locator('#canvas').boundingBox();
      await page.screenshot({ path: path.join(shots, file), clip: play.designClip(box) });
      check(!seen.records.some((r) => r.type === 'store'), 'the store was written on a plain start');
      return seen;
    };
    await finalPicture('final-online.png');
    await context.setOffline(true);
    await finalPicture('final-offline.png');
    // Only the game's own files come from the kept copy.
    const other = await page.goto(env.server.url + 'before.html').then(() => 'served', () => 'not served');
    check(other === 'not served', 'another page of the site was served offline');
    await context.setOffline(false);

    // Closer to the desktop's third customer than to any other.
    for (const file of ['final-online.png', 'final-offline.png']) {
      const differences = [];
      for (const customer of env.finals) {
        differences.push(await meanDifference(env.blank, path.join(shots, file), customer));
      }
      figure(`store ${file}: differences to customers 1-4: ${differences.map((d) => d.toFixed(1)).join(', ')}`);
      const best = differences.indexOf(Math.min(...differences));
      check(best === 2, `${file} shows customer ${best + 1}, not the stored third`);
      check(differences[2] < SHOT_TOLERANCE, `${file} is far from the desktop's picture`);
    }
    await context.close();
  }],

  ['a stored customer past the last shows the first one, never an empty mirror', async (env) => {
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const seen = watch(page);
    await page.goto(env.server.url + '?scene=Play17&set=final=4&trace');
    await seen.scene('Play17');
    await page.waitForTimeout(1500);
    const file = path.join(out, 'final-past-the-last.png');
    const box = await page.locator('#canvas').boundingBox();
    await page.screenshot({ path: file, clip: play.designClip(box) });
    const differences = [];
    for (const customer of env.finals) differences.push(await meanDifference(env.blank, file, customer));
    figure(`final=4: differences to customers 1-4: ${differences.map((d) => d.toFixed(1)).join(', ')}`);
    const best = differences.indexOf(Math.min(...differences));
    check(best === 0 && differences[0] < SHOT_TOLERANCE, `final=4 shows customer ${best + 1}, not the first`);
    const logs = seen.records.filter((r) => r.type === 'log').map((r) => r.text);
    check(logs.some((t) => t.includes('"final" is 4, no customer')), 'final=4 was not said');
    check(!logs.some((t) => t.startsWith('cannot load')), `a picture is missing: ${logs.join(' | ')}`);
    await context.close();
  }],

  ['on a slow network the bar shows how much has come, then the game takes over', async (env) => {
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    // About 3 s for the data.
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 20, downloadThroughput: 2.5e6, uploadThroughput: 1e6 });
    const seen = watch(page);
    await page.goto(env.server.url + '?trace', { waitUntil: 'commit' });
    const percents = new Set();
    while (!seen.records.some((r) => r.type === 'scene')) {
      percents.add(await page.locator('#loading-percent').innerText());
      await play.sleep(100);
    }
    const between = [...percents].map((p) => parseInt(p, 10)).filter((p) => p > 0 && p < 100);
    check(between.length >= 2, `the bar showed only ${[...percents].join(', ')}`);
    await page.locator('#loading').waitFor({ state: 'hidden' });
    await context.close();
  }],

  ['without WebGL the game plays all the same, drawn in software', async (env) => {
    const variants = [
      ['no WebGL', () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
        };
      }],
      // WebGL that works on other canvases, yet fails on the game's after
      // leaving a context there (which takes no 2D context after it).
      ['WebGL failing on the game\'s canvas', () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          const made = getContext.call(this, kind, ...rest);
          return /webgl/.test(kind) && this.id === 'canvas' ? null : made;
        };
      }],
    ];
    for (const [what, initScript] of variants) {
      const context = await env.browser.newContext(contexts.phone);
      const page = await context.newPage();
      await page.addInitScript(initScript);
      const seen = watch(page);
      await page.goto(env.server.url + '?trace');
      await seen.scene('Home');
      await page.waitForTimeout(1500);
      check(await page.locator('#problem').isHidden(), `${what}: a message instead of the game`);
      const box = await page.locator('#canvas').boundingBox();
      const file = path.join(out, `software-home-${what.split(' ')[0]}.png`);
      await page.screenshot({ path: file, clip: play.designClip(box) });
      const difference = await meanDifference(env.blank, file, path.join(env.desktop.dir, 'home.png'));
      figure(`software drawing home, ${what}: mean difference ${difference.toFixed(1)} of 255`);
      check(difference < SHOT_TOLERANCE, `${what}: the home scene drawn in software differs by ${difference.toFixed(1)}`);
      // The canvas it draws on takes the touches too.
      await page.mouse.click(...Object.values(play.toPage(box, 465, 248)));
      await seen.scene('Selection1', 5000);
      check(seen.errors.length === 0, `${what}: page errors: ${seen.errors.join(' | ')}`);
      await context.close();
    }
  }],

  ['the page says clearly when the game cannot start, with a button to try again', async (env) => {
    const failures = [
      ['no WebAssembly', () => { delete window.WebAssembly; }, null, /too old/],
      ['no way to draw', () => { HTMLCanvasElement.prototype.getContext = () => null; }, null, /cannot draw/],
      ['the data does not download', null, '**/barbershop-first.*.data', /did not load/],
      ['the program does not download', null, '**/barbershop.js', /did not load/],
    ];
    for (const [what, initScript, blocked, title] of failures) {
      const context = await env.browser.newContext(contexts.phone);
      const page = await context.newPage();
      if (initScript) await page.addInitScript(initScript);
      if (blocked) await page.route(blocked, (route) => route.abort());
      await page.goto(env.server.url);
      const problem = page.locator('#problem');
      await problem.waitFor({ state: 'visible', timeout: LOAD_TIMEOUT }).catch((error) => {
        throw new Error(`${what}: no message (${error.message.split('\n')[0]})`);
      });
      await page.screenshot({ path: path.join(out, `problem-${what.replace(/ /g, '-')}.png`), scale: 'css' });
      const text = await problem.innerText();
      check(title.test(text), `${what}: the message reads "${text}"`);
      check(await page.locator('#loading').isHidden(), `${what}: the progress bar stays`);
      if (blocked) await page.unroute(blocked);
      await Promise.all([page.waitForEvent('load'), page.locator('#problem-reload').click()]);
      await context.close();
    }

    // The game fails while it runs: whatever the error, it says so, stops,
    // and starts afresh on the button.
    const faults = [
      ['a fault of the program', () => setTimeout(() => { throw new WebAssembly.RuntimeError('unreachable'); })],
      ['an error thrown inside a frame', () => {
        Module.onBarbershopScene = () => { throw new TypeError("can't access property \"createImageData\", SDL2.ctx is null"); };
      }],
      ['a promise nobody waits for', () => { Promise.reject(new Error('lost')); }],
    ];
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const seen = watch(page);
    const logged = [];
    page.on('console', (m) => { if (m.type() === 'error') logged.push(m.text()); });
    await page.goto(env.server.url + '?trace');
    for (const [what, fault] of faults) {
      await seen.scene('Home');
      await page.waitForTimeout(1000);  // the fade in takes no touches
      await page.evaluate(fault);
      // A scene change runs the frame that throws.
      const box = await page.locator('#canvas').boundingBox();
      await page.mouse.click(...Object.values(play.toPage(box, 465, 248)));
      await page.locator('#problem').waitFor({ state: 'visible', timeout: 5000 }).catch(() => {
        throw new Error(`${what}: no message`);
      });
      check(/stopped/.test(await page.locator('#problem').innerText()), `${what}: the message reads otherwise`);
      check(logged.some((text) => /barbershop \[page\] crash/.test(text)), `${what}: nothing on the console`);
      await page.screenshot({ path: path.join(out, `problem-${what.replace(/ /g, '-')}.png`), scale: 'css' });
      logged.length = 0;
      seen.records.length = 0;
      await Promise.all([page.waitForEvent('load'), page.locator('#problem-reload').click()]);
      await seen.scene('SplashScene');
    }
    await context.close();
  }],

  ['on a phone the page answers no gesture of its own and is installable', async (env) => {
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    await page.goto(env.server.url);
    const page_ = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const style = getComputedStyle(canvas);
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      canvas.dispatchEvent(menu);
      const box = canvas.getBoundingClientRect();
      return {
        viewport: document.querySelector('meta[name=viewport]').content,
        touchAction: style.touchAction,
        userSelect: style.userSelect,
        overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
        menuPrevented: menu.defaultPrevented,
        fills: box.width === innerWidth && box.height === innerHeight,
        title: document.title,
        theme: document.querySelector('meta[name=theme-color]').content,
      };
    });
    check(/user-scalable=no/.test(page_.viewport) && /maximum-scale=1/.test(page_.viewport), `viewport: ${page_.viewport}`);
    check(page_.touchAction === 'none', `touch-action: ${page_.touchAction}`);
    check(page_.userSelect === 'none', `user-select: ${page_.userSelect}`);
    check(page_.overscroll === 'none', `overscroll-behavior: ${page_.overscroll}`);
    check(page_.menuPrevented, 'the long-press menu is not held back');
    check(page_.fills, 'the canvas does not fill the viewport');
    check(page_.title === 'Barbershop', `title: ${page_.title}`);

    const manifest = await (await page.request.get(env.server.url + 'manifest.webmanifest')).json();
    check(manifest.name === 'Barbershop' && manifest.short_name, 'manifest names');
    check(['fullscreen', 'standalone'].includes(manifest.display) && manifest.orientation === 'portrait',
      'manifest display and orientation');
    check(manifest.background_color, 'manifest background colour');
    // A stable name for the installed app, whatever its start page becomes.
    check(new URL(manifest.id, env.server.url).href === env.server.url, `manifest id ${manifest.id}`);
    for (const [size, purpose] of [[192, 'any'], [512, 'any'], [192, 'maskable'], [512, 'maskable']]) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === purpose);
      check(icon, `no ${size} ${purpose} icon in the manifest`);
      const real = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return [image.naturalWidth, image.naturalHeight];
      }, icon.src);
      check(real[0] === size && real[1] === size, `icon ${icon.src} is ${real.join('x')}`);
      // A maskable icon fills its square: the launcher cuts it to its shape.
      if (purpose === 'maskable') {
        const corner = await page.evaluate(async (src) => {
          const image = new Image();
          image.src = src;
          await image.decode();
          const canvas = document.createElement('canvas');
          canvas.width = image.naturalWidth;
          canvas.height = image.naturalHeight;
          const g = canvas.getContext('2d');
          g.drawImage(image, 0, 0);
          return g.getImageData(0, 0, 1, 1).data[3];
        }, icon.src);
        check(corner === 255, `the maskable icon ${icon.src} is see-through in its corner`);
      }
    }
    // Every file of the site is kept for offline play.
    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    for (const file of fs.readdirSync(site).filter((f) => f !== 'sw.js' && !f.startsWith('.') && !/\.(br|gz)$/.test(f))) {
      check(worker.includes(`"./${file}"`), `sw.js does not keep ${file}`);
    }
    await context.close();
  }],
];
// ./web.sh's own server: the precompressed copies to a browser that takes
// them, as a site owner's host should send them (see the README).
cases.push(['./web.sh sends a file\'s precompressed copy to a browser that takes it', async (env) => {
  const served = await serveLikeWebSh(site);
  try {
    const wasm = path.join(site, 'barbershop.wasm');
    const table = [
      ['br, gzip', 'br', wasm + '.br'],
      ['gzip, deflate', 'gzip', wasm + '.gz'],
      ['identity', undefined, wasm],
    ];
    for (const [accept, encoding, file] of table) {
      const answer = await served.get('/barbershop.wasm', { 'Accept-Encoding': accept });
      check(answer.status === 200 && answer.headers['content-encoding'] === encoding,
        `${accept}: ${answer.status} ${answer.headers['content-encoding']}`);
      check(answer.headers['content-type'] === 'application/wasm', `${accept}: ${answer.headers['content-type']}`);
      check(answer.headers.vary === 'Accept-Encoding', `${accept}: vary ${answer.headers.vary}`);
      check(answer.body.equals(fs.readFileSync(file)), `${accept}: not the bytes of ${path.basename(file)}`);
    }
    const picture = await served.get('/Splash.jpg', { 'Accept-Encoding': 'br, gzip' });
    check(picture.headers['content-encoding'] === undefined && picture.headers.vary === undefined,
      'a picture without copies goes as it is');
    const again = await served.get('/barbershop.wasm', { 'Accept-Encoding': 'br',
      'If-Modified-Since': (await served.get('/barbershop.wasm', {})).headers['last-modified'] });
    check(again.status === 304, `a revalidation gets ${again.status}`);
    // And the game plays from it.
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const seen = watch(page);
    await page.goto(served.url + '?trace');
    await seen.scene('Home');
    await context.close();
  } finally {
    served.close();
  }
}]);

// The first visit on a phone network, as a benchmark (its figures are printed).
cases.push(...require('./first_visit').cases);
// Every frame on time on a phone, a tablet and a desktop (printed too).
cases.push(...require('./frames').cases);

// The cases kept in their own files, one file a subject.
for (const file of fs.readdirSync(path.join(__dirname, 'cases')).sort()) {
  cases.push(...require(path.join(__dirname, 'cases', file)).cases);
}

// --- Running ----------------------------------------------------------------------

async function main() {
  const only = process.argv[2] ? new RegExp(process.argv[2]) : null;
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const size = wireSize(site);
  figure(`site on the wire ${(size.total / 1e6).toFixed(2)} MB with its precompressed copies ` +
    `(${(size.raw / 1e6).toFixed(2)} MB as files; goal < 8 MB)`);

  const desktop = runDesktop('play', play.playThrough);
  const finals = [0, 1, 2, 3].map((value) => {
    const run = runDesktop(`final${value + 1}`, [['wait', 1.5], ['shot', 'final']],
      ['--scene', 'Play17', '--set', `final=${value}`]);
    return path.join(run.dir, 'final.png');
  });

  const server = await serve(site, { '/before.html': path.join(fixtures, 'before.html') });
  const browser = await launch();
  const blank = await browser.newPage();
  // The engines of lib/engines.js, each started when a case first asks.
  const engines = new Map();
  const engine = (name) => {
    if (!engines.has(name)) engines.set(name, startEngine(name));
    return engines.get(name);
  };
  const env = { server, browser, blank, desktop, finals, engine };
  let passed = 0;
  let failed = 0;
  for (const [name, run] of cases) {
    if (only && !only.test(name)) continue;
    const started = Date.now();
    try {
      await run(env);
      passed += 1;
      console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${name}\n  ${error.stack || error}`);
    }
  }
  for (const started of engines.values()) await started.then((e) => e.close(), () => {});
  await stopScreen();
  await browser.close();
  await server.close();
  console.log(`screenshots and traces: ${out}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((error) => {
  console.log(`FAIL setting up: ${error.stack || error}`);
  console.log('0 passed, 1 failed');
  process.exitCode = 1;
});
