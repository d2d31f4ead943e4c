// Browsers start sound only from a user's gesture. SDL hands its audio
// context to this when it opens the sound. Emscripten's own version tries
// once, on the first press, which on touch screens comes too early (a touch
// counts once the finger lifts), and leaves a failed start unanswered: here
// every gesture tries again until the sound runs.
mergeInto(LibraryManager.library, {
  $autoResumeAudioContext: function (context) {
    var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
    var resume = function () {
      if (context.state === 'running' || context.state === 'closed') {
        gestures.forEach(function (name) { window.removeEventListener(name, resume, true); });
        return;
      }
      context.resume().catch(function () {});
    };
    gestures.forEach(function (name) { window.addEventListener(name, resume, true); });
  }
});
