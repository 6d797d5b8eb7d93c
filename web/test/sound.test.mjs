// Sound in a phone's browser starts only with a touch, and the player's sound, light and palette
// choices outlive the page.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  Finger,
  dump,
  frames,
  newPhoneContext,
  openPage,
  parseTray,
  playSomePiece,
  quietly,
  restingSlot,
  savedPrefs,
  seedStorage,
  settled,
  tapControl,
  waitForGame,
  waitForInput,
  waitForState,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 180000;

function audioState(page) {
  return page.evaluate(() => window.octoblock.audioState());
}

describe('sound and light on a phone', () => {
  const suite = usePhoneBrowser();

  test('the audio context waits, suspended, for the first touch and runs after it', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=1`);
      // Until the touch, nothing may act for the user: every read is a quiet one, every wait a timer.
      const quiet = await quietly(page);
      const ready =
        "window.octoblock && window.octoblock.dump().tutorialStep === 1 && window.octoblock.dump().inputAttached";
      await quiet.waitFor(ready, { what: 'the tutorial' });
      // The game plays its first sounds now; time passing is no gesture, so they wait.
      await page.waitForTimeout(2000);
      assert.equal(await quiet.evaluate('navigator.userActivation.hasBeenActive'), false);
      assert.equal(await quiet.evaluate('window.octoblock.audioState()'), 'suspended');

      // An empty square of the tutorial's board: a touch there moves nothing.
      const square = await quiet.evaluate('window.octoblock.squareToPage(7, 7)');
      const before = await quiet.evaluate('window.octoblock.dump()');
      const point = { x: square.x, y: square.y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
      await quiet.session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
      await page.waitForTimeout(100);
      await quiet.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await quiet.waitFor("window.octoblock.audioState() === 'running'", { timeout: 10000, what: 'running audio' });
      await frames(page, 10);
      assert.equal(await audioState(page), 'running');
      const after = await dump(page);
      assert.equal(after.board, before.board);
      assert.equal(after.tray, before.tray);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('the sounds of the first touch and the first placement play, made with the audio context after the first frame', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      // Every sound the page starts, counted as it starts, with the state of the context it plays on.
      await context.addInitScript(() => {
        window.octoblockTestSounds = [];
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function (...when) {
          window.octoblockTestSounds.push({ length: this.buffer ? this.buffer.length : 0, state: this.context.state });
          return start.apply(this, when);
        };
      });
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=2&ads=none`);
      const quiet = await quietly(page);
      await quiet.waitFor(
        "window.octoblock && window.octoblock.dump().screen === 'Gameplay' && window.octoblock.dump().inputAttached",
        { what: 'the game' },
      );
      await quiet.waitFor("window.octoblock.audioState() === 'suspended'", { what: 'the audio context', timeout: 5000 });

      // The first touch picks a piece up, whose sound plays on the running context.
      const state = await settled(page);
      const slot = parseTray(state.tray).findIndex((cells) => cells !== null);
      const heard = await page.evaluate(() => window.octoblockTestSounds.length);
      const finger = await Finger.on(page);
      await finger.down(await restingSlot(page, slot));
      await waitForState(page, (now) => now.selected === slot, { what: 'the piece in hand', timeout: 5000 });
      await page.waitForFunction((before) => window.octoblockTestSounds.length > before, heard, { timeout: 5000 });
      const sounds = await page.evaluate((before) => window.octoblockTestSounds.slice(before), heard);
      assert.ok(sounds.some((sound) => sound.length > 0), `the sounds started after the touch: ${JSON.stringify(sounds)}`);
      await finger.up();
      await page.waitForFunction(() => window.octoblock.audioState() === 'running', null, { timeout: 5000 });

      // The piece laid on the board sounds as well.
      const placed = await page.evaluate(() => window.octoblockTestSounds.length);
      await playSomePiece(page, finger);
      await page.waitForFunction(
        (before) => window.octoblockTestSounds.slice(before).some((sound) => sound.length > 0),
        placed,
        { timeout: 5000 },
      );
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('the sound, light and palette toggles, tapped, keep their state across reloads', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=2`);
      await waitForGame(page);
      await waitForInput(page);
      const first = await dump(page);
      assert.equal(first.sound, true);
      assert.equal(first.light, true);
      assert.equal(first.palette, 'standard');

      for (const wanted of [false, true]) {
        await waitForInput(page);
        const finger = await Finger.on(page);
        await tapControl(page, finger, 'sound button');
        await waitForState(page, (state) => state.sound === wanted, { what: `sound ${wanted}`, timeout: 5000 });
        await tapControl(page, finger, 'light button');
        await waitForState(page, (state) => state.light === wanted, { what: `light ${wanted}`, timeout: 5000 });
        const palette = wanted ? 'standard' : 'colour-blind';
        await tapControl(page, finger, 'palette button');
        await waitForState(page, (state) => state.palette === palette, { what: `palette ${palette}`, timeout: 5000 });

        await page.reload();
        await waitForGame(page);
        await waitForInput(page);
        const reloaded = await dump(page);
        assert.equal(reloaded.sound, wanted);
        assert.equal(reloaded.light, wanted);
        assert.equal(reloaded.palette, palette);
      }
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });
});
