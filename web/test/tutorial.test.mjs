// A fresh install opens with the tutorial; it is played here as a player would, with a finger on the
// phone's touch screen at the points the page reports.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  Finger,
  dump,
  newPhoneContext,
  openPage,
  playPiece,
  trayPieces,
  tutorialMoves,
  tutorialScore,
  waitForGame,
  waitForState,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 180000;

describe('the tutorial on a phone', () => {
  const suite = usePhoneBrowser();

  async function freshInstall() {
    const context = await newPhoneContext(suite.browser);
    const opened = await openPage(context);
    await opened.page.goto(`${suite.served.url}?seed=1`);
    await waitForGame(opened.page);
    return { context, ...opened, finger: await Finger.on(opened.page) };
  }

  function readyForStep(step) {
    return (state) =>
      state.tutorialStep === step &&
      state.inputAttached === true &&
      state.selected === null &&
      state.tray.split('|')[tutorialMoves[step - 1].slot] !== '0';
  }

  test('played by touch drags, it ends with its score, a fresh tray of three and no tutorial', { timeout }, async () => {
    const { context, page, faults, finger } = await freshInstall();
    try {
      for (let step = 1; step <= tutorialMoves.length; ++step) {
        const before = await waitForState(page, readyForStep(step), { what: `tutorial step ${step}` });
        const { slot, x, y } = tutorialMoves[step - 1];
        await playPiece(page, finger, slot, x, y);
        // The drop takes the piece off the tray at once; the step moves on after the lines clear.
        await waitForState(page, (state) => state.tutorialStep !== step || state.score > before.score, {
          what: `a drop at tutorial step ${step}`,
          timeout: 10000,
        });
      }
      const end = await waitForState(page, (state) => state.tutorialStep === null && trayPieces(state) === 3, {
        what: 'the end of the tutorial',
      });
      assert.equal(end.score, tutorialScore);
      assert.equal(end.screen, 'Gameplay');
      assert.equal(end.board, '0'.repeat(64));
      assert.equal(trayPieces(end), 3, end.tray);
      assert.equal(end.inputAttached, true);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('a piece dropped off the square the tutorial shows goes back and the tutorial waits', { timeout }, async () => {
    const { context, page, faults, finger } = await freshInstall();
    try {
      const before = await waitForState(page, readyForStep(1), { what: 'tutorial step 1' });
      await playPiece(page, finger, tutorialMoves[0].slot, 0, 0);
      const after = await waitForState(page, (state) => state.selected === null && trayPieces(state) === 1, {
        what: 'the piece back in the tray',
      });
      // A few frames more: a drop that had been taken would have cleared lines by now.
      await page.waitForTimeout(1500);
      const later = await dump(page);
      for (const state of [later]) {
        assert.equal(state.tutorialStep, 1);
        assert.equal(state.score, 0);
        assert.equal(state.board, before.board);
        assert.equal(state.tray, before.tray);
      }
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });
});
