// A plain static file server on 127.0.0.1 and a free port: what any web host
// gives the site (no special headers), so the tests see what players see.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// Serves ROOT; `fixtures` maps a URL path to another file (a stand-in).
// Resolves to { url, close, requests, setOffline } once listening.
// `setOffline(true)` makes it unreachable, as a network that is gone: every
// connection is dropped unanswered until `setOffline(false)`.
function serve(root, fixtures = {}) {
  const requests = [];
  let offline = false;
  const server = http.createServer((req, res) => {
    if (offline) {
      req.socket.destroy();
      return;
    }
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(urlPath);
    let file = fixtures[urlPath] ||
      path.join(root, path.normalize(urlPath === '/' ? '/index.html' : urlPath));
    if (!fixtures[urlPath] && !file.startsWith(path.resolve(root) + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
      });
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        setOffline(value) {
          offline = value;
          if (offline) server.closeAllConnections();
        },
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

module.exports = { serve, types };
