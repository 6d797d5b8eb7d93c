// A phone answers the finger: navigator.vibrate, stubbed to record its calls, is asked for a tap as a
// piece lands, a longer pulse as lines clear and a pattern at the game's end, and for nothing once the
// sound is switched off; a browser without it plays on.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  Finger,
  describeFailure,
  frames,
  lastMoveBoard,
  lastMoveTray,
  newPhoneContext,
  openPage,
  playPiece,
  savedPrefs,
  seedStorage,
  settled,
  tapControl,
  waitForGame,
  waitForState,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 180000;
const land = [20];
const clear = [60];
const lose = [80, 60, 80, 60, 240];

// Row 0 full but for its first two squares, which the domino of slot 0 fills; the cube of slot 1 lands
// anywhere else.
const clearBoard = `00${'1'.repeat(6)}${'0'.repeat(56)}`;
const clearTray = '2,0,0,1,0,2,1,7|1,0,0,1,1,3|0|';


const games = [
  {
    name: 'a landing and then a clear',
    board: clearBoard,
    tray: clearTray,
    moves: [
      { slot: 1, x: 5, y: 5 },
      { slot: 0, x: 0, y: 0 },
    ],
    felt: [land, clear],
  },
  { name: 'the last drop', board: lastMoveBoard, tray: lastMoveTray, moves: [{ slot: 0, x: 0, y: 0 }], felt: [land, lose] },
];

// Every call the page makes to navigator.vibrate, as the pattern it gave; or no navigator.vibrate at all.
function stubVibration(context, present) {
  return context.addInitScript((there) => {
    window.octoblockTestVibrations = [];
    if (!there) {
      delete Navigator.prototype.vibrate;
      return;
    }
    Navigator.prototype.vibrate = function (pattern) {
      window.octoblockTestVibrations.push(Array.isArray(pattern) ? [...pattern] : [pattern]);
      return true;
    };
  }, present);
}

function felt(page) {
  return page.evaluate(() => window.octoblockTestVibrations);
}

// Resumes the game, switches the sound off with its toggle when asked, and plays the moves, each to its
// end; what was felt meanwhile.
async function play(suite, game, { sound = true, vibration = true } = {}) {
  const context = await newPhoneContext(suite.browser);
  try {
    await stubVibration(context, vibration);
    await seedStorage(context, {
      'octoblock/prefs': savedPrefs({
        ints: { 'score-': 120 },
        strings: { 'save-board1-': game.board, 'save-block1-': game.tray },
      }),
    });
    const { page, faults, log } = await openPage(context);
    await page.goto(`${suite.served.url}?ads=none&seed=1`);
    await waitForGame(page);
    await waitForState(page, (state) => state.board === game.board && state.inputAttached, { what: 'the saved game' });
    const finger = await Finger.on(page);
    if (!sound) {
      await tapControl(page, finger, 'sound button');
      await waitForState(page, (state) => state.sound === false, { what: 'the sound off', timeout: 5000 });
    }
    for (const move of game.moves) {
      const before = await settled(page);
      await playPiece(page, finger, move.slot, move.x, move.y);
      await waitForState(page, (state) => state.score > before.score || state.lose, {
        what: 'the drop to play out',
        timeout: 10000,
      });
    }
    if (sound && vibration) {
      await page.waitForFunction((count) => window.octoblockTestVibrations.length >= count, game.felt.length, {
        timeout: 10000,
      });
    }
    // Long enough for anything still to come: the clear and the game's end follow the drop by 0.2 s.
    await frames(page, 60);
    return { felt: await felt(page), faults: [...faults], log: describeFailure(log) };
  } finally {
    await context.close();
  }
}

describe('vibration on a phone', () => {
  const suite = usePhoneBrowser();

  for (const game of games) {
    for (const sound of [true, false]) {
      test(`${game.name} vibrates ${sound ? 'with the sound on' : 'not at all with the sound off'}`, { timeout }, async () => {
        const result = await play(suite, game, { sound });
        assert.deepEqual(result.felt, sound ? game.felt : [], result.log);
        assert.deepEqual(result.faults, []);
      });
    }
  }

  test('a browser without navigator.vibrate plays a landing and a clear without a fault', { timeout }, async () => {
    const result = await play(suite, games[0], { vibration: false });
    assert.deepEqual(result.felt, []);
    assert.deepEqual(result.faults, [], result.log);
  });
});
