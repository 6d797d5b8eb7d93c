// What the browser tests, the benchmarks and the screenshot share: starting Debian's Chromium, a phone's
// page, the page's faults, frames, and fingers on the screen through the DevTools protocol.
import { accessSync, constants, existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { startServer } from '../serve.mjs';

export const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const repoDir = path.resolve(webDir, '..');
// OCTO_WEB_DIR points the tests at another bundle folder.
export const bundleDir = path.resolve(process.env.OCTO_WEB_DIR ?? path.join(repoDir, 'build', 'web'));

export const phone = {
  viewport: { width: 412, height: 915 },
  isMobile: true,
  hasTouch: true,
  deviceScaleFactor: 2.625,
};

export const launchArgs = [
  // WebGL in a headless browser with no GPU.
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  // Nothing but the page's own traffic, and no first-run work that competes with it.
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

function onPath(name) {
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    const candidate = path.join(folder || '.', name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // Not in this folder.
    }
  }
  return null;
}

export function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  const found = onPath('chromium') ?? onPath('chromium-browser');
  if (found === null) {
    throw new Error('no chromium on PATH: run scripts/setup, or set CHROMIUM to the browser to use');
  }
  return found;
}

export function launchBrowser({ args = [] } = {}) {
  return chromium.launch({ executablePath: chromiumPath(), args: [...launchArgs, ...args] });
}

// A browser with a profile on disk, the only kind Chromium will offer to install a page from.
export function launchPersistentPhone(profileDir, { args = [] } = {}) {
  return chromium.launchPersistentContext(profileDir, {
    executablePath: chromiumPath(),
    args: [...launchArgs, ...args],
    ...phone,
    serviceWorkers: 'allow',
  });
}

export function newPhoneContext(browser, options = {}) {
  return browser.newContext({ ...phone, serviceWorkers: 'allow', ...options });
}

// The bundle must be there: a test run without it is a failure to build, never a pass.
export function requireBundle() {
  const missing = ['index.html', 'octoblock.js', 'octoblock.wasm', 'octoblock.data'].filter(
    (name) => !existsSync(path.join(bundleDir, name)),
  );
  if (missing.length > 0) {
    throw new Error(
      `the web bundle in ${bundleDir} lacks ${missing.join(', ')}: build it with ` +
        '"cmake --preset web && cmake --build --preset web"',
    );
  }
}

export function serveBundle(options = {}) {
  return startServer({ root: bundleDir, ...options });
}

// Console errors and uncaught exceptions of a page, kept for a test to fail on. The game's own log
// lines arrive as log and warn; an error is a real fault.
export function watchFaults(page) {
  const faults = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      const where = message.location();
      faults.push(`console error: ${message.text()}${where?.url ? ` (${where.url}:${where.lineNumber})` : ''}`);
    }
  });
  page.on('pageerror', (error) => faults.push(`uncaught: ${error.stack ?? error.message}`));
  return faults;
}

// A page with its faults watched and its game's log kept, for failure messages.
export async function openPage(context) {
  const page = await context.newPage();
  const faults = watchFaults(page);
  const log = [];
  page.on('console', (message) => {
    log.push(`${message.type()}: ${message.text()}`);
    if (log.length > 400) {
      log.shift();
    }
  });
  return { page, faults, log };
}

// Playwright runs its page scripts as if the user had just acted, and a page that has had a user's
// act may start its audio at any time. Reads that must not count as one go through the DevTools
// protocol, which runs them as the page's own.
export async function quietly(page) {
  const session = await page.context().newCDPSession(page);
  const evaluate = async (expression) => {
    const answer = await session.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (answer.exceptionDetails) {
      throw new Error(`${expression}: ${answer.exceptionDetails.exception?.description ?? answer.exceptionDetails.text}`);
    }
    return answer.result.value;
  };
  const waitFor = async (expression, { timeout = 60000, what = expression } = {}) => {
    const end = Date.now() + timeout;
    while (!(await evaluate(`(() => { try { return Boolean(${expression}); } catch { return false; } })()`))) {
      if (Date.now() > end) {
        throw new Error(`no ${what} within ${timeout} ms`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  };
  return { session, evaluate, waitFor };
}

export function frames(page, count = 2) {
  return page.evaluate(async (n) => {
    for (let i = 0; i < n; ++i) {
      await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    }
  }, count);
}

export function dump(page) {
  return page.evaluate(() => window.octoblock.dump());
}

// Polls the game's state until `predicate` holds and returns that state; on a timeout the error
// shows the last state seen.
export async function waitForState(page, predicate, { timeout = 30000, what = 'the awaited state' } = {}) {
  const end = Date.now() + timeout;
  let state = null;
  for (;;) {
    state = await dump(page);
    if (predicate(state)) {
      return state;
    }
    if (Date.now() > end) {
      throw new Error(`no ${what} within ${timeout} ms; the game's last state: ${JSON.stringify(state)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

export function trayPieces(state) {
  return state.tray === null ? 0 : state.tray.split('|').filter((entry) => entry !== '' && entry !== '0').length;
}

// Waits until the game runs and has a screen: its page interface is installed once it runs, and
// the loading scene shows no screen.
export async function waitForGame(page, { timeout = 60000 } = {}) {
  await page.waitForFunction(() => window.octoblock && typeof window.octoblock.dump === 'function', null, {
    timeout,
  });
  await page.waitForFunction(() => window.octoblock.dump().screen !== 'None', null, { timeout, polling: 100 });
}

// Waits for the game to take a finger: its input is attached and nothing is held.
export async function waitForInput(page, { timeout = 30000 } = {}) {
  await page.waitForFunction(
    () => {
      const state = window.octoblock.dump();
      // The tray fills a moment after the game takes input.
      const pieces = state.tray === null ? 0 : state.tray.split('|').filter((e) => e !== '' && e !== '0').length;
      return state.inputAttached === true && state.selected === null && state.screen === 'Gameplay' && pieces > 0;
    },
    null,
    { timeout, polling: 50 },
  );
}

// One finger on the touch screen, through the DevTools protocol as a phone's touches would arrive.
export class Finger {
  static async on(page) {
    return new Finger(page, await page.context().newCDPSession(page));
  }

  constructor(page, session) {
    this.page = page;
    this.session = session;
    this.at = null;
  }

  async send(type, point) {
    await this.session.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: point ? [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [],
    });
    await frames(this.page, 1);
  }

  async down(point) {
    this.at = point;
    await this.send('touchStart', point);
  }

  // Moves in steps, a frame apart, as a finger would.
  async moveTo(point, steps = 6) {
    const from = this.at;
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.send('touchMove', { x: from.x + (point.x - from.x) * t, y: from.y + (point.y - from.y) * t });
    }
    this.at = point;
  }

  async up() {
    await this.send('touchEnd', null);
    this.at = null;
  }

  // The browser takes the touch away, as when a system gesture or a call interrupts it.
  async cancel() {
    await this.send('touchCancel', null);
    this.at = null;
  }

  async tap(point) {
    await this.down(point);
    await frames(this.page, 2);
    await this.up();
    await frames(this.page, 2);
  }
}

// The mouse of a desktop browser, which the game takes as a finger, moved the way Finger moves.
export class Mouse {
  constructor(page) {
    this.page = page;
    this.at = null;
  }

  async down(point) {
    this.at = point;
    await this.page.mouse.move(point.x, point.y);
    await this.page.mouse.down();
    await frames(this.page, 1);
  }

  async moveTo(point, steps = 6) {
    await this.page.mouse.move(point.x, point.y, { steps });
    await frames(this.page, 1);
    this.at = point;
  }

  async up() {
    await this.page.mouse.up();
    await frames(this.page, 1);
    this.at = null;
  }
}

// Where tray slot `slot` is once its piece has stopped moving: a piece that slides or grows into
// the tray, or flies back to it, takes no finger until it is in place.
export async function restingSlot(page, slot) {
  let last = null;
  for (let i = 0; i < 200; ++i) {
    const point = await page.evaluate((n) => window.octoblock.slotToPage(n), slot);
    if (last !== null && Math.hypot(point.x - last.x, point.y - last.y) < 0.25) {
      return point;
    }
    last = point;
    await frames(page, 4);
  }
  throw new Error(`tray slot ${slot} kept moving; last at ${JSON.stringify(last)}`);
}

// Picks the piece in tray slot `slot` and lays its first cube on board square (x, y). The finger goes
// there in one move, as the headless driver's drag does: the game raises the combo each time the held
// piece comes over another spot that would clear lines, so a path across several such spots would
// score more than the same drop made straight. Smaller moves follow, to where the page says, until the
// piece (which rises toward the finger over a few moves) sits on the square.
export async function playPiece(page, finger, slot, x, y) {
  await holdPieceOver(page, finger, slot, x, y);
  await finger.up();
  await frames(page, 2);
}

// Picks the piece in tray slot `slot` and holds it with its first cube over board square (x, y), as
// playPiece does before the release.
export async function holdPieceOver(page, finger, slot, x, y) {
  const start = await restingSlot(page, slot);
  await finger.down(start);
  await frames(page, 2);
  let target = await page.evaluate(([sx, sy]) => window.octoblock.dragTarget(sx, sy), [x, y]);
  if (target === null) {
    await finger.up();
    throw new Error(`tray slot ${slot} did not give a held piece at ${JSON.stringify(start)}`);
  }
  await finger.moveTo(target, 1);
  for (let settle = 0; settle < 30; ++settle) {
    await frames(page, 2);
    target = await page.evaluate(([sx, sy]) => window.octoblock.dragTarget(sx, sy), [x, y]);
    if (Math.hypot(target.x - finger.at.x, target.y - finger.at.y) < 0.5) {
      break;
    }
    await finger.moveTo(target, 1);
  }
}

// The same state twice, a moment apart: no piece moving, no line clearing, no board filling in.
export async function settled(page) {
  let last = null;
  for (let i = 0; i < 100; ++i) {
    await waitForInput(page);
    const state = await dump(page);
    if (last && state.board === last.board && state.tray === last.tray && state.score === last.score) {
      return state;
    }
    last = state;
    await page.waitForTimeout(400);
  }
  throw new Error(`the game did not settle; its last state: ${JSON.stringify(last)}`);
}

// Plays the first placement that fits, with the finger (or mouse) given, and waits for it to score.
export async function playSomePiece(page, finger) {
  const state = await settled(page);
  const placement = findPlacement(state);
  if (placement === null) {
    throw new Error(`no piece of ${state.tray} fits ${state.board}`);
  }
  await playPiece(page, finger, placement.slot, placement.x, placement.y);
  return waitForState(page, (now) => now.score > state.score, { what: 'the drop to score', timeout: 10000 });
}

// Where a named control of the game's interface is once it has come to rest: controls slide and
// grow into place. Null when the control is not there at all.
export async function restingControl(page, name) {
  let last = null;
  for (let i = 0; i < 200; ++i) {
    const point = await page.evaluate((n) => window.octoblock.controlToPage(n), name);
    if (point === null) {
      return null;
    }
    if (last !== null && Math.hypot(point.x - last.x, point.y - last.y) < 0.25) {
      return point;
    }
    last = point;
    await frames(page, 4);
  }
  throw new Error(`the control "${name}" kept moving; last at ${JSON.stringify(last)}`);
}

// Taps a named control of the game's interface; it must be on the screen.
export async function tapControl(page, finger, name) {
  const point = await restingControl(page, name);
  const { width, height } = page.viewportSize();
  if (point === null || point.x < 0 || point.y < 0 || point.x > width || point.y > height) {
    throw new Error(`the control "${name}" is not on the screen (${JSON.stringify(point)})`);
  }
  await finger.tap(point);
}

// A phone hides a page that goes to the background; headless Chromium has no background, so the page's
// visibility is overridden and the event fired as the browser would. 'visible' puts the browser's
// own answer back.
export async function setVisibility(page, visibility) {
  await page.evaluate((wanted) => {
    if (wanted === 'visible') {
      delete document.visibilityState;
      delete document.hidden;
    } else {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => wanted });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, visibility);
  await frames(page, 2);
}

export function storedPrefs(page, key = 'octoblock/prefs') {
  return page.evaluate((name) => localStorage.getItem(name), key);
}

// A tray entry: "count,x0,y0,x1,y1,...,width,height,colour", or "0" for an empty slot.
export function parseTray(tray) {
  return tray
    .split('|')
    .slice(0, 3)
    .map((entry) => {
      const numbers = entry.split(',').map(Number);
      if (numbers.length < 2) {
        return null;
      }
      const cells = [];
      for (let i = 0; i < numbers[0]; ++i) {
        cells.push({ x: numbers[1 + 2 * i], y: numbers[2 + 2 * i] });
      }
      return cells;
    });
}

// The first place where a tray piece fits the board, by the game's rule: the first cube goes on the
// square and every cube lands on an empty square.
export function findPlacement(state) {
  const pieces = parseTray(state.tray);
  const empty = (x, y) => x >= 0 && x < 8 && y >= 0 && y < 8 && state.board[y * 8 + x] === '0';
  for (let slot = 0; slot < pieces.length; ++slot) {
    const cells = pieces[slot];
    if (cells === null) {
      continue;
    }
    for (let x = 0; x < 8; ++x) {
      for (let y = 0; y < 8; ++y) {
        if (cells.every((cell) => empty(cell.x - cells[0].x + x, cell.y - cells[0].y + y))) {
          return { slot, x, y };
        }
      }
    }
  }
  return null;
}

// The tutorial's moves, step by step (the README's script), and the score they end with: a cube
// placed scores 2, a clear scores the combo times the lines times 20, plus 25, and the combo is 2, 4
// and 6 at the three drops.
export const tutorialMoves = [
  { slot: 1, x: 4, y: 4 },
  { slot: 1, x: 3, y: 5 },
  { slot: 1, x: 3, y: 3 },
];
export const tutorialScore = 935;

// A board one move from the end: the domino of the tray's slot 0 fits at (0, 0) and completes no line,
// and afterwards no two by two square is empty for the tray's other piece.
export const lastMoveBoard = (() => {
  const empties = new Set(['0,0', '1,0', '5,0', '0,3', '1,5', '2,1', '3,2', '4,4', '6,6', '7,7']);
  let board = '';
  for (let y = 0; y < 8; ++y) {
    for (let x = 0; x < 8; ++x) {
      board += empties.has(`${x},${y}`) ? '0' : String(1 + ((x + y) % 6));
    }
  }
  return board;
})();
export const lastMoveTray = '2,0,0,1,0,2,1,7|4,0,0,1,0,0,1,1,1,2,2,3|0|';

// Stored progress with the tutorial done, the way the game writes it, for a test to start from.
export function savedPrefs({ ints = {}, floats = {}, strings = {} } = {}) {
  return JSON.stringify({ ints: { '1st-': 1, ...ints }, floats: { 'save-rate-': 6, ...floats }, strings });
}

// Writes stored progress into a context's localStorage before any page of it runs. Only the first
// page load of the context gets it, so that a reload sees what the game saved itself.
export async function seedStorage(context, entries) {
  await context.addInitScript((pairs) => {
    // A tab opened without an opener starts blank, on an opaque origin whose storage throws when touched.
    if (!/^https?:$/.test(location.protocol)) {
      return;
    }
    if (sessionStorage.getItem('octoblock-test/seeded') === null) {
      sessionStorage.setItem('octoblock-test/seeded', '1');
      for (const [key, value] of Object.entries(pairs)) {
        localStorage.setItem(key, value);
      }
    }
  }, entries);
}

export function describeFailure(log) {
  return log.slice(-40).join('\n');
}
