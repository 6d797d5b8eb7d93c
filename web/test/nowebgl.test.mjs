// A browser that cannot draw WebGL gets a message that says so, never a blank screen or a game that
// fails half way.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launchBrowser, newPhoneContext, openPage, requireBundle, serveBundle } from './browser.mjs';

const timeout = 120000;

// WebGL refused by the browser's switch, and by a browser whose canvases give no WebGL context.
const refusals = [
  { what: 'with WebGL switched off', args: ['--disable-webgl', '--disable-3d-apis'], script: null },
  {
    what: 'where a canvas gives no WebGL context',
    args: [],
    script: () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function getContext(kind, ...rest) {
        return /webgl/i.test(kind) ? null : original.call(this, kind, ...rest);
      };
    },
  },
];

describe('the page without WebGL', () => {
  let served;

  before(async () => {
    requireBundle();
    served = await serveBundle();
  });

  after(async () => {
    await served?.close();
  });

  for (const { what, args, script } of refusals) {
    test(`${what}, shows the message and does not load the game`, { timeout }, async () => {
      const browser = await launchBrowser({ args });
      try {
        const context = await newPhoneContext(browser);
        if (script) {
          await context.addInitScript(script);
        }
        const { page, faults } = await openPage(context);
        const requested = [];
        page.on('request', (request) => requested.push(new URL(request.url()).pathname));
        await page.goto(served.url, { waitUntil: 'load' });
        await page.waitForTimeout(1500);

        const message = page.locator('#nowebgl');
        assert.equal(await message.isVisible(), true);
        assert.match(await message.innerText(), /WebGL/);
        const box = await message.boundingBox();
        assert.ok(box.width > 300 && box.height > 300, `the message is ${JSON.stringify(box)}`);
        assert.equal(await page.locator('#canvas').isVisible(), false);
        assert.equal(await page.locator('#loading').isVisible(), false);
        assert.equal(await page.evaluate(() => typeof window.octoblock), 'undefined');
        assert.deepEqual(
          requested.filter((name) => /octoblock\.(js|wasm|data)$/.test(name)),
          [],
          'the game was fetched',
        );
        assert.deepEqual(faults, []);
      } finally {
        await browser.close();
      }
    });
  }
});
