// Frame intervals while the bot plays at the phone's size, measured in the page with
// requestAnimationFrame, beside a bare page that only clears a full-screen WebGL canvas.
import { newPhoneContext } from '../test/browser.mjs';
import { median, ms, quantile } from './stats.mjs';

const seconds = 30;
const budgetMs = 16.7;
// Frame times come in steps of 0.1 ms around 16.67 ms, so a frame on time may read 16.8 ms and count as
// over the budget; one over 20 ms has really missed its display refresh.
const lateMs = 20;

// Animation frame times over `duration` ms, taken inside the page.
function measure(page, duration) {
  return page.evaluate(
    (length) =>
      new Promise((resolve) => {
        const times = [];
        const tick = (time) => {
          times.push(time);
          if (time - times[0] < length) {
            requestAnimationFrame(tick);
          } else {
            resolve(times);
          }
        };
        requestAnimationFrame(tick);
      }),
    duration,
  );
}

function describe(name, times, extra = '') {
  const intervals = times.slice(1).map((time, i) => time - times[i]);
  const over = intervals.filter((interval) => interval > budgetMs).length;
  const late = intervals.filter((interval) => interval > lateMs).length;
  console.log(
    `  ${name.padEnd(10)} ${String(intervals.length).padStart(5)} frames: median ${ms(median(intervals))}, ` +
      `95th percentile ${ms(quantile(intervals, 0.95))}, max ${ms(Math.max(...intervals))}, ` +
      `over ${budgetMs} ms ${over} (${((100 * over) / intervals.length).toFixed(1)}%), ` +
      `over ${lateMs} ms ${late}${extra}`,
  );
}

export async function benchFrames({ browser, gameUrl, bareUrl }) {
  console.log(`frame intervals over ${seconds} s at 412x915, scale 2.625:`);
  const context = await newPhoneContext(browser);
  try {
    const page = await context.newPage();
    await page.goto(`${gameUrl}?autoplay=1&games=1000&seed=1`);
    await page.waitForFunction(() => window.octoblock && window.octoblock.dump().screen !== 'None', null, {
      timeout: 120000,
    });
    // The loading scene's first seconds are not what a player sits through in a game.
    await page.waitForTimeout(2000);
    const times = await measure(page, seconds * 1000);
    const games = await page.evaluate(() => window.octoblock.botOutput().split('\n').filter((l) => l.startsWith('game ')).length);
    describe('bot game', times, `; ${games} games finished`);
  } finally {
    await context.close();
  }
  const bareContext = await newPhoneContext(browser);
  try {
    const page = await bareContext.newPage();
    await page.goto(bareUrl);
    await page.waitForFunction(() => window.bareFirstFrameMs !== undefined);
    await page.waitForTimeout(2000);
    describe('bare page', await measure(page, seconds * 1000));
  } finally {
    await bareContext.close();
  }
}
