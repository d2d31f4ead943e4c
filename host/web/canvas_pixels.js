// How many canvas pixels a CSS pixel gets. SDL asks this (as the screen's
// pixel ratio) when it makes the window and whenever the page's size
// changes, and sizes the canvas's drawing buffer by it. The game's art is
// drawn at one pixel a design point: a buffer finer than that adds pixels
// to fill every frame and no detail. So the screen's own density is kept
// where the design area would get at most about 1.25 times the art's
// pixels (a computer screen, an older phone: no scaling at all), and
// otherwise the buffer holds the design area at the art's own resolution,
// which the browser scales up to the screen with smoothing.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var screen = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var art = Module['barbershopArt'];
    var canvas = Module['canvas'];
    if (!art || !canvas || !canvas.getBoundingClientRect) return screen;
    var box = canvas.getBoundingClientRect();
    if (!(box.width > 0 && box.height > 0)) return screen;
    // CSS pixels a design point, the whole area shown.
    var scale = Math.min(box.width / art.width, box.height / art.height);
    var onScreen = scale * screen;
    if (onScreen * onScreen <= 1.25) return screen;
    // SDL rounds the buffer's size down: a hair more keeps the art's
    // width whole.
    return (1 + 1e-7) / scale;
  }
});
