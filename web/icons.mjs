// Draws the PNG icons from icon.svg through Chromium, for the home screens that take no SVG (Safari's
// apple-touch-icon) and the installers that want fixed sizes. Run it after changing icon.svg:
//
//   node web/icons.mjs
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { launchBrowser, webDir } from './test/browser.mjs';

const sizes = [
  ['icon-192.png', 192],
  ['icon-512.png', 512],
  ['apple-touch-icon.png', 180],
];

const svg = readFileSync(path.join(webDir, 'icon.svg'), 'utf8');
const browser = await launchBrowser();
try {
  for (const [name, size] of sizes) {
    const context = await browser.newContext({ viewport: { width: size, height: size }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.setContent(
      `<!doctype html><style>html,body{margin:0;background:#10162b}img{display:block;width:${size}px;height:${size}px}</style>` +
        `<img src="data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}">`,
    );
    await page.locator('img').evaluate((image) => image.decode());
    writeFileSync(path.join(webDir, name), await page.screenshot({ type: 'png', omitBackground: false }));
    console.log(`icons: web/${name} (${size} by ${size})`);
    await context.close();
  }
} finally {
  await browser.close();
}
