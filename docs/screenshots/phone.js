// Takes docs/screenshots/phone.png: the game in a phone-sized browser (390 x
// 844 CSS pixels, held upright), a customer's hair foamed in his wash scene.
// Run by phone.sh, which builds the site and the test tools first.
'use strict';
const path = require('path');
const tests = path.join(__dirname, '..', '..', 'tests', 'web');
const { serve } = require(path.join(tests, 'lib', 'server'));
const { launch, contexts } = require(path.join(tests, 'lib', 'browser'));
const play = require(path.join(tests, 'lib', 'play'));

const steps = [
  ['wait', 2.5],
  ['tap', 465, 248],
  ['wait', 1.2],
  ['tap', 450, 808],
  ['wait', 4.2],
  ['drag', 120, 148, 465, 433, 30],
  ['wait', 7],
  ['drag', 330, 420, 410, 470, 60],
  ['wait', 0.5],
  ['shot', 'phone'],
];

(async () => {
  const server = await serve(path.resolve(process.argv[2]));
  const browser = await launch();
  try {
    const context = await browser.newContext(contexts.phone);
    const page = await context.newPage();
    await page.addInitScript(play.clockScript);
    const clock = new play.GameClock(page);
    await page.goto(server.url + '?trace');
    await page.waitForFunction(() => performance.getEntriesByName('barbershop-first-frame').length > 0,
      null, { timeout: 60000 });
    await play.playInBrowser(page, steps, {
      hand: new play.Touch(await context.newCDPSession(page)),
      back: () => page.goBack(),
      clock,
      // The whole phone screen, black bars too, at one pixel per CSS pixel.
      shot: (name) => page.screenshot({ path: path.join(__dirname, `${name}.png`), scale: 'css' }),
    });
    console.log('docs/screenshots/phone.png');
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
