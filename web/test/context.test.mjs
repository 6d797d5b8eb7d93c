// A lost WebGL context, as a phone does to a page in the background and a GPU reset does anywhere:
// the game holds still while it is lost and draws and plays on once it is restored.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  Finger,
  dump,
  frames,
  newPhoneContext,
  openPage,
  playSomePiece,
  savedPrefs,
  seedStorage,
  settled,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 180000;

// The colours of a grid of points over the page, as it shows on the screen.
async function gridColours(page) {
  const picture = await page.screenshot({ type: 'png', scale: 'css' });
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const colours = [];
    for (let gx = 1; gx <= 11; ++gx) {
      for (let gy = 1; gy <= 23; ++gy) {
        const x = Math.floor((image.width * gx) / 12);
        const y = Math.floor((image.height * gy) / 24);
        colours.push([...context.getImageData(x, y, 1, 1).data.slice(0, 3)]);
      }
    }
    return colours;
  }, picture.toString('base64'));
}

// The share of the points that show about the same colour in both pictures.
function sameShare(one, other) {
  const same = one.filter((colour, i) => colour.every((value, c) => Math.abs(value - other[i][c]) <= 12));
  return same.length / one.length;
}

function steps(page) {
  return page.evaluate(() => window.octoblock.steps);
}

// The page's own WEBGL_lose_context on the game's canvas, kept from before the loss: a lost context
// gives no extensions.
function loseContext(page, how) {
  return page.evaluate((method) => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.octoblockTestLoser ??= gl.getExtension('WEBGL_lose_context');
    window.octoblockTestLoser[method]();
  }, how);
}

function contextLost(page) {
  return page.evaluate(() => document.getElementById('canvas').getContext('webgl').isContextLost());
}

describe('a lost WebGL context', () => {
  const suite = usePhoneBrowser();

  test('holds the game still while lost, and once restored the game draws and plays on', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      const { page, faults } = await openPage(context);
      // The game shows an interstitial when it gets the focus back; without ads it plays on at once.
      await page.goto(`${suite.served.url}?seed=4&ads=none`);
      const finger = await Finger.on(page);
      await playSomePiece(page, finger);
      const before = await settled(page);
      const drawn = await gridColours(page);

      await loseContext(page, 'loseContext');
      await page.waitForFunction(() => document.getElementById('canvas').getContext('webgl').isContextLost());
      await frames(page, 3);
      const held = await steps(page);
      await page.waitForTimeout(500);
      await frames(page, 10);
      assert.equal(await steps(page), held, 'the game stepped without a context');
      assert.deepEqual(await dump(page), before);
      const blank = await gridColours(page);
      assert.ok(sameShare(blank, drawn) < 0.8, 'the page showed the game without a context');

      await loseContext(page, 'restoreContext');
      await page.waitForFunction(() => window.octoblock.steps > 0 && !document.getElementById('canvas').getContext('webgl').isContextLost());
      await page.waitForFunction((count) => window.octoblock.steps > count + 10, held, { timeout: 10000 });
      assert.equal(await contextLost(page), false);
      const after = await settled(page);
      assert.equal(after.board, before.board);
      assert.equal(after.tray, before.tray);
      assert.equal(after.score, before.score);
      const redrawn = await gridColours(page);
      const share = sameShare(redrawn, drawn);
      assert.ok(share > 0.95, `only ${share} of the points were drawn again as before`);

      // A drag after the restore drops a piece and is drawn.
      const played = await playSomePiece(page, finger);
      assert.notEqual(played.board, before.board);
      const moved = await gridColours(page);
      assert.ok(sameShare(moved, blank) < 0.8, 'the page went blank after the drop');
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });
});
