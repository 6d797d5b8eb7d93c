// Progress kept in the page's storage: an interrupted game comes back, and damaged stored text neither
// breaks the game nor is lost.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  Finger,
  dump,
  findPlacement,
  holdPieceOver,
  newPhoneContext,
  openPage,
  playSomePiece,
  savedPrefs,
  seedStorage,
  setVisibility,
  settled,
  storedPrefs,
  waitForGame,
  waitForInput,
  waitForState,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 180000;

describe('saved progress in the page', () => {
  const suite = usePhoneBrowser();

  // A fresh context whose store holds a game past the tutorial, its page open on seed 3 without ads,
  // handed to `play`; the page must raise no fault.
  const onStoredGame = async (play, query = '') => {
    const context = await newPhoneContext(suite.browser);
    try {
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      const opened = await openPage(context);
      await opened.page.goto(`${suite.served.url}?seed=3&ads=none${query}`);
      await waitForGame(opened.page);
      await play(opened);
      assert.deepEqual(opened.faults, []);
    } finally {
      await context.close();
    }
  };

  test('a game interrupted by hiding the page is stored, plays on when shown, and resumes after a reload', { timeout }, async () => {
    // The game shows an interstitial when it comes back into view; without ads the test plays on at once.
    await onStoredGame(async ({ page }) => {
      const finger = await Finger.on(page);
      assert.equal((await dump(page)).tutorialStep, null);

      await playSomePiece(page, finger);
      await playSomePiece(page, finger);
      const hidden = await settled(page);
      await setVisibility(page, 'hidden');
      const stored = JSON.parse(await storedPrefs(page));
      assert.equal(stored.strings['save-board1-'], hidden.board);
      assert.equal(stored.strings['save-block1-'], hidden.tray);
      assert.equal(stored.ints['score-'], hidden.score);

      await setVisibility(page, 'visible');
      await playSomePiece(page, finger);
      const left = await settled(page);
      assert.notEqual(left.score, hidden.score);

      // A reload hides the page for real (pagehide, then visibilitychange) before the new page starts.
      await page.reload();
      await waitForGame(page);
      const resumed = await waitForState(page, (state) => state.board === left.board && state.tray === left.tray, {
        what: 'the interrupted game back on the board',
      });
      assert.equal(resumed.score, left.score);
      assert.equal(resumed.board, left.board);
      assert.equal(resumed.tray, left.tray);
      assert.equal(resumed.tutorialStep, null);
      assert.equal(resumed.screen, 'Gameplay');
    });
  });

  // The drop is the game's at the release, before its turn has played out on the screen: a page hidden
  // then, and never shown again, must still have stored it.
  test('a drop whose turn is still playing out when the page is hidden is on the board after a reload', { timeout }, async () => {
    await onStoredGame(async ({ page }) => {
      const finger = await Finger.on(page);
      const before = await settled(page);
      const placement = findPlacement(before);
      await holdPieceOver(page, finger, placement.slot, placement.x, placement.y);
      await finger.up();
      const dropped = await dump(page);
      assert.notEqual(dropped.board, before.board);
      const stored = JSON.parse(await storedPrefs(page)).strings['save-board1-'];
      assert.notEqual(stored, dropped.board, 'the turn had played out before the page was hidden');
      await setVisibility(page, 'hidden');

      await page.reload();
      await waitForGame(page);
      const resumed = await settled(page);
      assert.equal(resumed.board, dropped.board);
      // The score shown counts up over the turn; the drop's points are the game's at the release.
      assert.ok(resumed.score > before.score, `the score ${resumed.score} kept the drop's points`);
    });
  });

  test('a turn is stored between frames, never while one is drawn', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      // Counts the game's writes of its store, and those made inside an animation frame's callback.
      await context.addInitScript(() => {
        const writes = { all: 0, inFrames: 0 };
        window.octoblockTestWrites = writes;
        let inFrame = false;
        const request = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (callback) =>
          request((time) => {
            inFrame = true;
            try {
              callback(time);
            } finally {
              inFrame = false;
            }
          });
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (key, value) {
          if (key === 'octoblock/prefs') {
            writes.all += 1;
            writes.inFrames += inFrame ? 1 : 0;
          }
          return setItem.call(this, key, value);
        };
      });
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=3&ads=none`);
      await waitForGame(page);
      const finger = await Finger.on(page);
      await playSomePiece(page, finger);
      await playSomePiece(page, finger);
      const turn = await settled(page);
      await page.waitForFunction(
        (board) => JSON.parse(localStorage.getItem('octoblock/prefs')).strings['save-board1-'] === board,
        turn.board,
        { timeout: 10000 },
      );
      const writes = await page.evaluate(() => window.octoblockTestWrites);
      assert.ok(writes.all > 0, 'the game wrote its store');
      assert.equal(writes.inFrames, 0, `${writes.inFrames} of ${writes.all} writes inside an animation frame`);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  // Damage costs what is damaged: text that is no JSON gives a fresh install, a bad entry only itself.
  // Either way a copy is kept under its own key.
  const stores = [
    {
      what: 'text that is not JSON',
      text: '{"ints":{"hiscore-":500,"1st-":1},"strings":{"save-board1-":"00',
      highScore: 0,
      tutorialStep: 1,
      copied: true,
    },
    {
      what: 'an entry of the wrong type',
      text: '{"ints":{"hiscore-":500,"1st-":"yes"},"floats":{},"strings":{}}',
      highScore: 500,
      tutorialStep: 1,
      copied: true,
    },
    {
      what: 'a number no double holds',
      text: '{"ints":{"hiscore-":500,"1st-":1,"rate-":1e400},"floats":{"save-rate-":-1e400},"strings":{}}',
      highScore: 500,
      tutorialStep: null,
      copied: true,
    },
    {
      what: 'a lone surrogate',
      text: '{"ints":{"hiscore-":500,"1st-":1},"floats":{},"strings":{"save-board1-":"\\ud800"}}',
      highScore: 500,
      tutorialStep: null,
      copied: true,
    },
    {
      what: 'a key in two groups',
      text: '{"ints":{"hiscore-":500,"1st-":1},"floats":{},"strings":{"hiscore-":"x"}}',
      highScore: 500,
      tutorialStep: null,
      copied: true,
    },
    {
      what: 'a sound store, for comparison',
      text: '{"ints":{"hiscore-":500,"1st-":1},"floats":{},"strings":{}}',
      highScore: 500,
      tutorialStep: null,
      copied: false,
    },
  ];
  for (const { what, text, highScore, tutorialStep, copied } of stores) {
    test(`${what} under octoblock/prefs ${copied ? 'is copied aside and what is sound is kept' : 'is read'}`, { timeout }, async () => {
      const context = await newPhoneContext(suite.browser);
      try {
        await seedStorage(context, { 'octoblock/prefs': text });
        const { page, faults } = await openPage(context);
        await page.goto(`${suite.served.url}?seed=1`);
        await waitForGame(page);
        await waitForInput(page);
        const state = await dump(page);
        const copies = await page.evaluate(() =>
          Object.keys(localStorage)
            .filter((key) => key.startsWith('octoblock/prefs.damaged-'))
            .map((key) => localStorage.getItem(key)),
        );
        const current = await storedPrefs(page);
        assert.equal(state.highScore, highScore);
        assert.equal(state.tutorialStep, tutorialStep);
        assert.deepEqual(copies, copied ? [text] : []);
        if (copied) {
          assert.notEqual(current, text);
        }
        assert.equal(JSON.parse(current).ints['hiscore-'] ?? 0, highScore);
        assert.equal(state.score, 0);
        assert.deepEqual(faults, []);
      } finally {
        await context.close();
      }
    });
  }
  // Each turn's save writes a trace line, which costs the console a line a turn: a player's page keeps
  // to warnings and errors, as the window does, and prints the trace only where the address asks.
  for (const [query, traced] of [['', false], ['&log=all', true], ['&log=warnings', false]]) {
    test(`the page ${traced ? 'prints' : 'leaves out'} the game's trace with "${query || 'no log'}"`, { timeout }, async () => {
      await onStoredGame(async ({ page, log }) => {
        await playSomePiece(page, await Finger.on(page));
        await settled(page);
        assert.equal(log.some((line) => line.includes('SaveBoard - ')), traced);
      }, query);
    });
  }
});
