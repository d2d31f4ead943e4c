// The game's files, fetched in parts (the build's web_data step made them;
// assemble.sh writes their table and this script into the page's head, so
// they start at once): first the picture the first scene shows and the
// backdrop beside it, which the page shows until the program's first frame
// takes over, alone on the network; then the rest of what the start needs beside the program; then,
// from the first frame on, the rest one part at a time in the order a child
// meets them, the part of a scene the child is on his way to before the
// others. Arrived parts are written into the program's file system; the
// game asks (host/web/arrivals.cpp) whether a scene's parts or a file have
// come. The program's own .wasm is fetched here too, so the loading bar
// counts it. Each part's file is named by its contents (assemble.sh), so
// this page only ever gets its own build's files: when the site answers
// that one is not there, a newer build has replaced this one, and the page
// hears of it at the next hand-over (onGone).
var barbershopParts = (function () {
  'use strict';

  var table = JSON.parse(document.getElementById('barbershop-parts').textContent);
  var byName = {};
  var partOfFile = {};
  var linkTarget = {};
  table.parts.forEach(function (part) {
    byName[part.name] = part;
    part.received = 0;
    part.bytes = null;    // the whole part, until written
    part.written = false;
    part.fetching = false;
    part.files.forEach(function (entry) { partOfFile[entry[0]] = part.name; });
    part.links.forEach(function (link) {
      partOfFile[link[0]] = part.name;
      linkTarget[link[0]] = link[1];
    });
  });

  var fs = null;          // the program's file system, once it runs
  var folder = '/assets';
  var queue = [];         // parts waiting for the background, in order
  var background = false; // the first frame has shown
  var busy = false;       // a background part is on its way
  var startWaiters = [];
  var progressListeners = [];
  var goneListeners = [];
  var wasm = { size: table.wasm || 0, received: 0 };

  function needsOf(scene) {
    return table.needs[scene] || [];
  }

  // The parts the start waits for, and those of the scene the address asks
  // for (?scene=...).
  function startParts() {
    var wanted = new URLSearchParams(location.search).get('scene');
    var names = table.start.slice();
    needsOf(wanted).forEach(function (name) {
      if (names.indexOf(name) < 0) names.push(name);
    });
    return names;
  }
  var start = startParts();

  // The part holding the pictures the page shows while the program loads
  // (table.shows: the splash, and the backdrop the game draws in the bars).
  var shows = table.shows || {};
  var picturePart = shows.splash ? byName[partOfFile[shows.splash]] : null;

  function notifyProgress() {
    var total = wasm.size;
    var got = Math.min(wasm.received, wasm.size);
    start.forEach(function (name) {
      total += byName[name].size;
      got += Math.min(byName[name].received, byName[name].size);
    });
    var fraction = total > 0 ? got / total : 0;
    progressListeners.forEach(function (listener) { listener(fraction); });
  }

  // A failed fetch the server answered; 404 and 410 say the file is gone.
  function answered(url, status) {
    var error = new Error(url + ': ' + status);
    error.gone = status === 404 || status === 410;
    return error;
  }

  // The body of `url`, counting the bytes as they come (decoded: a
  // compressed response counts what it unpacks to).
  function fetchCounted(url, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw answered(url, response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          onBytes(buffer.byteLength);
          return new Uint8Array(buffer);
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var length = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(length);
            var at = 0;
            chunks.forEach(function (chunk) { all.set(chunk, at); at += chunk.length; });
            return all;
          }
          chunks.push(step.value);
          length += step.value.length;
          onBytes(step.value.length);
          return pump();
        });
      }
      return pump();
    });
  }

  // The offline copy's first files, from the page: on a visit no service
  // worker answers yet, what the page fetched is kept in a cache of the
  // worker's family ("barbershop-" names, see sw.js.in), where the worker's
  // install takes each file it finds whole (it checks every file's hash)
  // instead of fetching it again, so nothing crosses the network twice, in a
  // private window too, whose HTTP cache may not hold it. The worker's
  // activation drops that cache.
  var COPIES = 'barbershop-page';
  var TYPES = { wasm: 'application/wasm', jpg: 'image/jpeg', png: 'image/png', mp3: 'audio/mpeg' };
  var keeping = !(navigator.serviceWorker && navigator.serviceWorker.controller) &&
    typeof caches !== 'undefined';
  var keptCopies = [];
  function keepCopy(file, bytes) {
    if (!keeping) return;
    var type = TYPES[file.split('.').pop()] || 'application/octet-stream';
    keptCopies.push(Promise.resolve().then(function () { return caches.open(COPIES); })
      .then(function (cache) {
        return cache.put(file, new Response(bytes, { headers: { 'Content-Type': type } }));
      })
      .catch(function () { /* the worker fetches it then */ }));
  }

  var allCame = [];
  function checkAllCame() {
    if (!table.parts.every(function (part) { return part.written; })) return;
    Promise.all(keptCopies).then(function () {
      allCame.splice(0).forEach(function (then) { then(); });
    });
  }

  function write(part) {
    if (!fs || part.written || !part.bytes) return;
    part.files.forEach(function (entry) {
      fs.writeFile(folder + '/' + entry[0], part.bytes.subarray(entry[1], entry[1] + entry[2]));
    });
    part.links.forEach(function (link) { fs.symlink(folder + '/' + link[1], folder + '/' + link[0]); });
    part.bytes = null;
    part.written = true;
    checkAllCame();
  }

  // A part's fetch, again and again after a while should the network fail:
  // a child is waiting for it.
  function fetchPart(part, retryMs) {
    part.fetching = true;
    part.received = 0;
    return fetchCounted(part.file, function (count) {
      part.received += count;
      if (start.indexOf(part.name) >= 0) notifyProgress();
    }).then(function (bytes) {
      part.bytes = bytes;
      part.fetching = false;
      keepCopy(part.file, bytes);
      write(part);
      return part;
    }, function (error) {
      if (retryMs === null) throw error;
      if (error.gone) {
        part.fetching = false;
        // Asking again would not bring it back: this build has left the site.
        part.gone = true;
        console.warn('barbershop [page] ' + part.file + ' is no longer on the site: a newer build has replaced this one');
        return part;
      }
      console.warn('barbershop [page] ' + part.file + ' did not come (' + error + '); trying again');
      return new Promise(function (again) { setTimeout(again, retryMs); })
        .then(function () { return fetchPart(part, Math.min(retryMs * 2, 16000)); });
    });
  }

  function next() {
    if (!background || busy) return;
    var done = function (part) { return part.written || part.fetching || part.gone; };
    while (queue.length && done(byName[queue[0]])) queue.shift();
    if (!queue.length) return;
    busy = true;
    fetchPart(byName[queue.shift()], 1000).then(function () {
      busy = false;
      next();
    });
  }

  // Shows the splash picture in the page's loading screen, and the backdrop
  // in the bars beside it, as the game's first frame will.
  function showPictures(part) {
    var urls = {};
    Object.keys(shows).forEach(function (what) {
      part.files.forEach(function (entry) {
        if (entry[0] !== shows[what]) return;
        var type = /\.png$/i.test(entry[0]) ? 'image/png' : 'image/jpeg';
        var bytes = part.bytes.subarray(entry[1], entry[1] + entry[2]);
        urls[what] = URL.createObjectURL(new Blob([bytes], { type: type }));
      });
    });
    var show = function () {
      var image = document.getElementById('loading-picture');
      if (image && urls.splash) image.src = urls.splash;
      var screen = document.getElementById('loading');
      if (screen && urls.bars) screen.style.backgroundImage = 'url("' + urls.bars + '")';
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', show);
    else show();
  }

  var failures = [];
  var failure = null;
  function failed(error) {
    if (failure) return;
    failure = String(error);
    failures.forEach(function (listener) { listener(failure); });
  }

  // The picture first, alone; then the rest of the start and the program.
  var pictureCame = picturePart
    ? fetchPart(picturePart, null).then(showPictures)
    : Promise.resolve();
  pictureCame.catch(failed);
  var startCame = pictureCame.then(function () {
    return Promise.all(start.map(function (name) {
      return byName[name].bytes || byName[name].written ? null : fetchPart(byName[name], null);
    }));
  });
  startCame.then(function () {
    startWaiters.splice(0).forEach(function (waiter) { waiter(); });
  }, failed);

  function compileWasm(url) {
    var count = function (bytes) {
      wasm.received += bytes;
      notifyProgress();
    };
    var streams = typeof TransformStream === 'function' && WebAssembly.compileStreaming;
    if (!streams) {
      return fetchCounted(url, count).then(function (bytes) {
        keepCopy(url, bytes);
        return WebAssembly.compile(bytes);
      });
    }
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      var chunks = [];
      var counted = response.body.pipeThrough(new TransformStream({
        transform: function (chunk, out) {
          count(chunk.length);
          if (keeping) chunks.push(chunk);
          out.enqueue(chunk);
        },
        flush: function () {
          if (keeping) keepCopy(url, new Blob(chunks));
          chunks = [];
        }
      }));
      return WebAssembly.compileStreaming(new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }));
    });
  }
  var program = typeof WebAssembly === 'object'
    ? pictureCame.then(function () { return compileWasm('barbershop.wasm'); })
    : null;
  if (program) program.catch(function (error) { failed('barbershop.wasm: ' + error); });

  return {
    // `listener` hears why the start cannot come, if it cannot.
    onFailure: function (listener) {
      failures.push(listener);
      if (failure) listener(failure);
    },
    // `then` once the splash picture is in (the program's script may come now).
    afterPicture: function (then) { pictureCame.then(then, function () {}); },
    // The program, compiled as it downloads.
    program: function () { return program; },
    // `ready` once what the start needs has come (never when it failed).
    whenStarted: function (ready) {
      var all = start.every(function (name) { return byName[name].bytes || byName[name].written; });
      if (all) ready();
      else if (!failure) startWaiters.push(ready);
    },
    // The program's file system: the parts that have come go into `where`,
    // and those still to come as they come.
    attach: function (fileSystem, where) {
      fs = fileSystem;
      folder = where;
      fs.mkdirTree(folder);
      table.parts.forEach(write);
    },
    // The first frame has shown: the rest comes, in order.
    startBackground: function () {
      if (background) return;
      background = true;
      table.parts.forEach(function (part) {
        if (!part.written && !part.fetching && queue.indexOf(part.name) < 0) queue.push(part.name);
      });
      next();
    },
    // `then` once every part has come (and the page's copies are kept).
    whenAllCame: function (then) {
      allCame.push(then);
      checkAllCame();
    },
    onProgress: function (listener) {
      progressListeners.push(listener);
      notifyProgress();
    },

    // `listener(scene)` hears, at each hand-over (to `scene`) from the moment
    // one of this build's files is found gone, that a newer build is there.
    onGone: function (listener) { goneListeners.push(listener); },

    // What the game asks (arrived() at every hand-over, and while one waits).
    arrived: function (scene) {
      if (table.parts.some(function (part) { return part.gone; })) {
        goneListeners.forEach(function (listener) { listener(scene); });
      }
      var names = needsOf(scene);
      var total = 0;
      var got = 0;
      var all = true;
      names.forEach(function (name) {
        var part = byName[name];
        total += part.size;
        got += part.written ? part.size : Math.min(part.received, part.size);
        all = all && part.written;
      });
      if (all) return 1;
      return total > 0 ? Math.min(got / total, 0.999) : 0;
    },
    comingUp: function (scene) {
      var wanted = needsOf(scene).filter(function (name) { return !byName[name].written; });
      queue = wanted.concat(queue.filter(function (name) { return wanted.indexOf(name) < 0; }));
      next();
    },
    hasFile: function (file) {
      var part = partOfFile[file];
      if (!part) return true;
      if (!byName[part].written) return false;
      return linkTarget[file] ? this.hasFile(linkTarget[file]) : true;
    }
  };
})();
