// A private virtual screen (Xvfb) for the engines that play in a window:
// one for the whole run, on a display number the X server picks itself, so
// runs side by side never meet.
'use strict';
const { spawn } = require('child_process');

let screen = null;

function startScreen() {
  return new Promise((resolve, reject) => {
    // -displayfd: the server writes the number it took to that descriptor.
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let number = '';
    let errors = '';
    server.stderr.on('data', (chunk) => { errors += chunk; });
    server.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (number.includes('\n')) {
        resolve({ display: `:${number.trim()}`, stop: () => server.kill() });
      }
    });
    server.on('error', (error) => reject(new Error(`Xvfb could not start: ${error.message}`)));
    server.on('exit', (code) => {
      if (!number.includes('\n')) reject(new Error(`Xvfb ended (${code}): ${errors.trim()}`));
    });
  });
}

// The run's virtual screen, started at the first call.
function virtualScreen() {
  if (!screen) screen = startScreen();
  return screen;
}

async function stopScreen() {
  if (!screen) return;
  const started = await screen.catch(() => null);
  screen = null;
  if (started) started.stop();
}

module.exports = { virtualScreen, stopScreen };
