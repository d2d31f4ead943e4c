// The page around the game: checks that the browser can run it, shows the
// download's progress, turns the browser's back button into the game's back
// key, and leaves (or offers to play again) when the game ends.
(function () {
  'use strict';

  // The game's canvas; looked up when needed, since the game may put a
  // fresh one in its place (see the renderer choice).
  function gameCanvas() { return document.getElementById('canvas'); }
  var loading = document.getElementById('loading');
  var loadingFill = document.getElementById('loading-fill');
  var loadingPercent = document.getElementById('loading-percent');
  var loadingBar = loading.querySelector('.bar');

  // What a parent reads when the game cannot start; short and without jargon.
  var problems = {
    wasm: ['This browser is too old for the game',
           'Barbershop needs a newer browser. Please update it, or open this page in another browser, such as the newest Chrome, Firefox, Safari or Edge.'],
    webgl: ['This browser cannot draw the game',
            'The browser does not let web pages draw pictures (WebGL and canvas are switched off or not available). Please try another browser, or switch on hardware acceleration in the browser\u2019s settings.'],
    load: ['The game did not load',
           'Something went wrong while the game was downloading. Please check the internet connection and try again.'],
    crash: ['The game stopped',
            'Something went wrong inside the game. Try again to start it afresh.']
  };

  var started = false;   // the first scene has shown
  var failed = false;
  var ended = false;

  function showScreen(id) {
    ['loading', 'problem', 'again'].forEach(function (other) {
      document.getElementById(other).hidden = other !== id;
    });
  }

  function fail(kind, detail) {
    if (failed || ended) return;
    failed = true;
    if (detail) console.error('barbershop [page] ' + kind + ': ' + detail);
    if (kind === 'load') {
      dropKeptCopy(function () { showProblem(kind); });
    } else {
      showProblem(kind);
    }
  }

  function showProblem(kind) {
    stopGame();
    document.getElementById('problem-title').textContent = problems[kind][0];
    document.getElementById('problem-text').textContent = problems[kind][1];
    gameCanvas().style.visibility = 'hidden';
    showScreen('problem');
  }

  // Behind a message nothing goes on: no frames, no sound.
  function stopGame() {
    var game = window.Module;
    if (!game) return;
    try {
      if (game.pauseMainLoop) game.pauseMainLoop();
      var sound = game.SDL2 && game.SDL2.audioContext;
      if (sound && sound.state === 'running') sound.suspend().catch(function () {});
    } catch (e) { /* the game is stopped as far as it goes */ }
  }

  function reload() { location.reload(); }
  document.getElementById('problem-reload').addEventListener('click', reload);
  document.getElementById('again-button').addEventListener('click', reload);

  // --- The copy kept for offline play -----------------------------------------
  // The worker keeps only whole, checked copies, yet one may still fail to
  // start (a file damaged on the device). Then it is dropped and the page
  // loaded again from the network, once: the worker keeps the files again
  // as they come. Without a network the copy is all there is, so it stays
  // and the message shows.
  var droppedKey = 'barbershop-dropped-kept-copy';
  function remembered() {
    try {
      return sessionStorage.getItem(droppedKey) !== null;
    } catch (e) {
      return null;  // no session storage: a reload could not tell it was tried
    }
  }
  function remember(drop) {
    try {
      if (drop) sessionStorage.setItem(droppedKey, '1');
      else sessionStorage.removeItem(droppedKey);
    } catch (e) { /* nothing to remember with */ }
  }
  function dropKeptCopy(otherwise) {
    var controlled = 'serviceWorker' in navigator && navigator.serviceWorker.controller;
    if (!controlled || !window.caches || remembered() !== false) {
      otherwise();
      return;
    }
    // The worker itself is always asked of the server: an answer means the
    // network is there to load the game from.
    fetch('sw.js', { cache: 'no-store' })
      .then(function (response) {
        if (!response.ok) throw new Error('the site answers ' + response.status);
        return caches.keys();
      })
      .then(function (keys) {
        return Promise.all(keys.filter(function (key) { return /^barbershop-/.test(key); })
          .map(function (key) { return caches.delete(key); }));
      })
      .then(function () {
        remember(true);
        console.warn('barbershop [page] the copy kept for offline play did not start: ' +
                     'it is dropped and the game loaded again from the network');
        location.reload();
      })
      .catch(otherwise);
  }
  // Once the game runs, the worker fetches whatever its copy has lost.
  function mendKeptCopy() {
    remember(false);
    if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
      navigator.serviceWorker.controller.postMessage('barbershop-mend');
    }
  }

  // --- A newer build on the site ----------------------------------------------
  // This page only ever uses its own build's files (parts.js). Once one of
  // them is gone from the site, the page loads the newer build at the next
  // hand-over, straight into the scene the child is going to (the store
  // keeps the chosen customer and beard), rather than leave a scene waiting
  // for a file that will never come. The address keeps its other
  // parameters; its "set" ones were written into the store at the start and
  // would now undo the child's choices.
  var leaving = false;
  barbershopParts.onGone(function (scene) {
    if (leaving || failed || ended) return;
    leaving = true;
    var kept = location.search.slice(1).split('&').filter(function (p) {
      return p && !/^(scene|set)(=|$)/.test(p);
    });
    if (!isFirstScreen(scene)) kept.push('scene=' + encodeURIComponent(scene));
    console.info('barbershop [page] a newer build of the game is on the site: it starts at ' + scene);
    location.replace(location.pathname + (kept.length ? '?' + kept.join('&') : '') + location.hash);
  });

  // --- Touch: the game alone answers fingers ---------------------------------
  function prevent(event) { event.preventDefault(); }
  document.addEventListener('contextmenu', prevent);
  document.addEventListener('selectstart', prevent);
  document.addEventListener('dragstart', prevent);
  document.addEventListener('dblclick', prevent, { passive: false });
  document.addEventListener('gesturestart', prevent, { passive: false });
  document.addEventListener('touchmove', function (event) {
    if (event.target === gameCanvas() || event.touches.length > 1) event.preventDefault();
  }, { passive: false });

  // --- What the browser must offer -------------------------------------------
  function hasWebAssembly() {
    return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  }
  // The game draws with WebGL, and without it (switched off, or a graphics
  // card the browser will not use) in software on a plain 2D canvas: slower,
  // but it plays. Only a browser with neither cannot show it.
  function canDraw() {
    function has(kind) {
      try {
        return !!document.createElement('canvas').getContext(kind);
      } catch (e) {
        return false;
      }
    }
    return has('webgl') || has('experimental-webgl') || has('2d');
  }

  // --- Loading progress -------------------------------------------------------
  var shownPercent = -1;
  function setProgress(fraction) {
    var percent = Math.max(0, Math.min(100, Math.floor(fraction * 100)));
    if (percent === shownPercent) return;
    shownPercent = percent;
    loadingFill.style.width = percent + '%';
    loadingPercent.textContent = percent + '%';
    loadingBar.setAttribute('aria-valuenow', String(percent));
  }

  barbershopParts.onProgress(setProgress);

  // --- The back button --------------------------------------------------------
  // While the game is past its first screen one extra history entry is kept:
  // the browser's back takes it away, the game gets its back key and the entry
  // is put back. On the first screen the entry is gone, so back leaves.
  var scene = '';
  // A reload keeps the entry the page was on: it may be the extra one.
  var guarded = !!(history.state && history.state.barbershop === 'game');
  var droppingGuard = false;

  function isFirstScreen(name) {
    return name === 'Home' || /^Splash/.test(name);
  }
  function pushGuard() {
    history.pushState({ barbershop: 'game' }, '');
    guarded = true;
  }
  function dropGuard() {
    if (!guarded) return;
    guarded = false;
    droppingGuard = true;
    history.back();
  }

  window.addEventListener('popstate', function () {
    if (droppingGuard) {
      droppingGuard = false;
      return;
    }
    if (!guarded || ended) return;
    guarded = false;
    if (!isFirstScreen(scene)) {
      // The entry goes back first: the back key may take the game to its
      // first screen at once, and that takes the entry away again.
      pushGuard();
      if (window.Module && Module._barbershop_back_key) Module._barbershop_back_key();
    }
  });

  function onScene(name) {
    scene = String(name);
    if (!started) {
      started = true;
      setProgress(1);
      loading.hidden = true;
      // Measured by the browser tests: the splash's first frame.
      requestAnimationFrame(function () {
        if (performance.mark) performance.mark('barbershop-first-frame');
      });
      // The rest of the game's files, now that the first screen shows.
      barbershopParts.startBackground();
      mendKeptCopy();
    }
    if (isFirstScreen(scene)) {
      dropGuard();
    } else if (!guarded) {
      pushGuard();
    }
  }

  // --- The end ---------------------------------------------------------------
  // The game ended the way a phone app closes: leave the page as back would.
  // When there is nothing to go back to (the page opened in a fresh tab), the
  // page stays, so offer a new game instead of a dead canvas.
  function onEnd() {
    if (ended) return;
    ended = true;
    gameCanvas().style.visibility = 'hidden';
    var steps = guarded ? 2 : 1;
    guarded = false;
    if (history.length > steps) {
      history.go(-steps);
      setTimeout(function () { showScreen('again'); }, 1500);
    } else {
      showScreen('again');
    }
  }

  // --- Start -----------------------------------------------------------------
  if (!hasWebAssembly()) {
    fail('wasm');
    return;
  }
  if (!canDraw()) {
    fail('webgl');
    return;
  }

  // Errors thrown while the program and its data download (the data loader
  // throws from its request callbacks) mean the game will never start. Once
  // it runs, any error nobody caught (a fault of the program, of the page,
  // of the browser's drawing) may have stopped its frames: a frozen or black
  // picture would leave a child waiting, so say so and offer to start again.
  function uncaught(what) {
    fail(started ? 'crash' : 'load', what);
  }
  window.addEventListener('error', function (event) {
    uncaught(event.message || String(event.error) || 'an error');
  });
  window.addEventListener('unhandledrejection', function (event) {
    uncaught('a promise failed: ' + String(event.reason));
  });

  // The game's files and its program are on their way (parts.js, in the
  // page's head, started them); the program compiles as it downloads.
  barbershopParts.onFailure(function (why) { fail('load', why); });

  window.Module = {
    canvas: gameCanvas(),
    // The game's log lines and host messages come on stdout, its warnings
    // (a URL parameter left out, a trace that cannot be written) on stderr.
    print: function (text) { console.info(text); },
    printErr: function (text) { console.warn(text); },
    instantiateWasm: function (imports, receive) {
      barbershopParts.program().then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          receive(instance, module);
        });
      }).catch(function (error) { fail('load', 'barbershop.wasm: ' + error); });
      return {};
    },
    onAbort: function (what) { fail(started ? 'crash' : 'load', String(what)); },
    onBarbershopScene: onScene,
    onBarbershopEnd: onEnd
  };

  // After the splash picture, which has the network to itself.
  barbershopParts.afterPicture(function () {
    var script = document.createElement('script');
    script.src = 'barbershop.js';
    script.async = true;
    script.onerror = function () { fail('load', 'barbershop.js could not be fetched'); };
    document.body.appendChild(script);
  });

  // Offline play after the first visit; a page opened from a file or an
  // insecure origin simply plays online. The worker comes once the game's
  // files all have (after the first frame, never in its way), and its first
  // copy is made of what the page fetched (parts.js).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    barbershopParts.whenAllCame(function () {
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function (e) {
        console.warn('barbershop [page] no offline play: ' + e);
      });
    });
  }
})();
