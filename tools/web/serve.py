#!/usr/bin/env python3
"""Serves a folder as a plain static host does, on 127.0.0.1, and sends a
file's precompressed copy (NAME.br, else NAME.gz, which ./web.sh --build
writes beside it) to a browser that takes that encoding, with the file's
own type and a Content-Encoding header. Files without a copy go as they are.

    tools/web/serve.py DIR PORT
"""
import email.utils
import http.server
import os
import sys

# The types the site's files need (the standard table lacks some).
TYPES = {
    '.wasm': 'application/wasm',
    '.js': 'text/javascript; charset=utf-8',
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.data': 'application/octet-stream',
}
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The encodings an Accept-Encoding header takes (q=0 refuses one)."""
    taken = set()
    for item in (header or '').split(','):
        name, _, params = item.strip().partition(';')
        if params.strip().replace(' ', '') in ('q=0', 'q=0.0', 'q=0.00', 'q=0.000'):
            continue
        taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        # A file with copies varies with what the browser takes, also when
        # it goes as it is.
        self.varies = os.path.isfile(path) and any(
            os.path.isfile(path + suffix) for _, suffix in ENCODINGS)
        if self.varies:
            taken = accepted(self.headers.get('Accept-Encoding'))
            for encoding, suffix in ENCODINGS:
                if encoding in taken and os.path.isfile(path + suffix):
                    return self.send_copy(path, path + suffix, encoding)
        return super().send_head()

    def unchanged(self, path):
        """Whether the browser's copy (If-Modified-Since) is still the file."""
        since = self.headers.get('If-Modified-Since')
        if not since or self.headers.get('If-None-Match'):
            return False
        try:
            when = email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return int(os.stat(path).st_mtime) <= when

    def send_copy(self, path, copy, encoding):
        if self.unchanged(path):
            self.send_response(304)
            self.end_headers()
            return None
        body = open(copy, 'rb')
        try:
            size = os.fstat(body.fileno()).st_size
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', encoding)
            self.send_header('Content-Length', str(size))
            self.send_header('Last-Modified', self.date_time_string(int(os.stat(path).st_mtime)))
            self.end_headers()
            return body
        except Exception:
            body.close()
            raise

    def end_headers(self):
        if getattr(self, 'varies', False):
            self.send_header('Vary', 'Accept-Encoding')
        super().end_headers()


def main():
    if len(sys.argv) != 3:
        print('usage: serve.py DIR PORT', file=sys.stderr)
        return 2
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *args, **kwargs: Handler(*args, directory=folder, **kwargs)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        server.serve_forever()
    return 0


if __name__ == '__main__':
    sys.exit(main())
