// Time from navigation to the first frame, on the machine's own CPU and slowed four times as a mid-range
// phone would be, beside the bare page's first frame under the same slowdown. Each run is a first visit (a new
// context: no HTTP cache, no service worker).
import { newPhoneContext } from '../test/browser.mjs';
import { median, ms } from './stats.mjs';

const runs = 5;
const slowdown = 4;

async function firstFrame(browser, url, read, rate) {
  const context = await newPhoneContext(browser);
  try {
    const page = await context.newPage();
    // Without the game's own mark, the first animation frame after its page interface appears.
    await page.addInitScript(() => {
      const look = (time) => {
        if (window.octoblock) {
          window.octoblockSeenMs = time;
          return;
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    // The slowdown belongs to the page's renderer process: the page is first put on the origin it is
    // measured on (a missing file, so nothing of the bundle is cached), so that the navigation that
    // is measured keeps that process and its slowdown.
    await page.goto(new URL('not-a-file', url).href);
    const session = await context.newCDPSession(page);
    await session.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(url, { waitUntil: 'commit' });
    return await read(page);
  } finally {
    await context.close();
  }
}

async function gameFirstFrame(page) {
  await page.waitForFunction(() => window.octoblockSeenMs !== undefined, null, { timeout: 120000 });
  try {
    await page.waitForFunction(() => typeof window.octoblock.firstFrameMs === 'number', null, { timeout: 5000 });
    return { value: await page.evaluate(() => window.octoblock.firstFrameMs), how: 'the game\'s firstFrameMs' };
  } catch {
    return { value: await page.evaluate(() => window.octoblockSeenMs), how: 'the first frame with window.octoblock' };
  }
}

async function bareFirstFrame(page) {
  await page.waitForFunction(() => window.bareFirstFrameMs !== undefined, null, { timeout: 60000 });
  return { value: await page.evaluate(() => window.bareFirstFrameMs), how: 'bare' };
}

function spread(values) {
  return (
    `median ${ms(median(values))}, range ${ms(Math.min(...values))} to ${ms(Math.max(...values))}  ` +
    `[${values.map((v) => v.toFixed(0)).join(', ')}]`
  );
}

export async function benchFirstFrame({ browser, gameUrl, bareUrl }) {
  for (const rate of [1, slowdown]) {
    const game = [];
    const bare = [];
    let how = '';
    for (let i = 0; i < runs; ++i) {
      const result = await firstFrame(browser, `${gameUrl}?seed=1`, gameFirstFrame, rate);
      game.push(result.value);
      how = result.how;
      bare.push((await firstFrame(browser, bareUrl, bareFirstFrame, rate)).value);
    }
    console.log(`first drawn frame after navigation, CPU slowed ${rate}x, ${runs} first visits each, game and bare alternating (${how}):`);
    console.log(`  game        ${spread(game)}`);
    console.log(`  bare page   ${spread(bare)}`);
    console.log(`  game / bare ${(median(game) / median(bare)).toFixed(1)}x (medians)`);
  }
}
