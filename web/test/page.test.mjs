// The page around the game: a full-screen portrait canvas that a finger cannot scroll, zoom, select or
// open a menu on, installable to a home screen, with its offline copy registered.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  frames,
  launchPersistentPhone,
  newPhoneContext,
  openPage,
  phone,
  waitForGame,
  watchFaults,
} from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 120000;

async function touches(session, page, type, points) {
  await session.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
  await frames(page, 1);
}

describe('the page shell', () => {
  const suite = usePhoneBrowser();

  test('fills a phone screen with the game canvas and nothing else', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=1`);
      await waitForGame(page);
      await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 5000 });
      const shell = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const box = canvas.getBoundingClientRect();
        const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content ?? null;
        const style = getComputedStyle(document.body);
        return {
          viewport: meta('viewport'),
          themeColor: meta('theme-color'),
          manifest: document.querySelector('link[rel="manifest"]')?.getAttribute('href'),
          touchIcon: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
          icon: document.querySelector('link[rel="icon"]')?.getAttribute('href'),
          box: [box.left, box.top, box.width, box.height],
          pixels: [canvas.width, canvas.height],
          ratio: devicePixelRatio,
          touchAction: getComputedStyle(canvas).touchAction,
          userSelect: style.userSelect,
          overflow: style.overflow,
          scrollable: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
          noWebgl: document.getElementById('nowebgl').hidden,
        };
      });
      assert.equal(
        shell.viewport,
        'width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no, viewport-fit=cover',
      );
      assert.equal(shell.themeColor, '#10162b');
      assert.equal(shell.manifest, 'manifest.webmanifest');
      assert.equal(shell.touchIcon, 'apple-touch-icon.png');
      assert.equal(shell.icon, 'icon.svg');
      assert.deepEqual(shell.box, [0, 0, phone.viewport.width, phone.viewport.height]);
      assert.equal(shell.ratio, phone.deviceScaleFactor);
      // The game sizes its drawing buffer to the screen's device pixels.
      assert.ok(Math.abs(shell.pixels[0] - phone.viewport.width * phone.deviceScaleFactor) <= 1, `${shell.pixels}`);
      assert.ok(Math.abs(shell.pixels[1] - phone.viewport.height * phone.deviceScaleFactor) <= 1, `${shell.pixels}`);
      assert.equal(shell.touchAction, 'none');
      assert.equal(shell.userSelect, 'none');
      assert.equal(shell.overflow, 'hidden');
      assert.equal(shell.scrollable, false);
      assert.equal(shell.noWebgl, true);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('a finger neither scrolls nor zooms it, and a long press opens no menu', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      const { page, faults } = await openPage(context);
      await page.goto(`${suite.served.url}?seed=1`);
      await waitForGame(page);
      const session = await context.newCDPSession(page);
      // A swipe up from near the bottom edge, then a pinch apart in the middle.
      await touches(session, page, 'touchStart', [[200, 880]]);
      for (let y = 860; y >= 300; y -= 80) {
        await touches(session, page, 'touchMove', [[200, y]]);
      }
      await touches(session, page, 'touchEnd', []);
      await touches(session, page, 'touchStart', [[190, 450], [220, 470]]);
      for (let spread = 20; spread <= 160; spread += 20) {
        await touches(session, page, 'touchMove', [[190 - spread, 450 - spread], [220 + spread, 470 + spread]]);
      }
      await touches(session, page, 'touchEnd', []);
      await frames(page, 10);
      const view = await page.evaluate(() => ({
        scroll: [scrollX, scrollY, document.scrollingElement.scrollTop],
        scale: visualViewport.scale,
        offset: [visualViewport.offsetLeft, visualViewport.offsetTop],
        selection: String(getSelection()),
      }));
      assert.deepEqual(view, { scroll: [0, 0, 0], scale: 1, offset: [0, 0], selection: '' });

      const menuOpened = await page.evaluate(() => {
        const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 200, clientY: 450 });
        return document.getElementById('canvas').dispatchEvent(event);
      });
      assert.equal(menuOpened, false, 'the context menu was let through');
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  test('is installable: a manifest Chromium accepts, icons that load, and a service worker for the page', { timeout }, async () => {
    // Chromium offers installation only from a profile on disk, never an incognito-like context.
    const profile = mkdtempSync(path.join(tmpdir(), 'octoblock-profile-'));
    const context = await launchPersistentPhone(profile);
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      const faults = watchFaults(page);
      await page.goto(suite.served.url);
      await waitForGame(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
      const worker = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        return { script: registration.active.scriptURL, scope: registration.scope };
      });
      assert.deepEqual(worker, { script: `${suite.served.url}sw.js`, scope: suite.served.url });

      const session = await context.newCDPSession(page);
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const { errors } = await session.send('Page.getAppManifest');
      assert.deepEqual(errors, []);

      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      assert.equal(manifest.name, 'octoblock');
      assert.equal(manifest.start_url, '.');
      assert.equal(manifest.scope, '.');
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.orientation, 'portrait');
      assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
      const purposes = manifest.icons.flatMap((icon) => icon.purpose.split(' '));
      assert.ok(purposes.includes('any') && purposes.includes('maskable'), purposes.join());
      assert.ok(manifest.icons.some((icon) => icon.src === 'icon.svg' && icon.sizes === 'any'));

      const icons = [...new Set([...manifest.icons.map((icon) => icon.src), 'apple-touch-icon.png'])];
      const loaded = await page.evaluate(async (sources) => {
        const sizes = {};
        for (const source of sources) {
          const image = new Image();
          image.src = source;
          await image.decode();
          sizes[source] = [image.naturalWidth, image.naturalHeight];
        }
        return sizes;
      }, icons);
      for (const [source, [width, height]] of Object.entries(loaded)) {
        assert.ok(width >= 180 && width === height, `${source} is ${width} by ${height}`);
      }
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
});
