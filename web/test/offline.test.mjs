// The service worker's copy: after a first visit the game starts and plays with no server and no
// network, and while online a changed bundle still reaches the page.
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
  tutorialMoves,
  waitForGame,
  waitForInput,
  waitForState,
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
