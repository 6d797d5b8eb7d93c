// The tutorial played with a keyboard alone, as on a desktop browser: a digit or Tab takes the piece,
// the arrows move it a square at a time and Enter or Space drop it. The page keeps the keys it plays
// with from the browser, so that Tab moves no focus and Space and the arrows scroll nothing.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  newPhoneContext,
  openPage,
  trayPieces,
  tutorialMoves,
  tutorialScore,
  waitForGame,
  waitForState,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 180000;

// Each piece first shows with its cubes in the middle of the board; one arrow takes each bar to its
// gap, and the square of four already sits in its cross.
const keyedSteps = [
  { take: ['2', 'ArrowUp'], drop: 'Enter' },
  { take: ['Tab', 'ArrowUp'], drop: 'Space' },
  { take: ['2'], drop: 'Enter' },
];

describe('the tutorial with a keyboard', () => {
  const suite = usePhoneBrowser();

  test('played with keys alone, it ends with the score a finger earns', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=1`);
      await waitForGame(page);
      // Listened to after the game's own listener, so each press shows whether the game took it.
      await page.evaluate(() => {
        window.keysSeen = [];
        window.addEventListener('keydown', (event) => window.keysSeen.push([event.key, event.defaultPrevented]));
      });
      const focusBefore = await page.evaluate(() => document.activeElement?.tagName ?? null);
      for (let step = 1; step <= keyedSteps.length; ++step) {
        const { slot, x, y } = tutorialMoves[step - 1];
        const before = await waitForState(
          page,
          (state) => state.tutorialStep === step && state.selected === null && state.tray.split('|')[slot] !== '0',
          { what: `tutorial step ${step}` },
        );
        for (const key of keyedSteps[step - 1].take) {
          await page.keyboard.press(key);
        }
        await waitForState(page, (state) => state.keySquare?.[0] === x && state.keySquare?.[1] === y, {
          what: `the piece of step ${step} over (${x}, ${y})`,
          timeout: 10000,
        });
        await page.keyboard.press(keyedSteps[step - 1].drop);
        await waitForState(page, (state) => state.tutorialStep !== step || state.score > before.score, {
          what: `a drop at tutorial step ${step}`,
          timeout: 10000,
        });
      }
      const end = await waitForState(page, (state) => state.tutorialStep === null && trayPieces(state) === 3, {
        what: 'the end of the tutorial',
      });
      assert.equal(end.score, tutorialScore);
      assert.equal(end.board, '0'.repeat(64));
      assert.equal(end.screen, 'Gameplay');

      await page.keyboard.press('a');
      const after = await page.evaluate(() => ({
        seen: window.keysSeen,
        focus: document.activeElement?.tagName ?? null,
        scrolled: [scrollX, scrollY],
      }));
      assert.deepEqual(
        after.seen,
        ['2', 'ArrowUp', 'Enter', 'Tab', 'ArrowUp', ' ', '2', 'Enter']
          .map((key) => [key, true])
          .concat([['a', false]]),
      );
      assert.equal(after.focus, focusBefore);
      assert.deepEqual(after.scrolled, [0, 0]);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });
});
