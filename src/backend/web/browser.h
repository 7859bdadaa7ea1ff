// What the web backend asks of the page (browser.js, running in the browser): drawing on the
// canvas, the page's fonts, Web Audio, whether the save is kept, the driver's answers. Only the
// web backend includes this.
#pragma once

#include <cstdint>

extern "C" {
// Draws a frame: `count` quads of WebSceneRenderer::kStride floats each, into the scene's pixel
// rectangle (x, y, width, height) of the canvas; the bars around it are black. (With bands above
// and below the scene, the rectangle is the canvas' whole height and the bands are quads.)
void numpath_browser_draw(const float* quads, int count, int x, int y, int width, int height);
// The sprite of resource path `path` ("Elements/1000") is drawn under `id` from now on.
void numpath_browser_sprite(int id, const char* path);
// The advance of a character in the page's text font at `size` pixels.
double numpath_browser_advance(uint32_t codepoint, int size);
// Ascent, descent (negative, below the baseline) and line height of the font at `size` pixels.
void numpath_browser_line_metrics(int size, float* out3);
// A playback source: 0 play the clip file from the start, 1 pause, 2 resume, 3 stop, 4 forget.
void numpath_browser_sound(int op, int source, const char* clip_file, int loop, float volume);
// Whether the page keeps the data directory (IndexedDB); false in a private window without it.
int numpath_browser_storage_kept(void);
// The game cannot go on: the page shows this one message instead of the canvas.
void numpath_browser_fail(const char* text);
// What the screen shows now, in words, for the page's live region (screen readers).
void numpath_browser_announce(const char* text);
// Copies the text to the system clipboard (the Clipboard API); 0 when the page has none.
int numpath_browser_copy(const char* text);
}
