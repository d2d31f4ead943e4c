// Set up before the game starts: the store's folder kept in the browser's
// IndexedDB, a device that writes each trace record to the console, and the
// game's files, which the page fetches in parts (site/parts.js): the start
// waits for the first of them.

Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  barbershopStore.mount();
  barbershopTraceDevice();
  barbershopFiles();
});

function barbershopFiles() {
  addRunDependency('barbershop-files');
  barbershopParts.whenStarted(function () {
    barbershopParts.attach(FS, '/assets');
    removeRunDependency('barbershop-files');
  });
}

// The store's file lives in IndexedDB, in the database emscripten's IDBFS
// keeps for the folder (read into memory by the mount before the game
// starts). Another tab may write it too, so a save never writes back what
// this tab read: in one read-write transaction (which IndexedDB runs apart
// from any other tab's on the same store) it reads the file as the browser
// holds it now, applies only the keys this tab wrote since its last save
// (merged by the game's own rules) and writes that. Two tabs lose nothing of
// each other's, as two games on one store file lose nothing.
var barbershopStore = {
  folder: '/data',
  file: '/data/store.txt',
  fileMode: 33188,  // a plain file, rw-r--r--, as IDBFS keeps them
  mounted: false,
  saving: false,
  again: false,
  warned: false,
  unsaved: {},  // key -> value written since the last save

  // One warning, however often keeping the store fails: the game plays on
  // with what it holds in memory.
  warn: function (what, error) {
    if (barbershopStore.warned) return;
    barbershopStore.warned = true;
    console.warn('barbershop: this browser does not keep the game\'s progress (' + what +
                 ': ' + error + '); the game plays on without it');
  },

  // The folder is read back from IndexedDB before the program starts.
  mount: function () {
    FS.mkdir(barbershopStore.folder);
    // Without IndexedDB (some private windows) emscripten would stop the
    // program: the folder stays in memory instead.
    var database = null;
    try {
      database = typeof indexedDB !== 'undefined' ? indexedDB : null;
    } catch (error) {
      database = null;
    }
    if (!database) {
      barbershopStore.warn('opening', 'no IndexedDB');
      return;
    }
    try {
      FS.mount(IDBFS, {}, barbershopStore.folder);
    } catch (error) {
      barbershopStore.warn('opening', error);
      return;
    }
    barbershopStore.mounted = true;
    addRunDependency('barbershop-store');
    try {
      FS.syncfs(true, function (error) {
        if (error) barbershopStore.warn('reading', error);
        removeRunDependency('barbershop-store');
      });
    } catch (error) {
      barbershopStore.warn('reading', error);
      removeRunDependency('barbershop-store');
    }
  },

  written: function (key, value) {
    barbershopStore.unsaved[key] = value;
  },

  // `kept` (bytes) with `changes` (key=value lines) applied, by the game.
  merged: function (kept, changes) {
    var keptAt = _malloc(kept.length + 1);
    HEAPU8.set(kept, keptAt);
    var changesSize = lengthBytesUTF8(changes);
    var changesAt = _malloc(changesSize + 1);
    stringToUTF8(changes, changesAt, changesSize + 1);
    var sizeAt = _malloc(4);
    var mergedAt = _barbershop_store_merged(keptAt, kept.length, changesAt, changesSize, sizeAt);
    var merged = mergedAt ? HEAPU8.slice(mergedAt, mergedAt + HEAP32[sizeAt >> 2]) : null;
    [keptAt, changesAt, sizeAt, mergedAt].forEach(function (at) { if (at) _free(at); });
    if (!merged) throw new Error('no memory to merge the store');
    return merged;
  },

  // After the writes of a frame: one save at a time; writes made during a
  // save are saved right after it.
  save: function () {
    if (!barbershopStore.mounted) return;
    if (barbershopStore.saving) {
      barbershopStore.again = true;
      return;
    }
    var changes = barbershopStore.unsaved;
    var lines = Object.keys(changes).map(function (key) { return key + '=' + changes[key] + '\n'; });
    if (lines.length === 0) return;
    barbershopStore.unsaved = {};
    barbershopStore.saving = true;
    var done = function (error) {
      barbershopStore.saving = false;
      if (error) {
        barbershopStore.warn('saving', error);
        // Tried again with the next write; a key written since wins.
        Object.keys(changes).forEach(function (key) {
          if (!(key in barbershopStore.unsaved)) barbershopStore.unsaved[key] = changes[key];
        });
        return;
      }
      if (barbershopStore.again) {
        barbershopStore.again = false;
        barbershopStore.save();
      }
    };
    IDBFS.getDB(barbershopStore.folder, function (error, db) {
      if (error) return done(error);
      try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
        var failure = null;
        transaction.oncomplete = function () { done(null); };
        transaction.onabort = function () { done(failure || transaction.error || 'given up'); };
        var read = files.get(barbershopStore.file);
        read.onsuccess = function () {
          var entry = read.result;
          var kept = entry && entry.contents ? new Uint8Array(entry.contents) : new Uint8Array(0);
          try {
            files.put({ timestamp: new Date(), mode: barbershopStore.fileMode,
                        contents: barbershopStore.merged(kept, lines.join('')) },
                      barbershopStore.file);
          } catch (error) {
            failure = error;
            transaction.abort();
          }
        };
      } catch (error) {
        done(error);
      }
    });
  }
};

// The trace is written to /dev/barbershop-trace: each line (one record) is
// one console.log call.
function barbershopTraceDevice() {
  var bytes = [];
  FS.createDevice('/dev', 'barbershop-trace', null, function (byte) {
    if (byte === 10) {
      console.log(UTF8ArrayToString(new Uint8Array(bytes), 0));
      bytes = [];
    } else {
      bytes.push(byte & 255);
    }
  });
}

// A hidden page (another tab, a locked phone) is silent: the game goes to
// the background as a minimised window does, and the sound stops with it.
(function () {
  if (typeof document === 'undefined') return;
  var silenced = false;
  document.addEventListener('visibilitychange', function () {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context) return;
    if (document.hidden && context.state === 'running') {
      silenced = true;
      context.suspend().catch(function () {});
    } else if (!document.hidden && silenced) {
      silenced = false;
      context.resume().catch(function () {});
    }
  });
})();
