// A phone's network in front of the site: one bandwidth that every response
// shares (as one radio link does), a round trip before each response, and
// the precompressed NAME.br / NAME.gz beside a file sent when the browser
// takes that encoding. Files are revalidated as a plain static host does
// (Last-Modified and an ETag, answered with 304). Every response is logged.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const { types } = require('./server');

const TICK_MS = 5;
const CHUNK = 16 * 1024;

// Hands out the link's bytes: each tick the bytes one tick carries, in turns
// to every response still sending, so two downloads at once each go at half
// the speed.
class Link {
  constructor(bitsPerSecond) {
    this.bytesPerMs = bitsPerSecond / 8 / 1000;
    this.sending = [];
    this.timer = null;
    this.credit = 0;
    this.last = 0;
  }

  send(res, body, done) {
    this.sending.push({ res, body, at: 0, done, waiting: false });
    if (!this.timer) {
      this.last = Date.now();
      this.timer = setInterval(() => this.tick(), TICK_MS);
    }
  }

  tick() {
    const now = Date.now();
    this.credit += (now - this.last) * this.bytesPerMs;
    this.last = now;
    let turn = true;
    while (this.credit >= 1 && turn) {
      turn = false;
      for (const transfer of this.sending) {
        if (transfer.waiting || transfer.at >= transfer.body.length) continue;
        const size = Math.min(CHUNK, Math.floor(this.credit), transfer.body.length - transfer.at);
        if (size <= 0) break;
        const piece = transfer.body.subarray(transfer.at, transfer.at + size);
        transfer.at += size;
        this.credit -= size;
        turn = true;
        if (!transfer.res.write(piece)) {
          transfer.waiting = true;
          transfer.res.once('drain', () => { transfer.waiting = false; });
        }
      }
    }
    for (const transfer of this.sending.filter((t) => t.at >= t.body.length)) {
      transfer.res.end();
      transfer.done();
    }
    this.sending = this.sending.filter((t) => t.at < t.body.length && !t.res.destroyed);
    // Unused bandwidth is not saved up for later.
    if (this.sending.length === 0) {
      this.credit = 0;
      clearInterval(this.timer);
      this.timer = null;
    } else {
      this.credit = Math.min(this.credit, this.bytesPerMs * TICK_MS * 4);
    }
  }
}

// The variant of `file` to send for this Accept-Encoding.
function variant(file, accepted) {
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
      return { file: file + suffix, encoding };
    }
  }
  return { file, encoding: null };
}

function hasVariant(file) {
  return fs.existsSync(file + '.br') || fs.existsSync(file + '.gz');
}

// Serves ROOT at `mbps` megabits a second with `rttMs` before each response;
// `fixtures` maps a URL path to another file. Resolves to { url, log, close }:
// `log` holds { path, status, encoding, bytes, start, end } per response
// (times in ms of Date.now()); `log.length = 0` starts a new log.
function serveThrottled(root, { mbps, rttMs, fixtures = {} }) {
  const link = new Link(mbps * 1e6);
  const log = [];
  const server = http.createServer((req, res) => {
    const start = Date.now();
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const entry = { path: urlPath, status: 0, encoding: null, bytes: 0, start, end: 0 };
    log.push(entry);
    const finish = (status, body = Buffer.alloc(0), headers = {}) => setTimeout(() => {
      entry.status = status;
      entry.bytes = body.length;
      res.writeHead(status, { 'Content-Length': body.length, ...headers });
      link.send(res, body, () => { entry.end = Date.now(); });
    }, rttMs);

    const file = fixtures[urlPath] ||
      path.join(root, path.normalize(urlPath === '/' ? '/index.html' : urlPath));
    if (!fixtures[urlPath] && !file.startsWith(path.resolve(root) + path.sep)) {
      finish(403);
      return;
    }
    let stat;
    try {
      stat = fs.statSync(file);
    } catch (e) {
      finish(404, Buffer.from('not found'), { 'Content-Type': 'text/plain' });
      return;
    }
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000).toUTCString();
    const common = { ETag: tag, 'Last-Modified': modified };
    if (hasVariant(file)) common.Vary = 'Accept-Encoding';
    if (req.headers['if-none-match'] === tag ||
        (!req.headers['if-none-match'] && req.headers['if-modified-since'] === modified)) {
      finish(304, Buffer.alloc(0), common);
      return;
    }
    const sent = variant(file, String(req.headers['accept-encoding'] || ''));
    entry.encoding = sent.encoding;
    const headers = { ...common, 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
    finish(200, fs.readFileSync(sent.file), headers);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        log,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

module.exports = { serveThrottled };
