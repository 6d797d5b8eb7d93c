// The README's phone picture: the page in Chromium at a phone's size, a saved game in progress with
// a piece held over the row it is about to clear.
//
//   node web/screenshot.mjs OUT.png
import path from 'node:path';

import {
  Finger,
  frames,
  launchBrowser,
  newPhoneContext,
  openPage,
  requireBundle,
  savedPrefs,
  seedStorage,
  serveBundle,
  waitForGame,
  waitForInput,
  waitForState,
} from './test/browser.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: node web/screenshot.mjs OUT.png');
  process.exit(2);
}

// Row 0 lacks three squares; the pink bar goes over them (the same game as the desktop's "line" picture).
const board = '5555500000000000440000004400000000000003000000030000000300000000';
const tray = '3,0,0,1,0,2,0,3,1,7|2,0,0,0,1,1,2,4|4,0,0,1,0,0,1,1,1,2,2,3|';

requireBundle();
const served = await serveBundle();
const browser = await launchBrowser();
try {
  const context = await newPhoneContext(browser);
  await seedStorage(context, {
    'octoblock/prefs': savedPrefs({ ints: { 'score-': 120 }, strings: { 'save-board1-': board, 'save-block1-': tray } }),
  });
  const { page, faults, log } = await openPage(context);
  await page.goto(`${served.url}?seed=7`);
  await waitForGame(page);
  await waitForState(page, (state) => state.board === board && state.tray === tray, { what: 'the saved game' });
  await waitForInput(page);
  // The banner and the board's entrance settle first.
  await page.waitForTimeout(1500);
  const finger = await Finger.on(page);
  await finger.down(await page.evaluate(() => window.octoblock.slotToPage(0)));
  await frames(page, 3);
  for (let settle = 0; settle < 12; ++settle) {
    await finger.moveTo(await page.evaluate(() => window.octoblock.dragTarget(5, 0)), 2);
    await frames(page, 3);
  }
  await frames(page, 20);
  await page.screenshot({ path: out, type: 'png' });
  await finger.up();
  if (faults.length > 0) {
    console.error(`screenshots: the page reported faults:\n${faults.join('\n')}\n${log.slice(-20).join('\n')}`);
    process.exitCode = 1;
  }
  console.log(`screenshots: ${path.relative(process.cwd(), path.resolve(out))}`);
} finally {
  await browser.close();
  await served.close();
}
