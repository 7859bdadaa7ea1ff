// The browser test's floor: the least a page of this toolchain does for a first frame, built
// with the game's compiler and options (web/CMakeLists.txt): it fills the canvas, writes a line
// of text, reads a pixel back and notes when that was done, for the test to time beside the game.
#include <emscripten/emscripten.h>

int main() {
  EM_ASM({
    var canvas = document.getElementById('screen');
    var ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(canvas.clientWidth * ratio);
    canvas.height = Math.round(canvas.clientHeight * ratio);
    var ctx = canvas.getContext('2d', { alpha: false });
    ctx.fillStyle = '#f6f3ec';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = '#2c3142';
    ctx.font = Math.round(32 * ratio) + 'px sans-serif';
    ctx.fillText('hello', 20 * ratio, 60 * ratio);
    ctx.getImageData(0, 0, 1, 1);
    window.hello = { firstFrameMs: performance.now() };
  });
  return 0;
}
