// The static server: what it serves, with which types, and everything it refuses.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { fileNameOf, startServer } from '../serve.mjs';

const serverScript = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', 'serve.mjs');

// Raw requests, because fetch and URL would normalise away the paths these tests send.
function get(url, pathText, { method = 'GET', headers = {} } = {}) {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    const outgoing = request({ host: hostname, port, path: pathText, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }),
      );
    });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

describe('the static server', () => {
  let folder;
  let outside;
  let served;

  before(async () => {
    const base = mkdtempSync(path.join(tmpdir(), 'octoblock-serve-'));
    folder = path.join(base, 'bundle');
    outside = path.join(base, 'outside');
    mkdirSync(folder);
    mkdirSync(outside);
    writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>page</title>');
    writeFileSync(path.join(folder, 'octoblock.js'), 'var x = 1;');
    writeFileSync(path.join(folder, 'octoblock.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
    writeFileSync(path.join(folder, 'octoblock.data'), Buffer.alloc(1000, 7));
    writeFileSync(path.join(folder, 'manifest.webmanifest'), '{"name":"octoblock"}');
    writeFileSync(path.join(folder, 'icon.svg'), '<svg xmlns="http://www.w3.org/2000/svg"/>');
    writeFileSync(path.join(folder, 'sw.js'), 'self.x = 1;');
    writeFileSync(path.join(folder, '.secret'), 'hidden');
    mkdirSync(path.join(folder, 'sub'));
    writeFileSync(path.join(folder, 'sub', 'inner.txt'), 'below the root');
    writeFileSync(path.join(outside, 'private.txt'), 'beside the root');
    symlinkSync(path.join(outside, 'private.txt'), path.join(folder, 'link.txt'));
    served = await startServer({ root: folder });
  });

  after(async () => {
    await served.close();
    rmSync(path.dirname(folder), { recursive: true, force: true });
  });

  test('binds this machine on a free port and names the address', () => {
    assert.match(served.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
    assert.notEqual(served.port, 0);
  });

  const types = [
    ['/', 'text/html; charset=utf-8', '<!doctype html><title>page</title>'],
    ['/index.html', 'text/html; charset=utf-8', '<!doctype html><title>page</title>'],
    ['/octoblock.js', 'text/javascript; charset=utf-8', 'var x = 1;'],
    ['/sw.js', 'text/javascript; charset=utf-8', 'self.x = 1;'],
    ['/octoblock.wasm', 'application/wasm', null],
    ['/octoblock.data', 'application/octet-stream', null],
    ['/manifest.webmanifest', 'application/manifest+json', '{"name":"octoblock"}'],
    ['/icon.svg', 'image/svg+xml', '<svg xmlns="http://www.w3.org/2000/svg"/>'],
    ['/index.html?seed=5&autoplay=1', 'text/html; charset=utf-8', '<!doctype html><title>page</title>'],
  ];
  for (const [pathText, type, body] of types) {
    test(`serves ${pathText} as ${type}, to be revalidated`, async () => {
      const answer = await get(served.url, pathText);
      assert.equal(answer.status, 200);
      assert.equal(answer.headers['content-type'], type);
      assert.equal(answer.headers['cache-control'], 'no-cache');
      if (body !== null) {
        assert.equal(answer.body.toString(), body);
      }
    });
  }

  test('sends the whole of a binary file, and only its headers to HEAD', async () => {
    const wasm = await get(served.url, '/octoblock.wasm');
    assert.deepEqual([...wasm.body], [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
    const data = await get(served.url, '/octoblock.data', { method: 'HEAD' });
    assert.equal(data.status, 200);
    assert.equal(data.headers['content-length'], '1000');
    assert.equal(data.body.length, 0);
  });

  test('answers an unchanged file with 304 and a changed one in full', async () => {
    const first = await get(served.url, '/octoblock.js');
    const again = await get(served.url, '/octoblock.js', { headers: { 'If-None-Match': first.headers.etag } });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    writeFileSync(path.join(folder, 'octoblock.js'), 'var x = 22;');
    const later = new Date(Date.now() + 5000);
    utimesSync(path.join(folder, 'octoblock.js'), later, later);
    const changed = await get(served.url, '/octoblock.js', { headers: { 'If-None-Match': first.headers.etag } });
    assert.equal(changed.status, 200);
    assert.equal(changed.body.toString(), 'var x = 22;');
    writeFileSync(path.join(folder, 'octoblock.js'), 'var x = 1;');
  });

  const refused = [
    ['a file in a subfolder', '/sub/inner.txt'],
    ['a subfolder itself', '/sub'],
    ['a subfolder written with an encoded slash', '/sub%2Finner.txt'],
    ['a backslash path', '/sub%5Cinner.txt'],
    ['a parent folder', '/../outside/private.txt'],
    ['an encoded parent folder', '/%2e%2e/outside/private.txt'],
    ['an encoded parent folder and slash', '/..%2Foutside%2Fprivate.txt'],
    ['a dotfile', '/.secret'],
    ['an encoded dotfile', '/%2Esecret'],
    ['a link that leads out of the folder', '/link.txt'],
    ['a missing file', '/nothing.js'],
    ['a broken escape', '/%E0%A4%A'],
    ['a NUL in the name', '/index.html%00.js'],
  ];
  for (const [what, pathText] of refused) {
    test(`refuses ${what}`, async () => {
      const answer = await get(served.url, pathText);
      assert.equal(answer.status, 404, `${pathText} gave ${answer.status}`);
      assert.doesNotMatch(answer.body.toString(), /below the root|beside the root|hidden/);
    });
  }

  test('refuses to change anything', async () => {
    const answer = await get(served.url, '/index.html', { method: 'POST' });
    assert.equal(answer.status, 405);
    assert.equal(answer.headers.allow, 'GET, HEAD');
  });

  test('names only files directly in the root', () => {
    assert.equal(fileNameOf('/'), 'index.html');
    assert.equal(fileNameOf('/octoblock.wasm'), 'octoblock.wasm');
    assert.equal(fileNameOf('/a/b'), null);
    assert.equal(fileNameOf('/..'), null);
    assert.equal(fileNameOf('relative'), null);
  });

  test('from the command line prints one address, ends on what to open and how to stop, serves on the host and port asked for, and stops when killed', { timeout: 10000 }, async () => {
    // Another loopback address than the default shows that --host is what it binds.
    const child = spawn(process.execPath, [serverScript, '--root', folder, '--host', '127.0.0.2', '--port', '0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    try {
      const lineOf = (stream) =>
        new Promise((resolve, reject) => {
          let text = '';
          stream.on('data', (chunk) => {
            text += chunk;
            if (text.includes('\n')) {
              resolve(text);
            }
          });
          child.once('exit', (code) => reject(new Error(`the server exited with ${code}`)));
        });
      const [line, said] = await Promise.all([lineOf(child.stdout), lineOf(child.stderr)]);
      assert.match(line, /^http:\/\/127\.0\.0\.2:\d+\/\n$/);
      assert.equal(said, `serve: open ${line.trim()} in a browser; Ctrl-C stops the server\n`);
      const answer = await get(line.trim(), '/manifest.webmanifest');
      assert.equal(answer.status, 200);
      assert.equal(answer.headers['content-type'], 'application/manifest+json');
    } finally {
      const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
      child.kill('SIGTERM');
      const { code } = await exited;
      assert.equal(code, 0);
    }
  });

  test('from the command line refuses a port it cannot read', async () => {
    const child = spawn(process.execPath, [serverScript, '--port', 'many'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let errors = '';
    child.stderr.on('data', (chunk) => {
      errors += chunk;
    });
    const code = await new Promise((resolve) => child.once('exit', resolve));
    assert.equal(code, 2);
    assert.match(errors, /--port/);
  });
});
