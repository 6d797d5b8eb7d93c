// The daily game in the page: the address asks for a day, and the page plays that day's game, the same
// as the native game's `--daily` of that day.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { dump, newPhoneContext, openPage, waitForGame, waitForState } from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 120000;
// The first tray of the daily game of 2027-01-01, as
// `printf 'wait 6\ndump\n' | octoblock --headless --daily 2027-01-01 --data-dir DIR --script -` shows it.
const firstTray = '3,1,0,0,0,1,1,2,2,6|3,0,0,0,1,0,2,1,3,5|3,1,0,0,0,1,1,2,2,6|';

describe('the daily game in the page', () => {
  const suite = usePhoneBrowser();

  test('?daily=2027-01-01 on a fresh install plays that day\'s game, without the tutorial', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?daily=2027-01-01&ads=none`);
      await waitForGame(page);
      const state = await waitForState(page, (s) => s.tray != null && s.tray !== '0|0|0|', {
        what: 'the first tray drawn',
      });
      assert.equal(state.daily, '2027-01-01');
      assert.equal(state.tray, firstTray);
      assert.equal(state.tutorialStep, null);
      assert.equal((await dump(page)).screen, 'Gameplay');
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });
});
