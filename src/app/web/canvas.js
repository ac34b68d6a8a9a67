// The game's WebGL canvas keeps its pixels between frames (preserveDrawingBuffer), so a frame
// redraws only where it changed instead of copying a kept picture over the whole canvas. SDL
// makes the context through emscripten's EGL, which has no way to ask for it. Loaded by
// brimly.js before its own code.
(function () {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (this === Module.canvas && /webgl/.test(String(type)))
      attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    return getContext.call(this, type, attributes);
  };
})();
