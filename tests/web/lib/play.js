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

// A finger going to and fro over a box (left, bottom, right, top, step x,
// step y), row by row from the bottom, `passes` times.
function scrub([left, bottom, right, top, sx, sy], passes) {
  const points = [];
  let forward = true;
  for (let pass = 0; pass < passes; ++pass) {
    for (let y = bottom; y <= top; y += sy) {
      const row = [];
      for (let x = left; x <= right; x += sx) row.push([x, y]);
      points.push(...(forward ? row : row.reverse()));
      forward = !forward;
    }
  }
  return points;
}

function line([x1, y1], [x2, y2], moves) {
  const points = [];
  for (let i = 1; i <= moves; ++i) points.push([x1 + ((x2 - x1) * i) / moves, y1 + ((y2 - y1) * i) / moves]);
  return points;
}

// One customer (the second) from the splash to the final picture: each tool
// taken from its home and worked over boxes that hold his regions, with
// more moves than each stage needs; a stroke's moves lie far enough apart
// that no two fall on one CSS pixel at any size the tests use.
const TOOLS = {
  shampoo: [120, 148], shower: [320, 310], towel: [520, 128], dryer: [70, 120], comb: [420, 128],
  trimmer: [120, 150], cream: [320, 148], razor: [520, 148],
};
const BOXES = {
  head: [250, 330, 440, 540, 15, 20],
  rinse: [240, 300, 520, 540, 20, 24],
  face: [230, 260, 540, 500, 15, 20],
  hair: [300, 250, 620, 430, 15, 16],
  beard: [225, 245, 540, 500, 16, 20],
};
const NEXT = [547, 958];
// A move every two frames: however the page's frames and the driver's
// timing drift apart, no two moves fall in one frame (where a window keeps
// only the last), and the desktop's replay moves at the same pace.
const PACE = 2;
const stroke = (start, points) => ['stroke', [TOOLS[start] || start, ...points], PACE];
const sceneDone = (name) => [['wait', 1.5], ['shot', `${name}-done`], ['tap', ...NEXT], ['wait', 2.2]];
const wholeCustomer = [
  ['wait', 0.5], ['shot', 'splash'], ['wait', 2.0], ['shot', 'home'],
  ['tap', 465, 248], ['wait', 1.2], ['shot', 'selection'],
  ['tap', 450, 808], ['wait', 5.5], ['shot', 'wash'],
  stroke('shampoo', line(TOOLS.shampoo, [470, 433], 30)), ['wait', 8],
  stroke([330, 420], scrub(BOXES.head, 1)), ['wait', 0.6],
  stroke('shower', scrub(BOXES.rinse, 1)), ['wait', 1.5],
  stroke('towel', scrub(BOXES.face, 1)),
  ...sceneDone('wash'),
  ['wait', 2.5], ['shot', 'dry'],
  stroke('dryer', scrub(BOXES.hair, 1)), ['wait', 1.5],
  stroke('comb', scrub(BOXES.head, 1)),
  ...sceneDone('dry'),
  ['wait', 2.5], ['shot', 'shave'],
  stroke('trimmer', scrub(BOXES.beard, 2)), ['wait', 1.5],
  stroke('cream', scrub(BOXES.beard, 2)), ['wait', 1.5],
  stroke('razor', scrub(BOXES.beard, 2)),
  ...sceneDone('shave'),
  ['wait', 2.5], ['shot', 'style'],
  ['tap', 520, 138], ['wait', 1.2], ['tap', 520, 138], ['wait', 1.2],
  ['tap', 320, 150], ['wait', 0.6], ['shot', 'applied'],
  ...sceneDone('style'),
  ['wait', 1.5], ['shot', 'final'],
];

// The steps as a replay script; shots are written as NAME.png in the folder
// the program runs in.
function toScript(steps) {
  return steps.map(([op, ...args]) => {
    switch (op) {
      case 'wait': return `wait ${args[0]}`;
      case 'tap': return `tap ${args[0]} ${args[1]}`;
      case 'drag': return `drag ${args.join(' ')}`;
      case 'stroke': {
        const [[x, y], ...path] = args[0];
        const pace = args[1] || 1;
        const last = path[path.length - 1];
        return [`down ${x} ${y}`, ...path.map(([px, py]) => `frames ${pace}\nmove ${px} ${py}`),
          `frames ${pace}\nup ${last[0]} ${last[1]}`].join('\n');
      }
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
  if (op === 'stroke') return args[0].length * (args[1] || 1) * FRAME;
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

function toDesign(box, px, py) {
  const scale = Math.min(box.width / DESIGN.width, box.height / DESIGN.height);
  const left = box.x + (box.width - DESIGN.width * scale) / 2;
  const top = box.y + (box.height - DESIGN.height * scale) / 2;
  const round = (v) => Math.round(v * 1000) / 1000;
  return [round((px - left) / scale), round(DESIGN.height - (py - top) / scale)];
}

// The steps with every point moved onto the whole CSS pixel it lands on in
// `box` (the pixels pointer events arrive in), so the desktop's replay
// touches where the browser's events do. Engines drop a move to the pixel
// the last one was at, so a stroke that sends two on one pixel is refused.
function onPixels(steps, box) {
  const snap = ([x, y]) => {
    const p = toPage(box, x, y);
    return { pixel: [Math.round(p.x), Math.round(p.y)], point: toDesign(box, Math.round(p.x), Math.round(p.y)) };
  };
  return steps.map(([op, ...args]) => {
    if (op === 'tap' || op === 'down' || op === 'up') return [op, ...snap(args).point, ...args.slice(2)];
    if (op !== 'stroke') return [op, ...args];
    const points = args[0].map(snap);
    points.forEach((p, i) => {
      if (i > 0 && p.pixel.join() === points[i - 1].pixel.join()) {
        throw new Error(`a stroke moves twice to the pixel ${p.pixel} at this size: its moves lie too close`);
      }
    });
    return [op, points.map((p) => p.point), ...args.slice(1)];
  });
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

// Runs in the page before the game (or, where an engine has no way to run
// a script first, right after the page loaded and before the game's first
// frame): keeps the game's clock as the page sees it. Every trace record
// carries its game time; after it the game advances once per animation
// frame by the frame's length, at most 0.1 s (a long frame is cut short so
// nothing jumps). So the game time now is the last record's plus those
// frame lengths since. The frame lengths are kept too, the time the game's
// own work took in each (around each run of its main loop) and what it
// spent decoding pictures (the game says, Module.onBarbershopFrame); the
// test's screenshots hold the page up, so `paused` leaves their frames out
// of that. For the engines whose console a test cannot read it also keeps
// the trace records, every console message with its level and the errors
// nobody caught (window.__barbershopProbe).
function clockScript() {
  if (window.__barbershopClock) return;
  const clock = { t: null, since: 0, frames: [], work: [], decode: [], workStart: 0, last: 0, paused: false, count: 0 };
  const probe = { records: [], messages: [], errors: [], late: false };
  window.__barbershopClock = clock;
  window.__barbershopProbe = probe;
  // Injected late, it says so: the records before it are not there.
  probe.late = !!(window.performance && performance.getEntriesByName &&
    performance.getEntriesByName('barbershop-first-frame').length > 0);
  for (const level of ['log', 'info', 'warn', 'error']) {
    const original = console[level].bind(console);
    console[level] = (...args) => {
      const text = args.map(String).join(' ');
      if (level === 'log' && text.startsWith('{"t":')) {
        clock.t = Number(/^\{"t":([0-9.]+)/.exec(text)[1]);
        clock.since = 0;
        try { probe.records.push(JSON.parse(text)); } catch (e) { /* not a record */ }
      } else {
        probe.messages.push({ level, text });
      }
      original(...args);
    };
  }
  const timeWork = (module) => {
    if (!module) return;
    module.preMainLoop = () => { clock.workStart = performance.now(); };
    module.postMainLoop = () => {
      if (!clock.paused) clock.work.push(performance.now() - clock.workStart);
    };
    // The game says what each frame spent decoding pictures.
    module.onBarbershopFrame = (decodeMs) => {
      if (!clock.paused) clock.decode.push(decodeMs);
    };
  };
  if (window.Module) {
    timeWork(window.Module);
  } else {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get() { return module; },
      set(value) {
        module = value;
        timeWork(value);
      },
    });
  }
  addEventListener('error', (e) => probe.errors.push(String(e.message || e.error)));
  addEventListener('unhandledrejection', (e) => probe.errors.push(String(e.reason)));
  const tick = (now) => {
    clock.count += 1;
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
  // The page's frames so far, and a wait until `count` of them: moves sent
  // on the game time alone could bunch up into one frame when the estimate
  // jumps ahead at a record, and a window keeps only a frame's last move.
  frameCount() {
    return this.page.evaluate(() => window.__barbershopClock.count);
  }
  async frameReached(count) {
    for (let now = await this.frameCount(); now < count; now = await this.frameCount()) await sleep(4);
    return this.frameCount();
  }
  // Game time goes on during a screenshot, but its slow frames are the
  // screenshot's, not the game's.
  pause(paused) {
    return this.page.evaluate((p) => { window.__barbershopClock.paused = p; }, paused);
  }
  // The frame lengths (ms) since the last reset: count, median, 95th
  // percentile and the longest; `work` the same of the game's own work,
  // `decode` of its decoding.
  async frames() {
    const spread = (list) => {
      const ms = list.slice().sort((a, b) => a - b);
      const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))] || 0;
      return { count: ms.length, median: at(0.5), p95: at(0.95), longest: ms[ms.length - 1] || 0 };
    };
    const clock = await this.page.evaluate(() => window.__barbershopClock);
    return {
      ...spread(clock.frames), work: spread(clock.work), decode: spread(clock.decode),
      lengths: clock.frames, decodeLengths: clock.decode,
    };
  }
  resetFrames() {
    return this.page.evaluate(() => {
      window.__barbershopClock.frames = [];
      window.__barbershopClock.work = [];
      window.__barbershopClock.decode = [];
    });
  }
}

// Plays `steps` in `page` (already loaded with ?trace and reporting records
// to `clock`). `hand` is a Touch or a Mouse; `back` presses the back key the
// way this context has it; `shot(name)` takes a screenshot.
// A gesture that ends late (the browser is slow to take events) moves the
// rest along: the waits after it count from its real end, as in the script.
async function playInBrowser(page, steps, { hand, back, shot, clock, box: given }) {
  const box = given || await page.locator('#canvas').boundingBox();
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
      let frame = await clock.frameCount();
      for (let i = 1; i <= moves; ++i) {
        await clock.reach(t + i * FRAME);
        frame = await clock.frameReached(frame + 1);
        await hand.move(toPage(box, x1 + ((x2 - x1) * i) / moves, y1 + ((y2 - y1) * i) / moves));
      }
      await clock.reach(t + (moves + 1) * FRAME);
      await hand.up(toPage(box, x2, y2));
    } else if (op === 'stroke') {
      const [start, ...path] = args[0].map(([x, y]) => toPage(box, x, y));
      const pace = args[1] || 1;
      if (hand.stroke) {
        // An engine that plays the moves itself, `pace` frames apart.
        await hand.stroke(start, path, pace * FRAME * 1000);
      } else {
        await hand.down(start);
        let frame = await clock.frameCount();
        for (let i = 0; i < path.length; ++i) {
          await clock.reach(t + (i + 1) * pace * FRAME);
          frame = await clock.frameReached(frame + pace);
          await hand.move(path[i]);
        }
        await clock.reach(t + (path.length + 1) * pace * FRAME);
        await hand.up(path[path.length - 1]);
      }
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
    // Keys in one order: some engines hand objects back with theirs sorted.
    .map(({ t, ...rest }) => JSON.stringify(rest, Object.keys(rest).sort()));
}

module.exports = { playThrough, wholeCustomer, clockScript, toScript, toPage, toDesign, onPixels, designClip, playInBrowser, comparable, Touch, Mouse, GameClock, sleep, DESIGN };
