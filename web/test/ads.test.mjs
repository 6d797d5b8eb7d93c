// A full-screen ad on a phone: it covers the page when a game is lost, and its close control is the way out.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  Finger,
  frames,
  lastMoveBoard,
  lastMoveTray,
  newPhoneContext,
  openPage,
  playPiece,
  savedPrefs,
  seedStorage,
  tapControl,
  waitForGame,
  waitForInput,
  waitForState,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 180000;

const board = lastMoveBoard;
const tray = lastMoveTray;

function controlAt(page, name) {
  return page.evaluate((n) => window.octoblock.controlToPage(n), name);
}

// The colour of most of a grid of points over the page, and how many of them have it.
async function commonColour(page) {
  const picture = await page.screenshot({ type: 'png' });
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const counts = new Map();
    let points = 0;
    for (let gx = 1; gx <= 6; ++gx) {
      for (let gy = 1; gy <= 12; ++gy) {
        const pixel = context.getImageData(Math.floor((image.width * gx) / 7), Math.floor((image.height * gy) / 13), 1, 1).data;
        const key = `${pixel[0]},${pixel[1]},${pixel[2]}`;
        counts.set(key, (counts.get(key) ?? 0) + 1);
        ++points;
      }
    }
    const [colour, count] = [...counts.entries()].sort((a, b) => b[1] - a[1])[0];
    return { colour, share: count / points };
  }, picture.toString('base64'));
}

describe('interstitial ads on a phone', () => {
  const suite = usePhoneBrowser();

  test('losing a game with house ads covers the page with an ad whose close control closes it', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      await seedStorage(context, {
        'octoblock/prefs': savedPrefs({ ints: { 'score-': 120 }, strings: { 'save-board1-': board, 'save-block1-': tray } }),
      });
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?ads=house&seed=1`);
      await waitForGame(page);
      await waitForState(page, (state) => state.board === board && state.tray === tray && state.inputAttached, {
        what: 'the saved game',
      });
      // The ad must have arrived before the game ends, or there is nothing to show.
      await waitForState(page, (state) => state.ads.interstitialLoaded, { what: 'an interstitial loaded' });
      await waitForInput(page);
      assert.equal(await controlAt(page, 'ad close'), null);
      const game = await commonColour(page);

      const finger = await Finger.on(page);
      await playPiece(page, finger, 0, 0, 0);
      const shown = await waitForState(page, (state) => state.ads.interstitialsShown === 1, {
        what: 'the interstitial',
        timeout: 15000,
      });
      assert.equal(shown.lose, true);
      await page.waitForFunction(() => window.octoblock.controlToPage('ad close') !== null, null, { timeout: 5000 });
      const cover = await commonColour(page);
      assert.ok(cover.share > 0.9, `the ad covers only ${cover.share} of the page`);
      assert.notEqual(cover.colour, game.colour);

      // The ad would close by itself after a few seconds; gone a few frames after the tap, it went by the tap.
      await tapControl(page, finger, 'ad close');
      await frames(page, 10);
      assert.equal(await controlAt(page, 'ad close'), null);
      const after = await waitForState(page, (state) => state.screen === 'GameOver', { what: 'the game-over panel' });
      assert.equal(after.ads.interstitialsShown, 1);
      const uncovered = await commonColour(page);
      assert.notEqual(uncovered.colour, cover.colour);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });
});
