// A game shared from the page by its link, and links opened: the page plays the game a link carries
// back at its recorded pace, in memory, and ends on the line `--replay` ends on; a forged or damaged
// link ends on one line too, with a new game offered and no console error.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { deflateSync } from 'node:zlib';

import { Finger, newPhoneContext, openPage, repoDir, storedPrefs, tapControl } from './browser.mjs';
import { usePhoneBrowser } from './suite.mjs';

const timeout = 240000;
const replay = readFileSync(path.join(repoDir, 'tests', 'replays', 'bot-seed-11-v2.replay'), 'utf8');
const recordedScore = Number(/^score (\d+)$/m.exec(replay)[1]);
const daily = readFileSync(path.join(repoDir, 'tests', 'replays', 'bot-daily-2027-01-01-v3.replay'), 'utf8');

function deflated(text) {
  return '#r=z.' + deflateSync(Buffer.from(text)).toString('base64url');
}

// The page has no share sheet and a clipboard that keeps what it is given.
function clipboardOnly() {
  delete Navigator.prototype.share;
  navigator.clipboard.writeText = (text) => {
    window.copiedText = text;
    return Promise.resolve();
  };
}

describe('a link that carries a game', () => {
  const suite = usePhoneBrowser();

  // Opens the link in a context of its own and waits for the line the game ends on.
  async function opened(fragment, { within = 180000 } = {}) {
    const context = await newPhoneContext(suite.browser);
    const { page, faults } = await openPage(context);
    await page.goto(suite.served.url + fragment);
    await page.waitForFunction(() => !document.getElementById('link-end').hidden, null, {
      timeout: within,
      polling: 250,
    });
    const ended = await page.evaluate(() => ({
      line: document.getElementById('link-line').textContent,
      offer: document.getElementById('link-play').textContent,
      stored: localStorage.length,
    }));
    return { context, page, faults, ...ended };
  }

  test('a game shared by the clipboard checks when its link is opened afresh', { timeout }, async () => {
    const context = await newPhoneContext(suite.browser);
    try {
      const { page, faults } = await openPage(context);
      await page.addInitScript(clipboardOnly);
      await page.goto(`${suite.served.url}?autoplay=1&games=2&seed=11&ads=none`);
      await page.waitForFunction(() => window.octoblock?.botOutput().includes('autoplay:'), null, {
        timeout: 180000,
        polling: 500,
      });
      await tapControl(page, await Finger.on(page), 'share button');
      await page.waitForFunction(() => typeof window.copiedText === 'string', null, { timeout: 10000 });
      const copied = await page.evaluate(() => window.copiedText);
      const [, score, link] = /^octoblock: ([\d,]+) (\S+)$/.exec(copied) ?? [];
      assert.ok(link?.startsWith(`${suite.served.url}#r=z.`), copied);
      assert.equal(await page.evaluate(() => document.getElementById('shared').textContent), 'Link copied');
      // A median bot game's link is well within the 4 KB a link may take.
      assert.ok(link.length < 4096, `${link.length} characters`);
      assert.deepEqual(faults, []);

      const shown = await opened(link.slice(suite.served.url.length));
      try {
        assert.equal(shown.line, `checked: score ${score.replaceAll(',', '')}`);
        assert.equal(shown.offer, 'Play this seed');
        // Played in memory: the store of the page that opened the link is never written.
        assert.equal(shown.stored, 0);
        assert.equal(await storedPrefs(shown.page), null);
        assert.deepEqual(shown.faults, []);
      } finally {
        await shown.context.close();
      }
    } finally {
      await context.close();
    }
  });

  const forged = [
    {
      what: 'a changed score',
      fragment: deflated(replay.replace(/^score \d+$/m, `score ${recordedScore + 2}`)),
      line: `this replay does not check: the game scored ${recordedScore}, and the replay says ${recordedScore + 2}`,
      offer: 'Play this seed',
      again: '?seed=11',
    },
    {
      what: 'a changed draw',
      fragment: deflated(replay.replace(/^draw (\d+) (\d+)/m, (_, shape, colour) => `draw ${shape} ${(colour % 7) + 1}`)),
      line: /^this replay does not check: draw 1 differs: recorded /,
      offer: 'Play this seed',
    },
    {
      what: 'the plain form of the game',
      fragment: '#r=p.' + Buffer.from(replay).toString('base64url'),
      line: `checked: score ${recordedScore}`,
      offer: 'Play this seed',
    },
    {
      what: 'a daily game',
      fragment: deflated(daily),
      line: `checked: score ${/^score (\d+)$/m.exec(daily)[1]}`,
      offer: 'Play this daily game',
      again: '?daily=2027-01-01',
    },
  ];
  const damaged = [
    {
      what: 'a cut fragment',
      fragment: deflated(replay).slice(0, 400),
      line: "this link is damaged: the link's replay is cut short",
    },
    {
      what: 'a fragment of megabytes',
      fragment: '#r=z.' + 'A'.repeat(1500000),
      line: "this link is damaged: the link is longer than any replay's, 1398104 characters",
    },
    {
      what: 'text that is not base64url',
      fragment: '#r=z.eNq+dV0tu',
      line: 'this link is damaged: the link holds a character that is not base64url, at 4',
    },
    {
      what: 'a deflate bomb',
      fragment: deflated(' '.repeat(8 << 20)),
      line: "this link is damaged: the link's replay is larger than 1 MiB",
    },
    {
      what: 'text that is no replay',
      fragment: deflated('octoblock replay 2\nseed x\n'),
      line: /^this link is damaged: line 2: /,
    },
  ];
  for (const { what, fragment, line, offer = 'New game', again } of [...forged, ...damaged]) {
    test(`a link with ${what} ends on its one line`, { timeout }, async () => {
      const shown = await opened(fragment);
      try {
        if (typeof line === 'string') {
          assert.equal(shown.line, line);
        } else {
          assert.match(shown.line, line);
        }
        assert.equal(shown.offer, offer);
        assert.equal(shown.stored, 0);
        assert.deepEqual(shown.faults, []);
        // The offer is a new game, without the link: the same game afresh where the link could be read.
        await Promise.all([shown.page.waitForNavigation(), shown.page.click('#link-play')]);
        assert.equal(new URL(shown.page.url()).hash, '');
        if (again) {
          assert.equal(new URL(shown.page.url()).search, again);
        }
      } finally {
        await shown.context.close();
      }
    });
  }
});
