// What the page says and to whom: every URL parameter checked on its own
// and a bad one reported as a warning, the game's log lines and host
// messages at the console's info level, and without JavaScript its message
// alone.
'use strict';
const path = require('path');
const { contexts } = require('../lib/browser');
const { check, watch, out } = require('../lib/harness');

const cases = [
  ['each URL parameter counts on its own: a NUL in one leaves out that one only, with a warning; logs are info', async (env) => {
    const context = await env.browser.newContext(contexts.phone);
    const page = await context.newPage();
    const seen = watch(page);
    const messages = [];
    page.on('console', (m) => messages.push({ level: m.type(), text: m.text() }));
    await page.goto(env.server.url + '?set=id=3&scene=Play17%00&set=final=2&trace');
    await seen.scene('Home');
    const stored = seen.records.filter((r) => r.type === 'store').map((r) => `${r.key}=${r.value}`);
    check(stored.join(' ') === 'id=3 final=2', `the store got ${stored.join(' ') || 'nothing'}`);
    check(seen.records.find((r) => r.type === 'scene').name === 'SplashScene', 'the bad scene was taken');
    const report = messages.find((m) => /ignoring the URL parameter/.test(m.text));
    check(report && report.level === 'warning' &&
      report.text.includes("'scene=Play17\\x00': --scene: there is no scene 'Play17\\x00'"),
    `the bad parameter was reported as ${JSON.stringify(report)}`);
    const game = messages.filter((m) => /^barbershop \[(log|host)\] /.test(m.text));
    check(game.length > 0 && game.every((m) => m.level === 'info'),
      `log lines and host messages came as ${[...new Set(game.map((m) => m.level))].join(', ') || 'nothing'}`);
    await context.close();
  }],

  ['without JavaScript the page shows its message alone', async (env) => {
    const context = await env.browser.newContext({ ...contexts.phone, javaScriptEnabled: false });
    const page = await context.newPage();
    await page.goto(env.server.url);
    await page.screenshot({ path: path.join(out, 'no-javascript.png') });
    const message = page.locator('noscript p');
    check(await message.isVisible() && /needs JavaScript/.test(await message.innerText()), 'no message');
    for (const other of ['#loading', '#loading-percent', '#problem', '#again']) {
      check(!(await page.locator(other).isVisible()), `${other} shows beside the message`);
    }
    await context.close();
  }],
];

module.exports = { cases };
