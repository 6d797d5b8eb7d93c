// What every browser suite shares: the bundle served and a browser launched before its tests, both
// taken down after them. Kept apart from browser.mjs, which the benchmarks use outside the test runner.
import { after, before } from 'node:test';

import { launchBrowser, requireBundle, serveBundle } from './browser.mjs';

export function usePhoneBrowser() {
  const suite = { served: null, browser: null };
  before(async () => {
    requireBundle();
    suite.served = await serveBundle();
    suite.browser = await launchBrowser();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.served?.close();
  });
  return suite;
}
