// The wasm heap after the bot's twenty games, beside the page's JavaScript heap.
import { newPhoneContext } from '../test/browser.mjs';
import { mib } from './stats.mjs';

const games = 20;

export async function benchHeap({ browser, gameUrl }) {
  const context = await newPhoneContext(browser);
  try {
    const page = await context.newPage();
    const started = Date.now();
    await page.goto(`${gameUrl}?autoplay=1&games=${games}&seed=1`);
    await page.waitForFunction(() => window.octoblock && /^autoplay:/m.test(window.octoblock.botOutput()), null, {
      timeout: 30 * 60 * 1000,
      polling: 1000,
    });
    const elapsed = (Date.now() - started) / 1000;
    const { heap, summary, script } = await page.evaluate(() => ({
      heap: window.octoblock.heap(),
      summary: window.octoblock.botOutput().split('\n').find((line) => line.startsWith('autoplay:')),
      script: performance.memory ? performance.memory.usedJSHeapSize : null,
    }));
    console.log(`memory after ${games} bot games (${elapsed.toFixed(0)} s in the browser):`);
    console.log(`  ${summary}`);
    console.log(`  wasm heap   ${mib(heap.totalBytes)} reserved, ${mib(heap.usedBytes)} in use`);
    if (script !== null) {
      console.log(`  JS heap     ${mib(script)} in use`);
    }
  } finally {
    await context.close();
  }
}
