// Starting the system's Chromium through playwright-core, and the contexts the
// game is played in: a phone held upright and a desktop window.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

// BARBERSHOP_CHROMIUM, else the first chromium on the PATH.
function chromiumPath() {
  if (process.env.BARBERSHOP_CHROMIUM) return process.env.BARBERSHOP_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) { /* next */ }
    }
  }
  throw new Error('no chromium found: install the chromium package or set BARBERSHOP_CHROMIUM');
}

function launch() {
  const args = [
    // Headless has no GPU: WebGL runs on the software renderer.
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--ignore-gpu-blocklist',
    // Sound may start without a gesture, so audio code runs in the tests too.
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses its sandbox to root.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

const contexts = {
  phone: {
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  },
  desktop: {
    viewport: { width: 1280, height: 800 },
    deviceScaleFactor: 1,
    isMobile: false,
    hasTouch: false,
  },
};

module.exports = { launch, contexts, chromiumPath };
