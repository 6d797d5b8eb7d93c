// The bundle a phone downloads: each file and all three, raw and gzipped at level 9.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { bundleDir } from '../test/browser.mjs';
import { kib } from './stats.mjs';

export async function benchBundleSize() {
  const names = ['octoblock.js', 'octoblock.wasm', 'octoblock.data'];
  let raw = 0;
  let gzipped = 0;
  console.log('web bundle size (raw, gzip -9):');
  for (const name of names) {
    const bytes = readFileSync(path.join(bundleDir, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    console.log(`  ${name.padEnd(16)} ${kib(bytes.length).padStart(12)} ${kib(packed).padStart(12)}`);
  }
  console.log(`  ${'together'.padEnd(16)} ${kib(raw).padStart(12)} ${kib(gzipped).padStart(12)}`);
}
