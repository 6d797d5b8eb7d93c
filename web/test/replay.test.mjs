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
// the first after the tutorial); tests/app/replay_checks.sh plays the same file natively.
const replayText = readFileSync(path.join(repoDir, 'tests', 'replays', 'bot-seed-11.replay'), 'utf8');
const recordedDraws = replayText
  .split('\n')
  .filter((line) => line.startsWith('draw '))
  .map((line) => line.slice('draw '.length));
const recordedScore = Number(/^score (\d+)$/m.exec(replayText)[1]);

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

  test('plays to the draws and the score the native game recorded', { timeout }, async () => {
    const { context, page, faults } = await pageGiven(replayText);
    try {
      // The page plays in real time: the game's half a minute, and some room.
      await page.waitForFunction(() => window.octoblock?.replayResult() != null, null, {
        timeout: 150000,
        polling: 500,
      });
      const result = await page.evaluate(() => window.octoblock.replayResult());
      assert.equal(result.difference, '');
      assert.equal(result.score, recordedScore);
      assert.equal(result.recordedScore, recordedScore);
      assert.ok(recordedDraws.length > 3, `${recordedDraws.length} draws`);
      assert.deepEqual(result.draws, recordedDraws);
      // A fresh install in memory: the player's own progress is neither read nor written.
      assert.equal(await storedPrefs(page), null);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('refuses a damaged replay by its line instead of starting', { timeout }, async () => {
    const damaged = replayText.replace(/^pick \d+/m, 'pick 7');
    const line = damaged.split('\n').findIndex((text) => text.startsWith('pick 7')) + 1;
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
});
