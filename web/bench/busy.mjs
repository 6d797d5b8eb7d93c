// How long the page's main thread is busy per frame, in a bot game and while a finger drags a piece
// back and forth over the board, beside the bare page under the same finger: the browser's own trace of
// the renderer's main thread, its top-level tasks summed over the frames the page drew.
import { Finger, newPhoneContext, restingSlot, savedPrefs, seedStorage, waitForInput } from '../test/browser.mjs';
import { median } from './stats.mjs';

// OCTO_BUSY_SECONDS and OCTO_BUSY_RUNS shorten a run, to try the benchmark itself.
const seconds = Number(process.env.OCTO_BUSY_SECONDS ?? 20);
const runs = Number(process.env.OCTO_BUSY_RUNS ?? 3);
const categories = ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline'];

// The trace of everything the browser does while `act` runs.
async function trace(browser, act) {
  const session = await browser.newBrowserCDPSession();
  const events = [];
  session.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const complete = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
  await session.send('Tracing.start', { traceConfig: { includedCategories: categories }, transferMode: 'ReportEvents' });
  try {
    await act();
  } finally {
    await session.send('Tracing.end');
    await complete;
    await session.detach();
  }
  return events;
}

// The renderer main thread that ran the most animation frames is the measured page's.
function busyPerFrame(events) {
  const mains = new Set(
    events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`),
  );
  const frames = new Map();
  for (const e of events) {
    const thread = `${e.pid}:${e.tid}`;
    if (e.name === 'FireAnimationFrame' && mains.has(thread)) {
      frames.set(thread, [...(frames.get(thread) ?? []), e.ts]);
    }
  }
  const [thread, times] = [...frames.entries()].sort((a, b) => b[1].length - a[1].length)[0];
  const start = Math.min(...times);
  const end = Math.max(...times);
  // Top-level tasks only: a task inside another (a nested run loop) is already counted in it.
  const tasks = events
    .filter((e) => e.ph === 'X' && e.name === 'RunTask' && `${e.pid}:${e.tid}` === thread && e.ts >= start && e.ts < end)
    .sort((a, b) => a.ts - b.ts);
  let busy = 0;
  let reached = 0;
  for (const task of tasks) {
    const from = Math.max(task.ts, reached);
    const to = task.ts + (task.dur ?? 0);
    if (to > from) {
      busy += to - from;
      reached = to;
    }
  }
  return { msPerFrame: busy / 1000 / (times.length - 1), frames: times.length - 1 };
}

// A finger put down at `start` (on the game, a tray piece), brought to `low` and swept between `low` and
// `high` a step a frame until the time is up, then back to `start`: nothing is dropped, so every run
// drags the same piece.
async function sweep(page, { start, low, high }) {
  const finger = await Finger.on(page);
  await finger.down(start);
  await finger.moveTo(low, 10);
  const end = Date.now() + seconds * 1000;
  for (let leg = 0; Date.now() < end; ++leg) {
    await finger.moveTo(leg % 2 === 0 ? high : low, 30);
  }
  await finger.moveTo(start, 10);
  await finger.up();
}

async function gamePage(browser, url) {
  const context = await newPhoneContext(browser);
  // A returning player: no tutorial in the way of the drag.
  await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.octoblock && window.octoblock.dump().screen !== 'None', null, {
    timeout: 120000,
  });
  return { context, page };
}

async function barePage(browser, url) {
  const context = await newPhoneContext(browser);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.bareFirstFrameMs !== undefined);
  return { context, page };
}

async function botGame(browser, { gameUrl }) {
  const { context, page } = await gamePage(browser, `${gameUrl}?autoplay=1&games=1000&seed=1`);
  try {
    // The loading scene's first seconds are not what a player sits through in a game.
    await page.waitForTimeout(2000);
    return busyPerFrame(await trace(browser, () => page.waitForTimeout(seconds * 1000)));
  } finally {
    await context.close();
  }
}

async function bareStill(browser, { bareUrl }) {
  const { context, page } = await barePage(browser, bareUrl);
  try {
    await page.waitForTimeout(2000);
    return busyPerFrame(await trace(browser, () => page.waitForTimeout(seconds * 1000)));
  } finally {
    await context.close();
  }
}

async function gameDrag(browser, { gameUrl }) {
  const { context, page } = await gamePage(browser, `${gameUrl}?seed=1`);
  try {
    await waitForInput(page);
    const points = {
      start: await restingSlot(page, 0),
      low: await page.evaluate(() => window.octoblock.squareToPage(0, 0)),
      high: await page.evaluate(() => window.octoblock.squareToPage(7, 7)),
    };
    return busyPerFrame(await trace(browser, () => sweep(page, points)));
  } finally {
    await context.close();
  }
}

async function bareDrag(browser, { bareUrl }) {
  const { context, page } = await barePage(browser, bareUrl);
  try {
    await page.waitForTimeout(500);
    const points = { start: { x: 200, y: 800 }, low: { x: 60, y: 300 }, high: { x: 350, y: 650 } };
    return busyPerFrame(await trace(browser, () => sweep(page, points)));
  } finally {
    await context.close();
  }
}

function line(name, results) {
  const values = results.map((r) => r.msPerFrame);
  return (
    `  ${name.padEnd(16)} median ${median(values).toFixed(2)} ms/frame  ` +
    `[${values.map((v) => v.toFixed(2)).join(', ')}], ${median(results.map((r) => r.frames))} frames`
  );
}

export async function benchBusy(setting) {
  const { browser } = setting;
  console.log(`main-thread busy time per frame, ${runs} runs of ${seconds} s each, game and bare alternating:`);
  const cases = [
    ['bot game', botGame, bareStill],
    ['drag', gameDrag, bareDrag],
  ];
  for (const [name, game, bare] of cases) {
    const games = [];
    const bares = [];
    for (let i = 0; i < runs; ++i) {
      games.push(await game(browser, setting));
      bares.push(await bare(browser, setting));
    }
    console.log(line(`${name}, game`, games));
    console.log(line(`${name}, bare`, bares));
    const ratio = median(games.map((r) => r.msPerFrame)) / median(bares.map((r) => r.msPerFrame));
    console.log(`  ${name}: game / bare ${ratio.toFixed(2)}x (medians)`);
  }
}
