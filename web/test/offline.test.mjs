// The service worker's copy: after a first visit the game starts and plays with no server and no
// network, while online a changed bundle still reaches the page, and the privacy page the game opens
// comes from the bundle online and off.
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { startServer } from '../serve.mjs';
import {
  Finger,
  bundleDir,
  dump,
  findPlacement,
  launchBrowser,
  newPhoneContext,
  openPage,
  playPiece,
  requireBundle,
  savedPrefs,
  seedStorage,
  tapControl,
  tutorialMoves,
  waitForGame,
  waitForInput,
  waitForState,
  watchFaults,
} from './browser.mjs';

const timeout = 240000;

// A copy of the bundle, so that a test may change a file of it or stop its server.
function copyBundle() {
  const folder = mkdtempSync(path.join(tmpdir(), 'octoblock-offline-'));
  for (const name of readdirSync(bundleDir)) {
    if (statSync(path.join(bundleDir, name)).isFile()) {
      copyFileSync(path.join(bundleDir, name), path.join(folder, name));
    }
  }
  return folder;
}

function refused(url) {
  return new Promise((resolve) => {
    const { hostname, port } = new URL(url);
    const outgoing = request({ host: hostname, port, path: '/' }, (response) => {
      response.resume();
      resolve(false);
    });
    outgoing.on('error', () => resolve(true));
    outgoing.end();
  });
}

async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active.scriptURL;
  });
}

// Plays one piece, whatever the game shows: the tutorial's move at its step, or the first that fits.
async function playOnePiece(page, finger) {
  await waitForInput(page);
  const state = await waitForState(page, (now) => now.tray.split('|').some((entry) => entry !== '0' && entry !== ''));
  const move = state.tutorialStep !== null ? tutorialMoves[state.tutorialStep - 1] : findPlacement(state);
  assert.ok(move, `no piece of ${state.tray} fits ${state.board}`);
  await playPiece(page, finger, move.slot, move.x, move.y);
  return waitForState(page, (now) => now.score > state.score || now.board !== state.board, {
    what: 'the piece on the board',
    timeout: 10000,
  });
}

describe('the game offline', () => {
  let browser;
  const folders = [];

  before(async () => {
    requireBundle();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    for (const folder of folders) {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('after a first visit, with the server gone and the network off, a reload starts the game and a piece plays', { timeout }, async () => {
    const folder = copyBundle();
    folders.push(folder);
    const served = await startServer({ root: folder });
    const context = await newPhoneContext(browser);
    try {
      const { page, faults } = await openPage(context);
      await page.goto(`${served.url}?seed=1`);
      await waitForGame(page);
      assert.equal(await controlled(page), `${served.url}sw.js`);

      await served.close();
      assert.equal(await refused(served.url), true, 'the server still answers');
      await context.setOffline(true);
      await page.reload();
      await waitForGame(page);
      assert.equal(await page.evaluate(() => navigator.onLine), false);
      const finger = await Finger.on(page);
      const played = await playOnePiece(page, finger);
      assert.ok(played.score > 0 || played.board !== null);
      assert.equal((await dump(page)).screen, 'Gameplay');
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
      await served.close();
    }
  });

  test('Privacy opens the bundled page in a new tab, and after a first visit it opens offline too', { timeout }, async () => {
    const folder = copyBundle();
    folders.push(folder);
    const served = await startServer({ root: folder });
    const context = await newPhoneContext(browser);
    try {
      await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
      const { page, faults } = await openPage(context);
      await page.goto(served.url);
      await waitForGame(page);
      await controlled(page);
      const finger = await Finger.on(page);
      const tabFaults = [];
      // Taps Privacy and reads the tab it opens once the page has loaded there.
      const openPrivacy = async () => {
        await waitForInput(page);
        const [tab] = await Promise.all([context.waitForEvent('page'), tapControl(page, finger, 'policy button')]);
        tabFaults.push(watchFaults(tab));
        await tab.waitForLoadState('load');
        const seen = await tab.evaluate(() => ({
          title: document.title,
          text: document.body.innerText,
          opener: window.opener,
          controlled: navigator.serviceWorker.controller !== null,
        }));
        const url = tab.url();
        await tab.close();
        return { url, ...seen };
      };

      const online = await openPrivacy();
      assert.equal(online.url, `${served.url}privacy.html`, 'the page beside the game, on its origin');
      assert.equal(online.title, 'octoblock: privacy');
      assert.match(online.text, /No data leaves your device/);
      assert.match(online.text, /octoblock\/prefs/);
      assert.equal(online.opener, null, 'the tab has no hold on the game');

      await served.close();
      assert.equal(await refused(served.url), true, 'the server still answers');
      await context.setOffline(true);
      const offline = await openPrivacy();
      assert.equal(offline.url, `${served.url}privacy.html`);
      assert.equal(offline.title, 'octoblock: privacy', 'the copy has no privacy page');
      assert.equal(offline.controlled, true);
      assert.equal((await dump(page)).screen, 'Gameplay', 'the game stays where it was');
      // The page seen online is kept as itself, not as the game's page.
      await page.reload();
      await waitForGame(page);
      assert.deepEqual(faults, []);
      assert.deepEqual(tabFaults.flat(), []);
    } finally {
      await context.close();
      await served.close();
    }
  });

  test('a page of another name, seen online, does not take the place of the copy of the game', { timeout }, async () => {
    const folder = copyBundle();
    folders.push(folder);
    writeFileSync(path.join(folder, 'notes.html'), '<!doctype html><link rel="icon" href="icon.svg"><title>notes</title>');
    const served = await startServer({ root: folder });
    const context = await newPhoneContext(browser);
    try {
      const { page, faults } = await openPage(context);
      await page.goto(served.url);
      await waitForGame(page);
      await controlled(page);
      await page.goto(`${served.url}notes.html`);
      assert.equal(await page.title(), 'notes');

      await served.close();
      await context.setOffline(true);
      await page.goto(served.url);
      await waitForGame(page);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
      await served.close();
    }
  });

  test('online, a changed page reaches the browser on the next load and replaces the copy', { timeout }, async () => {
    const folder = copyBundle();
    folders.push(folder);
    const served = await startServer({ root: folder });
    const context = await newPhoneContext(browser);
    try {
      const { page, faults } = await openPage(context);
      await page.goto(served.url);
      await waitForGame(page);
      await controlled(page);

      const marker = `<meta name="octoblock-test-build" content="${Date.now()}">`;
      const html = readFileSync(path.join(folder, 'index.html'), 'utf8').replace('<head>', `<head>\n${marker}`);
      writeFileSync(path.join(folder, 'index.html'), html);
      await page.reload();
      await waitForGame(page);
      assert.ok((await page.content()).includes(marker), 'the reload showed the old page');

      // The copy now holds the new page: offline, the marked page comes back.
      await served.close();
      await context.setOffline(true);
      await page.reload();
      await waitForGame(page);
      assert.ok((await page.content()).includes(marker), 'the copy kept the old page');
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
      await served.close();
    }
  });
});
