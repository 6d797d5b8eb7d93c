// The browser benchmarks: bundle size, first frame, frame intervals, main-thread busy time and heap. Figures are printed,
// never judged. Name benchmarks to run only those: node web/bench/run.mjs size firstframe frames busy heap
import path from 'node:path';

import { startServer } from '../serve.mjs';
import { launchBrowser, requireBundle, serveBundle, webDir } from '../test/browser.mjs';
import { benchBusy } from './busy.mjs';
import { benchFirstFrame } from './firstframe.mjs';
import { benchFrames } from './frames.mjs';
import { benchHeap } from './heap.mjs';
import { benchBundleSize } from './size.mjs';

const benches = {
  size: benchBundleSize,
  firstframe: benchFirstFrame,
  frames: benchFrames,
  busy: benchBusy,
  heap: benchHeap,
};
const wanted = process.argv.slice(2);
for (const name of wanted) {
  if (!(name in benches)) {
    console.error(`bench: no benchmark "${name}"; the benchmarks are ${Object.keys(benches).join(', ')}`);
    process.exit(2);
  }
}

requireBundle();
const game = await serveBundle();
// The bare page is served from its own folder: the bundle's server serves the bundle only.
const bare = await startServer({ root: path.join(webDir, 'bench') });
const browser = await launchBrowser();
try {
  const setting = { browser, gameUrl: game.url, bareUrl: `${bare.url}bare.html` };
  for (const [name, bench] of Object.entries(benches)) {
    if (wanted.length === 0 || wanted.includes(name)) {
      await bench(setting);
    }
  }
} finally {
  await browser.close();
  await game.close();
  await bare.close();
}
