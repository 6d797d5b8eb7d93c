// A phone's own screen: the notch and the home indicator that cover its edges, the phone turned on its
// side, and a drag that the browser cancels.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  Finger,
  Mouse,
  dump,
  findPlacement,
  frames,
  newPhoneContext,
  openPage,
  parseTray,
  phone,
  playPiece,
  playSomePiece,
  restingControl,
  restingSlot,
  savedPrefs,
  seedStorage,
  settled,
  storedPrefs,
  tapControl,
  waitForGame,
  waitForInput,
  waitForState,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 180000;
const controls = ['sound button', 'light button', 'palette button', 'restart button', 'policy button'];

// A notch of 47 CSS pixels at the top and a home indicator of 34 at the bottom.
const insets = { top: 47, bottom: 34, left: 0, right: 0 };
const notchedPhones = [
  { name: '390 by 844 at 3', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '412 by 915 at 2.625', viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor },
];

function steps(page) {
  return page.evaluate(() => window.octoblock.steps);
}

function turnNoticeShown(page) {
  return page.evaluate(() => !document.getElementById('turn').hidden);
}

describe("a phone's screen", () => {
  const suite = usePhoneBrowser();

  for (const { name, viewport, deviceScaleFactor } of notchedPhones) {
    test(`at ${name} with a notch and a home indicator, every control and the banner lie clear of them`, { timeout }, async () => {
      const context = await newPhoneContext(suite.browser, { viewport, deviceScaleFactor });
      try {
        await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
        const { page, faults } = await openPage(context);
        const session = await context.newCDPSession(page);
        await session.send('Emulation.setSafeAreaInsetsOverride', { insets });
        await page.goto(`${suite.served.url}?seed=2`);
        await waitForGame(page);
        await waitForInput(page);
        await waitForState(page, (state) => state.ads.bannerVisible, { what: 'the banner' });
        const top = insets.top;
        const bottom = viewport.height - insets.bottom;
        const inside = (point, what) =>
          assert.ok(
            point !== null && point.y > top && point.y < bottom && point.x > 0 && point.x < viewport.width,
            `${what} at ${JSON.stringify(point)}, beside the safe area from ${top} to ${bottom}`,
          );
        for (const control of controls) {
          inside(await restingControl(page, control), control);
        }
        for (let slot = 0; slot < 3; ++slot) {
          inside(await restingSlot(page, slot), `tray slot ${slot}`);
        }
        for (const [x, y] of [[0, 0], [7, 7], [0, 7], [7, 0]]) {
          inside(await page.evaluate(([sx, sy]) => window.octoblock.squareToPage(sx, sy), [x, y]), `square ${x}, ${y}`);
        }
        const banner = await page.evaluate(() => window.octoblock.bannerOnPage());
        assert.ok(banner !== null, 'no banner on the page');
        assert.ok(banner.top >= top - 0.5 && banner.bottom <= bottom + 0.5, `the banner at ${JSON.stringify(banner)}`);

        // Touches land on what is drawn where the page says it is: a toggle taps, a piece drops.
        const finger = await Finger.on(page);
        await tapControl(page, finger, 'sound button');
        await waitForState(page, (state) => state.sound === false, { what: 'the sound off', timeout: 5000 });
        await playSomePiece(page, finger);
        assert.deepEqual(faults, []);
      } finally {
        await context.close();
      }
    });
  }

  test('a safe area that changes while the game runs moves every control clear of it', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=2&ads=none`);
      await waitForGame(page);
      await waitForInput(page);
      // The page reads the safe area again only once it has changed, and the insets come with no resize.
      // They are deep enough that the controls and the tray, where they lay without them, are under them.
      const deep = { top: 140, bottom: 250, left: 0, right: 0 };
      const session = await context.newCDPSession(page);
      await session.send('Emulation.setSafeAreaInsetsOverride', { insets: deep });
      const top = deep.top;
      const bottom = phone.viewport.height - deep.bottom;
      for (const control of controls) {
        const point = await restingControl(page, control);
        assert.ok(point !== null && point.y > top && point.y < bottom, `${control} at ${JSON.stringify(point)}`);
      }
      for (let slot = 0; slot < 3; ++slot) {
        const point = await restingSlot(page, slot);
        assert.ok(point.y > top && point.y < bottom, `tray slot ${slot} at ${JSON.stringify(point)}`);
      }
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('turned on its side, it asks to be upright and the game holds still until it is', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    const side = { width: 915, height: 412 };
    try {
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      const { page, faults } = await openPage(context);
      // The game shows an interstitial when it gets the focus back; without ads the test plays on at once.
      await page.goto(`${suite.served.url}?seed=3&ads=none`);
      await waitForGame(page);
      const finger = await Finger.on(page);
      await playSomePiece(page, finger);
      const before = await settled(page);
      assert.equal(await turnNoticeShown(page), false);

      // Turned right after a drop, before its turn has played out: the game is stored as it stands, as
      // on hiding the page, and nothing moves on.
      const placement = findPlacement(before);
      await playPiece(page, finger, placement.slot, placement.x, placement.y);
      await page.setViewportSize(side);
      await frames(page, 3);
      assert.equal(await turnNoticeShown(page), true);
      const dropped = await dump(page);
      assert.notEqual(dropped.board, before.board);
      const stored = JSON.parse(await storedPrefs(page));
      assert.equal(stored.strings['save-board1-'], dropped.board);
      assert.equal(stored.strings['save-block1-'], dropped.tray);
      const held = await steps(page);
      // A finger on the notice touches nothing beneath it.
      await finger.tap({ x: 457, y: 206 });
      await page.waitForTimeout(1000);
      await frames(page, 10);
      assert.equal(await steps(page), held, 'the game stepped while the phone was on its side');
      assert.deepEqual(await dump(page), dropped);

      // Upright again, the same game goes on.
      await page.setViewportSize(phone.viewport);
      await frames(page, 3);
      assert.equal(await turnNoticeShown(page), false);
      assert.ok((await steps(page)) > held, 'the game did not go on');
      const resumed = await settled(page);
      assert.equal(resumed.board, dropped.board);
      // The shown score counts up to the stored one as the turn plays out.
      assert.equal(resumed.score, stored.ints['score-']);

      // Turned with a piece in hand: the piece goes back to the tray.
      const slot = parseTray(resumed.tray).findIndex((cells) => cells !== null);
      await finger.down(await restingSlot(page, slot));
      await frames(page, 2);
      assert.equal((await dump(page)).selected, slot);
      await page.setViewportSize(side);
      await frames(page, 3);
      assert.equal((await dump(page)).selected, null);
      await finger.up();
      await page.setViewportSize(phone.viewport);
      const back = await settled(page);
      assert.equal(back.board, resumed.board);
      assert.equal(back.tray, resumed.tray);
      await playSomePiece(page, finger);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('opened on its side, it waits for the phone upright to start', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser, { viewport: { width: 915, height: 412 } });
    try {
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=1`);
      await page.waitForFunction(() => window.octoblock !== undefined, null, { timeout: 60000 });
      await page.waitForTimeout(1500);
      assert.equal(await turnNoticeShown(page), true);
      assert.equal(await steps(page), 0);
      await page.setViewportSize(phone.viewport);
      await waitForGame(page);
      await waitForInput(page);
      assert.equal((await dump(page)).tutorialStep, 1);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('a desktop browser window as low and wide plays on', { timeout }, async () => {
    const context = await suite.browser.newContext({ viewport: { width: 915, height: 412 } });
    try {
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=3&ads=none`);
      await waitForGame(page);
      assert.equal(await turnNoticeShown(page), false);
      await playSomePiece(page, new Mouse(page));
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('a drag the browser cancels puts the piece back, and a cancel is no error', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=3&ads=none`);
      await waitForGame(page);
      const before = await settled(page);
      const slot = parseTray(before.tray).findIndex((cells) => cells !== null);
      const finger = await Finger.on(page);
      await finger.down(await restingSlot(page, slot));
      await finger.moveTo(await page.evaluate(() => window.octoblock.squareToPage(3, 3)));
      assert.equal((await dump(page)).selected, slot);
      await finger.cancel();
      await frames(page, 4);
      const after = await settled(page);
      assert.equal(after.selected, null);
      assert.equal(after.board, before.board);
      assert.equal(after.tray, before.tray);
      await playSomePiece(page, finger);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });
});
