// Two tabs of the page share one localStorage: the second waits, writing nothing, until the first closes,
// then takes over the progress the first kept and plays and saves it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  Finger,
  frames,
  newPhoneContext,
  openPage,
  playSomePiece,
  savedPrefs,
  setVisibility,
  settled,
  storedPrefs,
  waitForGame,
  waitForState,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 240000;

// Every write a page makes to its storage, in the order made.
function recordStorageWrites() {
  window.octoblockTestWrites = [];
  for (const name of ['setItem', 'removeItem', 'clear']) {
    const original = Storage.prototype[name];
    Storage.prototype[name] = function (...args) {
      window.octoblockTestWrites.push(`${name} ${String(args[0])}`);
      return original.apply(this, args);
    };
  }
}

const writesOf = (page) => page.evaluate(() => window.octoblockTestWrites);

// Waits until the stored progress holds the state shown, and returns its text.
async function storedAs(page, state) {
  await page.waitForFunction(
    (score) => JSON.parse(localStorage.getItem('octoblock/prefs') ?? '{}').ints?.['score-'] === score,
    state.score,
    { timeout: 10000, polling: 50 },
  );
  return storedPrefs(page);
}

const browsers = [
  { what: 'with Web Locks', script: null },
  // Web Locks are given only to secure origins: a phone on the local network over http has none.
  { what: 'without Web Locks, by a BroadcastChannel', script: () => delete Navigator.prototype.locks },
];

describe('two tabs of the page', () => {
  const suite = usePhoneBrowser();

  for (const { what, script } of browsers) {
    test(`${what}, the second shows that the game is open in another tab, writes nothing, and takes over once the first closes`, { timeout }, async () => {
      const context = await newPhoneContext(suite.browser);
      try {
        if (script) {
          await context.addInitScript(script);
        }
        await context.addInitScript(recordStorageWrites);
        const address = `${suite.served.url}?seed=3&ads=none`;
        const first = await openPage(context);
        await first.page.addInitScript((text) => localStorage.setItem('octoblock/prefs', text), savedPrefs());
        await first.page.goto(address);
        await waitForGame(first.page);
        assert.equal(await first.page.evaluate(() => 'locks' in navigator), script === null);
        const firstFinger = await Finger.on(first.page);
        await playSomePiece(first.page, firstFinger);
        const kept = await storedAs(first.page, await settled(first.page));

        const second = await openPage(context);
        await second.page.goto(address);
        const notice = second.page.locator('#elsewhere');
        await notice.waitFor({ state: 'visible', timeout: 60000 });
        assert.match(await notice.innerText(), /octoblock is open in another tab/);
        const box = await notice.boundingBox();
        assert.ok(box.width > 300 && box.height > 300, `the notice is ${JSON.stringify(box)}`);
        // Played at as a player would: taps, keys, the tab hidden and shown again.
        const secondFinger = await Finger.on(second.page);
        for (const y of [300, 500, 700, 820]) {
          await secondFinger.tap({ x: 206, y });
        }
        for (const key of ['2', 'ArrowUp', 'Enter', 'Tab', 'Space']) {
          await second.page.keyboard.press(key);
        }
        await setVisibility(second.page, 'hidden');
        await setVisibility(second.page, 'visible');
        await second.page.waitForTimeout(1500);
        assert.equal(await second.page.evaluate(() => typeof window.octoblock), 'undefined');
        assert.deepEqual(await writesOf(second.page), []);
        assert.equal(await storedPrefs(second.page), kept, 'the second tab changed the first one\'s progress');

        // The first plays on and saves meanwhile; the second still writes nothing.
        const played = await playSomePiece(first.page, firstFinger);
        assert.notEqual(await storedAs(first.page, played), kept);
        const left = await settled(first.page);
        await first.page.close();

        await waitForGame(second.page);
        assert.equal(await notice.isVisible(), false);
        const resumed = await waitForState(second.page, (state) => state.board === left.board && state.tray === left.tray, {
          what: 'the first tab\'s game on the second tab\'s board',
        });
        assert.equal(resumed.score, left.score);
        const more = await playSomePiece(second.page, secondFinger);
        const saved = JSON.parse(await storedAs(second.page, more));
        assert.equal(saved.strings['save-board1-'], (await settled(second.page)).board);
        assert.ok((await writesOf(second.page)).includes('setItem octoblock/prefs'));
        await frames(second.page, 2);
        assert.deepEqual(first.faults, []);
        assert.deepEqual(second.faults, []);
      } finally {
        await context.close();
      }
    });
  }
});
