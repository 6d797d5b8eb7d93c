// Where the page's main thread spends its time in a bot game, while a piece is dragged, or from the
// navigation on a first visit with the CPU slowed four times: the JavaScript and wasm functions the
// sampling profiler saw most, by their own time and by the time under them.
// node web/bench/profile.mjs [bot|drag|start] [seconds]; a bundle linked with --profiling-funcs names its
// wasm functions (OCTO_WEB_DIR points at it).
import { Finger, launchBrowser, newPhoneContext, requireBundle, restingSlot, savedPrefs, seedStorage, serveBundle, waitForInput } from '../test/browser.mjs';

const what = process.argv[2] ?? 'bot';
const seconds = Number(process.argv[3] ?? 10);
const top = 40;
// OCTO_PROFILE_UNDER=NAME also breaks down the time of the functions whose names hold NAME.
const under = process.env.OCTO_PROFILE_UNDER;

function summarise(profile) {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) {
    for (const child of node.children ?? []) {
      parent.set(child, node.id);
    }
  }
  const name = (node) => {
    const frame = node.callFrame;
    return `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}:${frame.lineNumber}`;
  };
  const self = new Map();
  const total = new Map();
  const intervals = profile.timeDeltas;
  let sampled = 0;
  profile.samples.forEach((id, i) => {
    const dt = (intervals[i + 1] ?? 0) / 1000;
    sampled += dt;
    const leaf = byId.get(id);
    self.set(name(leaf), (self.get(name(leaf)) ?? 0) + dt);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const key = name(byId.get(at));
      if (!seen.has(key)) {
        seen.add(key);
        total.set(key, (total.get(key) ?? 0) + dt);
      }
    }
  });
  const print = (title, table) => {
    console.log(`${title} (ms over ${seconds} s, of ${sampled.toFixed(0)} ms sampled):`);
    for (const [key, value] of [...table.entries()].sort((a, b) => b[1] - a[1]).slice(0, top)) {
      console.log(`  ${value.toFixed(1).padStart(9)}  ${key}`);
    }
  };
  print('self time', self);
  print('total time', total);
  if (under) {
    // What the functions called `under` spend their time on: each function below them, once a sample.
    const below = new Map();
    profile.samples.forEach((id, i) => {
      const dt = (intervals[i + 1] ?? 0) / 1000;
      const path = [];
      for (let at = id; at !== undefined; at = parent.get(at)) {
        path.push(name(byId.get(at)));
      }
      const from = path.findIndex((key) => key.includes(under));
      for (const key of new Set(path.slice(0, Math.max(from + 1, 0)))) {
        below.set(key, (below.get(key) ?? 0) + dt);
      }
    });
    print(`under ${under}`, below);
  }
}

requireBundle();
const served = await serveBundle();
const browser = await launchBrowser();
try {
  const context = await newPhoneContext(browser);
  await seedStorage(context, { 'octoblock/prefs': savedPrefs() });
  const page = await context.newPage();
  const url = `${served.url}?seed=1${what === 'bot' ? '&autoplay=1&games=1000' : ''}`;
  // As the first-frame benchmark does: the slowdown and the profiler belong to the page's renderer
  // process, which the measured navigation keeps.
  await page.goto(what === 'start' ? new URL('not-a-file', served.url).href : url);
  const session = await context.newCDPSession(page);
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 100 });
  if (what === 'start') {
    await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await session.send('Profiler.start');
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.octoblock && typeof window.octoblock.firstFrameMs === 'number', null, { timeout: 120000 });
    console.log(`first frame at ${(await page.evaluate(() => window.octoblock.firstFrameMs)).toFixed(0)} ms`);
    await page.waitForTimeout(seconds * 1000);
  } else if (what === 'bot') {
    await page.waitForFunction(() => window.octoblock && window.octoblock.dump().screen !== 'None', null, { timeout: 120000 });
    await page.waitForTimeout(2000);
    await session.send('Profiler.start');
    await page.waitForTimeout(seconds * 1000);
  } else {
    await page.waitForFunction(() => window.octoblock && window.octoblock.dump().screen !== 'None', null, { timeout: 120000 });
    await waitForInput(page);
    const start = await restingSlot(page, 0);
    const low = await page.evaluate(() => window.octoblock.squareToPage(0, 0));
    const high = await page.evaluate(() => window.octoblock.squareToPage(7, 7));
    const finger = await Finger.on(page);
    await finger.down(start);
    await finger.moveTo(low, 10);
    await session.send('Profiler.start');
    const end = Date.now() + seconds * 1000;
    for (let leg = 0; Date.now() < end; ++leg) {
      await finger.moveTo(leg % 2 === 0 ? high : low, 30);
    }
  }
  const { profile } = await session.send('Profiler.stop');
  summarise(profile);
} finally {
  await browser.close();
  await served.close();
}
