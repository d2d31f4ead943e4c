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

var barbershopStore = {
  folder: '/data',
  mounted: false,
  saving: false,
  again: false,
  warned: false,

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

  // After a write: the folder goes to IndexedDB, one save at a time; a write
  // made during a save is saved right after it.
  save: function () {
    if (!barbershopStore.mounted) return;
    if (barbershopStore.saving) {
      barbershopStore.again = true;
      return;
    }
    barbershopStore.saving = true;
    var done = function (error) {
      barbershopStore.saving = false;
      if (error) barbershopStore.warn('saving', error);
      if (barbershopStore.again) {
        barbershopStore.again = false;
        barbershopStore.save();
      }
    };
    try {
      FS.syncfs(false, done);
    } catch (error) {
      done(error);
    }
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
