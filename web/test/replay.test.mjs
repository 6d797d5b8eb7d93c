// The same seed draws the same pieces in the browser as natively: a game the native bot recorded, fed to
// the page, is played back through the page's own touch path to the recorded draws and score.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { newPhoneContext, openPage, repoDir, storedPrefs } from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 180000;
// Recorded by `octoblock --headless --autoplay --games 2 --seed 11 --data-dir DIR` (its second game,
// the first after the tutorial), one of each replay version, and the daily game of 2027-01-01 by
// `octoblock --headless --autoplay --daily 2027-01-01 --data-dir DIR`; tests/app/replay_checks.sh plays
// the same files natively.
const replays = ['bot-seed-11.replay', 'bot-seed-11-v2.replay', 'bot-daily-2027-01-01-v3.replay'].map((file) => {
  const text = readFileSync(path.join(repoDir, 'tests', 'replays', file), 'utf8');
  return {
    file,
    text,
    draws: text
      .split('\n')
      .filter((line) => line.startsWith('draw '))
      .map((line) => line.slice('draw '.length)),
    score: Number(/^score (\d+)$/m.exec(text)[1]),
  };
});

describe('a recorded game in the browser', () => {
  const suite = usePhoneBrowser();

  async function pageGiven(text) {
    const context = await newPhoneContext(suite.browser);
    const opened = await openPage(context);
    await opened.page.addInitScript((given) => {
      window.octoblockReplay = given;
    }, text);
    await opened.page.goto(suite.served.url);
    return { context, ...opened };
  }

  for (const replay of replays) {
    test(`plays ${replay.file} to the draws and the score the native game recorded`, { timeout }, async () => {
      const { context, page, faults } = await pageGiven(replay.text);
      try {
        // The page plays in real time: the game's half a minute, and some room.
        await page.waitForFunction(() => window.octoblock?.replayResult() != null, null, {
          timeout: 150000,
          polling: 500,
        });
        const result = await page.evaluate(() => window.octoblock.replayResult());
        assert.equal(result.difference, '');
        assert.equal(result.score, replay.score);
        assert.equal(result.recordedScore, replay.score);
        assert.ok(replay.draws.length > 3, `${replay.draws.length} draws`);
        assert.deepEqual(result.draws, replay.draws);
        // A fresh install in memory: the player's own progress is neither read nor written.
        assert.equal(await storedPrefs(page), null);
        assert.deepEqual(faults, []);
      } finally {
        await context.close();
      }
    });
  }

  // A step no game allows in the first version, a shape's state no draw leaves in the second.
  const damages = [
    { text: replays[0].text.replace(/^pick \d+/m, 'pick 7'), starts: 'pick 7' },
    { text: replays[1].text.replace(/^list \d+,\d+,/m, 'list 0,4,'), starts: 'list 0,4,' },
  ];
  for (const { text: damaged, starts } of damages) {
    test(`refuses a replay damaged at "${starts}" by its line instead of starting`, { timeout }, async () => {
      const line = damaged.split('\n').findIndex((text) => text.startsWith(starts)) + 1;
      assert.ok(line > 0, `no line starts with ${starts}`);
      const { context, page } = await pageGiven(damaged);
      try {
        await page.waitForFunction(() => document.getElementById('problem') !== null, null, { timeout: 60000 });
        const message = await page.evaluate(() => document.getElementById('problem').textContent);
        assert.match(message, new RegExp(`the replay handed to the page, line ${line}: `));
        assert.equal(await page.evaluate(() => window.octoblock === undefined), true);
      } finally {
        await context.close();
      }
    });
  }
});
