// A static server for the web bundle: only the files directly inside one folder, nothing below or
// beside it, with the types a browser needs (WebAssembly streaming compiles only application/wasm).
//
//   node web/serve.mjs [--root DIR] [--host ADDR] [--port N]
//
// It prints the address it serves on (the first line of its standard output), then says what to open
// and that Ctrl-C stops it, and stays up until it is stopped.
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const defaultRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'build', 'web');

export const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

// Returns the bare file name a request path asks for, or null when it reaches for anything but a
// visible file directly in the root. Checked on the decoded name, so %2F and %2E%2E are refused too.
export function fileNameOf(requestPath) {
  let name;
  try {
    name = decodeURIComponent(requestPath);
  } catch {
    return null;
  }
  if (!name.startsWith('/')) {
    return null;
  }
  name = name.slice(1);
  if (name === '') {
    return 'index.html';
  }
  if (name.includes('/') || name.includes('\\') || name.includes('\0') || name.startsWith('.')) {
    return null;
  }
  return name;
}

function refuse(response, status, text) {
  response.writeHead(status, {
    'Content-Type': 'text/plain; charset=utf-8',
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  });
  response.end(`${text}\n`);
}

async function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.setHeader('Allow', 'GET, HEAD');
    refuse(response, 405, 'only GET and HEAD');
    return;
  }
  let pathname;
  try {
    // The host does not matter here; it only lets URL split off the query.
    pathname = new URL(request.url, 'http://localhost').pathname;
  } catch {
    refuse(response, 400, 'bad address');
    return;
  }
  // URL has already folded "/a/../b" into "/b"; what is left must name a file in the root.
  const name = fileNameOf(pathname);
  if (name === null) {
    refuse(response, 404, 'not here');
    return;
  }
  const file = path.join(root, name);
  let info;
  try {
    // A link inside the root that leads out of it is refused like a path that does.
    const real = await realpath(file);
    if (path.dirname(real) !== root) {
      refuse(response, 404, 'not here');
      return;
    }
    info = await stat(real);
  } catch {
    refuse(response, 404, 'not here');
    return;
  }
  if (!info.isFile()) {
    refuse(response, 404, 'not here');
    return;
  }
  // The browser revalidates every file (no-cache); a matching tag answers with no body, which keeps
  // the service worker's network-first reloads of the large files cheap.
  const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
  const headers = {
    'Content-Type': mimeTypes[path.extname(name).toLowerCase()] ?? 'application/octet-stream',
    'Cache-Control': 'no-cache',
    ETag: tag,
    'Last-Modified': info.mtime.toUTCString(),
    'X-Content-Type-Options': 'nosniff',
  };
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers);
    response.end();
    return;
  }
  headers['Content-Length'] = info.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  const stream = createReadStream(file);
  stream.on('error', () => response.destroy());
  stream.pipe(response);
}

function addressText(host, port) {
  return host.includes(':') ? `http://[${host}]:${port}/` : `http://${host}:${port}/`;
}

// Starts serving root and resolves to {url, host, port, close}; close() also ends open connections,
// so that a stopped server really is gone for the page (the offline test relies on it).
export async function startServer({ root = defaultRoot, host = '127.0.0.1', port = 0 } = {}) {
  const resolvedRoot = await realpath(path.resolve(root));
  const server = createServer((request, response) => {
    answer(resolvedRoot, request, response).catch(() => {
      if (!response.headersSent) {
        refuse(response, 500, 'could not read the file');
      } else {
        response.destroy();
      }
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const bound = server.address();
  const url = addressText(host, bound.port);
  return {
    url,
    host,
    port: bound.port,
    root: resolvedRoot,
    close: () =>
      new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}

function usage(message) {
  process.stderr.write(`serve: ${message}\nusage: node web/serve.mjs [--root DIR] [--host ADDR] [--port N]\n`);
  process.exit(2);
}

function parseArguments(words) {
  const options = { root: defaultRoot, host: '127.0.0.1', port: 0 };
  for (let i = 0; i < words.length; ++i) {
    const word = words[i];
    const value = words[i + 1];
    if (word === '--root' || word === '--host' || word === '--port') {
      if (value === undefined) {
        usage(`${word} needs a value`);
      }
      ++i;
      if (word === '--port') {
        if (!/^\d+$/.test(value) || Number(value) > 65535) {
          usage(`--port takes 0 to 65535, not "${value}"`);
        }
        options.port = Number(value);
      } else {
        options[word.slice(2)] = value;
      }
    } else {
      usage(`cannot read "${word}"`);
    }
  }
  return options;
}

// A wildcard address is no use to type into a phone: name the machine's own addresses beside it.
function localAddresses(port) {
  const found = [];
  for (const entries of Object.values(networkInterfaces())) {
    for (const entry of entries ?? []) {
      if (entry.family === 'IPv4' && !entry.internal) {
        found.push(addressText(entry.address, port));
      }
    }
  }
  return found;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  let served;
  try {
    served = await startServer(options);
  } catch (error) {
    process.stderr.write(`serve: cannot serve ${options.root} on ${options.host}:${options.port} (${error.message})\n`);
    process.exit(1);
  }
  process.stdout.write(`${served.url}\n`);
  let open = served.url;
  if (options.host === '0.0.0.0' || options.host === '::') {
    for (const address of localAddresses(served.port)) {
      process.stderr.write(`serve: on the local network: ${address}\n`);
    }
    open = addressText('127.0.0.1', served.port);
  }
  // The last words after a long build: what to open, and how to stop.
  process.stderr.write(`serve: open ${open} in a browser; Ctrl-C stops the server\n`);
  const stop = () => served.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  await main();
}
