// One play-through written once as design-point gestures, then played two
// ways: as a replay script for the desktop program (headless, fixed clock) and
// with real touch or mouse events in the browser, each gesture at the same
// game time as in the script.
'use strict';

const FRAME = 1 / 60;
const DESIGN = { width: 640, height: 1096 };

// Splash -> Home -> the selection -> the second customer (so the store holds
// something other than its default) -> his wash scene: the bottle brought to
// the head, its drops, one rubbing stroke, then the back key to Home.
const playThrough = [
  ['wait', 0.5],
  ['shot', 'splash'],
  ['wait', 2.0],
  ['shot', 'home'],
  ['tap', 465, 248],
  ['wait', 1.2],
  ['shot', 'selection'],
  ['tap', 450, 808],
  ['wait', 4.2],
  ['shot', 'wash'],
  ['drag', 120, 148, 465, 433, 30],
  ['wait', 7],
  // A second finger resting on the screen (the other hand) leaves the
  // stroke as it is; the mouse has no second finger.
  ['down', 60, 1000, 1],
  ['drag', 330, 420, 410, 470, 60],
  ['up', 60, 1000, 1],
  ['wait', 1],
  ['shot', 'rubbed'],
  ['back'],
  ['wait', 1.5],
  ['shot', 'home-again'],
];

// The steps as a replay script; shots are written as NAME.png in the folder
// the program runs in.
function toScript(steps) {
  return steps.map(([op, ...args]) => {
    switch (op) {
      case 'wait': return `wait ${args[0]}`;
      case 'tap': return `tap ${args[0]} ${args[1]}`;
      case 'drag': return `drag ${args.join(' ')}`;
      case 'down': return `down ${args.join(' ')}`;
      case 'up': return `up ${args.join(' ')}`;
      case 'back': return 'key back';
      case 'shot': return `shot ${args[0]}.png`;
      default: throw new Error(`unknown step ${op}`);
    }
  }).join('\n') + '\n';
}

// Game time each step takes in the script (a whole number of frames).
function duration([op, ...args]) {
  if (op === 'wait') return Math.round(args[0] * 60) * FRAME;
  if (op === 'tap') return FRAME;
  if (op === 'drag') return (args[4] + 1) * FRAME;
  return 0;
}

// Design point (origin bottom left, y up, the whole area shown and centred)
// to CSS pixels of the page, from the canvas's box.
function toPage(box, x, y) {
  const scale = Math.min(box.width / DESIGN.width, box.height / DESIGN.height);
  const left = box.x + (box.width - DESIGN.width * scale) / 2;
  const top = box.y + (box.height - DESIGN.height * scale) / 2;
  return { x: left + x * scale, y: top + (DESIGN.height - y) * scale };
}

// The part of the page the design area covers, for screenshots.
function designClip(box) {
  const a = toPage(box, 0, DESIGN.height);
  const b = toPage(box, DESIGN.width, 0);
  return { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
}

const sleep = (ms) => new Promise((done) => setTimeout(done, Math.max(0, ms)));

// Fingers through the DevTools protocol, so each event goes out when asked.
// Every event lists the fingers still down; one that is gone from the list
// has lifted.
class Touch {
  constructor(cdp) {
    this.cdp = cdp;
    this.fingers = new Map();
  }
  send(type) {
    const touchPoints = [...this.fingers].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 2, radiusY: 2, force: 1 }));
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  down(p, finger = 0) { this.fingers.set(finger, p); return this.send('touchStart'); }
  move(p, finger = 0) { this.fingers.set(finger, p); return this.send('touchMove'); }
  up(p, finger = 0) {
    this.fingers.delete(finger);
    return this.send(this.fingers.size ? 'touchMove' : 'touchEnd');
  }
}

// The mouse is finger 0 and has no other.
class Mouse {
  constructor(page) { this.mouse = page.mouse; }
  async down(p, finger = 0) {
    if (finger !== 0) return;
    await this.mouse.move(p.x, p.y);
    await this.mouse.down();
  }
  move(p, finger = 0) { return finger === 0 ? this.mouse.move(p.x, p.y) : undefined; }
  up(p, finger = 0) { return finger === 0 ? this.mouse.up() : undefined; }
}

// Runs in the page before the game: keeps the game's clock as the page sees
// it. Every trace record carries its game time; after it the game advances
// once per animation frame by the frame's length, at most 0.1 s (a long frame
// is cut short so nothing jumps). So the game time now is the last record's
// plus those frame lengths since. The frame lengths are kept too, and the
// time the game's own work took in each (around each run of its main loop);
// the test's screenshots hold the page up, so `paused` leaves their frames
// out of that.
function clockScript() {
  const clock = { t: null, since: 0, frames: [], work: [], workStart: 0, last: 0, paused: false };
  window.__barbershopClock = clock;
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get() { return module; },
    set(value) {
      module = value;
      if (!value) return;
      value.preMainLoop = () => { clock.workStart = performance.now(); };
      value.postMainLoop = () => {
        if (!clock.paused) clock.work.push(performance.now() - clock.workStart);
      };
    },
  });
  const log = console.log.bind(console);
  console.log = (...args) => {
    const text = String(args[0]);
    if (text.startsWith('{"t":')) {
      const t = Number(/^\{"t":([0-9.]+)/.exec(text)[1]);
      clock.t = t;
      clock.since = 0;
    }
    log(...args);
  };
  const tick = (now) => {
    if (clock.last) {
      const ms = now - clock.last;
      clock.since += Math.min(ms / 1000, 0.1);
      if (!clock.paused) clock.frames.push(ms);
    }
    clock.last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

class GameClock {
  constructor(page) { this.page = page; }
  now() {
    return this.page.evaluate(() => {
      const c = window.__barbershopClock;
      return c.t === null ? -Infinity : c.t + c.since;
    });
  }
  async reach(t) {
    for (let now = await this.now(); now < t; now = await this.now()) {
      await sleep(Math.min(15, (t - now) * 1000));
    }
  }
  // Game time goes on during a screenshot, but its slow frames are the
  // screenshot's, not the game's.
  pause(paused) {
    return this.page.evaluate((p) => { window.__barbershopClock.paused = p; }, paused);
  }
  // The frame lengths (ms) since the last reset: count, median, 95th
  // percentile and the longest; `work` the same of the game's own work.
  async frames() {
    const spread = (list) => {
      const ms = list.slice().sort((a, b) => a - b);
      const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))] || 0;
      return { count: ms.length, median: at(0.5), p95: at(0.95), longest: ms[ms.length - 1] || 0 };
    };
    const clock = await this.page.evaluate(() => window.__barbershopClock);
    return { ...spread(clock.frames), work: spread(clock.work) };
  }
  resetFrames() {
    return this.page.evaluate(() => {
      window.__barbershopClock.frames = [];
      window.__barbershopClock.work = [];
    });
  }
}

// Plays `steps` in `page` (already loaded with ?trace and reporting records
// to `clock`). `hand` is a Touch or a Mouse; `back` presses the back key the
// way this context has it; `shot(name)` takes a screenshot.
// A gesture that ends late (the browser is slow to take events) moves the
// rest along: the waits after it count from its real end, as in the script.
async function playInBrowser(page, steps, { hand, back, shot, clock }) {
  const box = await page.locator('#canvas').boundingBox();
  let t = 0;
  for (const step of steps) {
    const [op, ...args] = step;
    await clock.reach(t);
    t = Math.max(t, await clock.now());
    if (op === 'tap') {
      const p = toPage(box, args[0], args[1]);
      await hand.down(p);
      await clock.reach(t + FRAME);
      await hand.up(p);
    } else if (op === 'drag') {
      const [x1, y1, x2, y2, moves] = args;
      await hand.down(toPage(box, x1, y1));
      for (let i = 1; i <= moves; ++i) {
        await clock.reach(t + i * FRAME);
        await hand.move(toPage(box, x1 + ((x2 - x1) * i) / moves, y1 + ((y2 - y1) * i) / moves));
      }
      await clock.reach(t + (moves + 1) * FRAME);
      await hand.up(toPage(box, x2, y2));
    } else if (op === 'down' || op === 'up') {
      await hand[op](toPage(box, args[0], args[1]), args[2]);
    } else if (op === 'back') {
      await back();
    } else if (op === 'shot') {
      await clock.pause(true);
      await shot(args[0], designClip(box));
      await clock.pause(false);
    }
    t += duration(step);
  }
  await clock.reach(t);
}

// The records both sides must agree on, without their times.
const COMPARED = new Set(['scene', 'host', 'effect', 'music', 'store']);
function comparable(records) {
  return records
    .filter((r) => COMPARED.has(r.type))
    .map(({ t, ...rest }) => JSON.stringify(rest));
}

module.exports = { playThrough, clockScript, toScript, toPage, designClip, playInBrowser, comparable, Touch, Mouse, GameClock, sleep, DESIGN };
