// The web backend's side in the browser: what web_app.cpp and its renderer, fonts and sound ask
// of the page (see browser.h). Linked into the program's script as an emscripten JS library; the
// page's own script (page/page.js) sets up Module.canvas and Module.page before it runs.
mergeInto(LibraryManager.library, {
  // Drawing on the canvas with its 2D context, and the page's text font. (A library object is
  // written out as source text when the program is built, so its maps are made on first use.)
  $NumpathCanvas: {
    context: null,
    measure: null,
    sprites: [],   // by sprite id: the resource path
    tinted: null,  // Map: sprite and tint, the tinted picture
    // The page's font family (page.css), the one every text of the page is in.
    font: '',
    family: function () {
      if (!NumpathCanvas.font) NumpathCanvas.font = getComputedStyle(Module.canvas).fontFamily || 'sans-serif';
      return NumpathCanvas.font;
    },
    get2d: function () {
      if (!NumpathCanvas.context) {
        NumpathCanvas.context = Module.canvas.getContext('2d', { alpha: false });
      }
      return NumpathCanvas.context;
    },
    kGlyphPx: 64,     // the font size characters are drawn at, scaled to their own
    measureSize: 0,
    // The context that measures text, its font set only when the size changes: the browser
    // parses a font each time one is set, and a text's characters come at one size.
    measurer: function (size) {
      if (!NumpathCanvas.measure) NumpathCanvas.measure = document.createElement('canvas').getContext('2d');
      if (size !== NumpathCanvas.measureSize) {
        NumpathCanvas.measure.font = size + 'px ' + NumpathCanvas.family();
        NumpathCanvas.measureSize = size;
      }
      return NumpathCanvas.measure;
    },
    // The page's font found and made ready once, ahead of the game's first texts: the first
    // measurement in it, of Latin letters and again of Chinese ones (a fallback font), costs
    // the browser its font look-ups, each far more than any later one.
    warmFont: function () {
      var m = NumpathCanvas.measurer(NumpathCanvas.kGlyphPx);
      m.measureText('Hg');
      m.measureText('数字');
    },
    full: false,      // the next frame is drawn whole
    last: null,       // the quads of the frame the canvas shows, and where its scene is
    lastKeys: null,   // the text of each of those quads (see keysOf), once it was needed
    lastScene: '',
    lastDirty: null,  // the rectangle the last drawing redrew ([x, y, width, height]), null for all
    // The canvas pixels a quad may touch, [x0, y0, x1, y1]: its four corners, with room for the
    // smoothing of its edges and, for a character, for a glyph that reaches out of its box.
    bounds: function (f, o, out) {
      var ax = f[o + 6], ay = f[o + 7], bx = f[o + 8], by = f[o + 9], cx = f[o + 10], cy = f[o + 11];
      var dx = bx + cx - ax, dy = by + cy - ay;
      var pad = f[o] === 2 ? 2 + 0.5 * f[o + 12] : 2;
      out[0] = Math.min(ax, bx, cx, dx) - pad;
      out[1] = Math.min(ay, by, cy, dy) - pad;
      out[2] = Math.max(ax, bx, cx, dx) + pad;
      out[3] = Math.max(ay, by, cy, dy) + pad;
    },
    // Whether the first quads of `f`, opaque upright rectangles each as wide as the scene, cover
    // it (x, y, width, height) from top to bottom between them.
    covers: function (f, count, x, y, width, height) {
      var spans = [];
      for (var i = 0; i < count; i++) {
        var o = i * 16;
        if (!(f[o] === 0 && f[o + 5] >= 1 && f[o + 7] === f[o + 9] && f[o + 6] === f[o + 10] && f[o + 6] <= x && f[o + 8] >= x + width)) break;
        spans.push([f[o + 7], f[o + 11]]);
      }
      spans.sort(function (a, b) { return a[0] - b[0]; });
      var reached = y;
      for (var k = 0; k < spans.length && reached < y + height; k++) {
        if (spans[k][0] > reached) return false;
        reached = Math.max(reached, spans[k][1]);
      }
      return reached >= y + height;
    },
    // Each of the `count` quads of `rows` as text, by which two frames' quads are told apart.
    keysOf: function (rows, count) {
      var keys = new Array(count);
      for (var i = 0; i < count; i++) keys[i] = Array.prototype.join.call(rows.subarray(i * 16, i * 16 + 16), ',');
      return keys;
    },
    // What to draw again going from the quads `old` (their texts `oldKeys`) to the `count` quads
    // of `f` (`newKeys`): {empty} when nothing changed, the whole pixel rectangle around the
    // quads that came or went (inside the scene's), or null when all of it is to be drawn (the
    // shared quads changed order, or the change covers most of the scene).
    changed: function (old, oldKeys, f, newKeys, count, sx0, sy0, sx1, sy1) {
      var oldCount = oldKeys.length;
      var keys = new Map();
      for (var i = 0; i < oldCount; i++) {
        var k = oldKeys[i];
        var at = keys.get(k);
        if (at) at.push(i); else keys.set(k, [i]);
      }
      var used = new Uint8Array(oldCount);
      var previous = -1, b4 = [0, 0, 0, 0];
      var box = { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
      function grow(rows, o) {
        if (!(rows[o + 5] > 0)) return;  // not drawn
        NumpathCanvas.bounds(rows, o, b4);
        box.x0 = Math.min(box.x0, b4[0]); box.y0 = Math.min(box.y0, b4[1]);
        box.x1 = Math.max(box.x1, b4[2]); box.y1 = Math.max(box.y1, b4[3]);
      }
      for (var n = 0; n < count; n++) {
        var same = keys.get(newKeys[n]);
        if (same && same.length) {
          var was = same.shift();
          if (was < previous) return null;
          previous = was;
          used[was] = 1;
        } else {
          grow(f, n * 16);
        }
      }
      for (var m = 0; m < oldCount; m++) if (!used[m]) grow(old, m * 16);
      var x0 = Math.max(sx0, Math.floor(box.x0)), y0 = Math.max(sy0, Math.floor(box.y0));
      var x1 = Math.min(sx1, Math.ceil(box.x1)), y1 = Math.min(sy1, Math.ceil(box.y1));
      if (!(x1 > x0 && y1 > y0)) return { empty: true };
      if ((x1 - x0) * (y1 - y0) > 0.6 * (sx1 - sx0) * (sy1 - sy0)) return null;
      return { x0: x0, y0: y0, x1: x1, y1: y1 };
    },
    // Copies of sprites as they are shown (see numpath_browser_draw): each at most kCopyPixels,
    // all of them at most kAllCopiesPixels.
    kCopyPixels: 1024 * 1024,
    kAllCopiesPixels: 4 * 1024 * 1024,
    copies: null,  // Map: picture, part, placing and opacity, {image, pixels}
    copiesPixels: 0,
    pictureIds: null,  // WeakMap: picture, a number for the copies' keys
    nextPictureId: 1,
    asked: null,     // the keys of the copies the drawing under way asked for
    askedLast: null,  // and those the last drawing asked for
    // The copy of a part of a picture (sx, sy, sw, sh) drawn into a new picture of width x
    // height pixels, to the rectangle of `size` ([width, height]) placed by the transform `at`
    // ([a, b, c, d, e, f] of setTransform), filtered as `quality` says and at the opacity
    // `alpha`; null (draw it as it is) the first time it is asked for, as a sprite whose size,
    // turn or opacity is changing (a pop, a zoom, a fade) would never be shown as a copy again,
    // and when the copies that are in use already fill kAllCopiesPixels.
    copyOf: function (image, sx, sy, sw, sh, at, size, width, height, quality, alpha) {
      var D = NumpathCanvas;
      if (!D.copies) {
        D.copies = new Map();
        D.pictureIds = new WeakMap();
        D.asked = new Set();
        D.askedLast = new Set();
      }
      var id = D.pictureIds.get(image);
      if (!id) D.pictureIds.set(image, id = D.nextPictureId++);
      var key = id + ':' + sx + ',' + sy + ',' + sw + ',' + sh + ':' + at.join(',') + ':' + size[0] + ',' + size[1] + ':' +
                width + 'x' + height + ':' + quality + ':' + alpha;
      var copy = D.copies.get(key);
      D.asked.add(key);
      if (copy) return copy.image;
      if (!D.askedLast.has(key)) return null;
      if (D.copiesPixels + width * height > D.kAllCopiesPixels) {
        // Room is made by forgetting the copies neither this drawing nor the last one asked for.
        D.copies.forEach(function (c, k) {
          if (D.asked.has(k) || D.askedLast.has(k)) return;
          if (c.image.close) c.image.close();
          D.copies.delete(k);
          D.copiesPixels -= c.pixels;
        });
        if (D.copiesPixels + width * height > D.kAllCopiesPixels) return null;
      }
      var made = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(width, height) : document.createElement('canvas');
      made.width = width;
      made.height = height;
      var c = made.getContext('2d');
      c.imageSmoothingEnabled = true;
      c.imageSmoothingQuality = quality;
      c.globalAlpha = alpha;
      c.setTransform(at[0], at[1], at[2], at[3], at[4], at[5]);
      c.drawImage(image, sx, sy, sw, sh, 0, 0, size[0], size[1]);
      copy = { image: made.transferToImageBitmap ? made.transferToImageBitmap() : made, pixels: width * height };
      D.copies.set(key, copy);
      D.copiesPixels += copy.pixels;
      return copy.image;
    },
    // Forgets every copy: the next drawings draw the sprites as they are.
    forgetCopies: function () {
      var D = NumpathCanvas;
      if (!D.copies) return;
      D.copies.forEach(function (c) { if (c.image.close) c.image.close(); });
      D.copies.clear();
      D.copiesPixels = 0;
      D.asked.clear();
      D.askedLast.clear();
    },
    // The sprite's picture with the tint multiplied into its colour (its alpha kept), made once
    // per sprite and tint; the picture itself for white.
    picture: function (id, r, g, b) {
      var image = Module.page.picture(NumpathCanvas.sprites[id]);
      if (!image || (r >= 1 && g >= 1 && b >= 1)) return image;
      var key = id + ':' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255);
      if (!NumpathCanvas.tinted) NumpathCanvas.tinted = new Map();
      var made = NumpathCanvas.tinted.get(key);
      if (made) return made;
      if (NumpathCanvas.tinted.size > 512) NumpathCanvas.tinted.clear();  // colours that fade
      made = document.createElement('canvas');
      made.width = image.width;
      made.height = image.height;
      var c = made.getContext('2d');
      c.drawImage(image, 0, 0);
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
      c.fillRect(0, 0, made.width, made.height);
      c.globalCompositeOperation = 'destination-in';
      c.drawImage(image, 0, 0);
      NumpathCanvas.tinted.set(key, made);
      return made;
    },
  },

  // The page measures the drawing through Module.drawing (see page.js: timeDrawing, timeFrames).
  $NumpathCanvas__postset: 'Module["drawing"] = NumpathCanvas;',

  numpath_browser_draw__deps: ['$NumpathCanvas'],
  numpath_browser_draw: function (quads, count, x, y, width, height) {
    var ctx = NumpathCanvas.get2d();
    var canvas = Module.canvas;
    var f = HEAPF32.subarray(quads >> 2, (quads >> 2) + count * 16);
    var D = NumpathCanvas;
    // Only what changed since the last frame is drawn again, when the canvas still holds that
    // frame: the rectangle around the quads that came or went, every quad that touches it
    // drawn again clipped to it. That holds while the quads both frames share keep their order;
    // otherwise, on a new canvas size or scene rectangle, or when asked, all of it is drawn.
    var scene = x + ',' + y + ',' + width + ',' + height + ',' + canvas.width + ',' + canvas.height;
    // A quad's text is made once: this frame's serve the next one's comparison.
    var dirty = null, keys = null;
    if (!D.full && D.last && D.lastScene === scene) {
      keys = D.keysOf(f, count);
      if (!D.lastKeys) D.lastKeys = D.keysOf(D.last, D.last.length / 16);
      dirty = NumpathCanvas.changed(D.last, D.lastKeys, f, keys, count, x, y, x + width, y + height);
      if (dirty && dirty.empty) {
        D.last = f.slice();
        D.lastKeys = keys;
        D.lastDirty = [x, y, 0, 0];
        return;
      }
    }
    D.full = false;
    D.last = f.slice();
    D.lastKeys = keys;
    D.lastScene = scene;
    D.lastDirty = dirty ? [dirty.x0, dirty.y0, dirty.x1 - dirty.x0, dirty.y1 - dirty.y0] : null;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    // The bars are black. The scene is cleared too unless its first quads are opaque rectangles
    // over all of it (they almost always are: a backdrop, and the bands above and below it; a
    // full clear of a phone's canvas costs more than the whole board).
    var covered = D.covers(f, count, x, y, width, height);
    var cx0 = x, cy0 = y, cx1 = x + width, cy1 = y + height;
    if (dirty) {
      cx0 = dirty.x0, cy0 = dirty.y0, cx1 = dirty.x1, cy1 = dirty.y1;
      if (!covered) ctx.fillRect(cx0, cy0, cx1 - cx0, cy1 - cy0);
    } else if (covered) {
      ctx.fillRect(0, 0, canvas.width, y);
      ctx.fillRect(0, y + height, canvas.width, canvas.height - y - height);
      ctx.fillRect(0, y, x, height);
      ctx.fillRect(x + width, y, canvas.width - x - width, height);
    } else {
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    ctx.save();
    ctx.beginPath();
    ctx.rect(cx0, cy0, cx1 - cx0, cy1 - cy0);
    ctx.clip();
    ctx.imageSmoothingEnabled = true;
    var font = '', quality = '';
    var b4 = [0, 0, 0, 0];
    for (var i = 0; i < count; i++) {
      var o = i * 16;
      var kind = f[o], a = f[o + 5];
      if (!(a > 0)) continue;
      if (dirty) {
        NumpathCanvas.bounds(f, o, b4);
        if (b4[2] <= cx0 || b4[0] >= cx1 || b4[3] <= cy0 || b4[1] >= cy1) continue;
      }
      var x0 = f[o + 6], y0 = f[o + 7];
      var ux = f[o + 8] - x0, uy = f[o + 9] - y0, vx = f[o + 10] - x0, vy = f[o + 11] - y0;
      var w = Math.hypot(ux, uy), h = Math.hypot(vx, vy);
      if (!(w > 0 && h > 0)) continue;
      var r = f[o + 2], g = f[o + 3], b = f[o + 4];
      ctx.globalAlpha = a < 1 ? a : 1;
      // The quad's own axes: its top edge and its left edge, in canvas pixels.
      ctx.setTransform(ux / w, uy / w, vx / h, vy / h, x0, y0);
      if (kind === 1) {
        var image = NumpathCanvas.picture(f[o + 1], r, g, b);
        if (!image) continue;
        var u0 = f[o + 12], v0 = f[o + 13], u1 = f[o + 14], v1 = f[o + 15];
        var sw = (u1 - u0) * image.width, sh = (v1 - v0) * image.height;
        if (!(sw > 0 && sh > 0)) continue;
        // Filtered as a mipmap only where a sprite shrinks to under half its size: that costs
        // far more, and plain bilinear filtering is as good at the sizes the scene mostly shows.
        var want = sw > 2 * w || sh > 2 * h ? 'high' : 'low';
        if (want !== quality) ctx.imageSmoothingQuality = quality = want;
        var sx = u0 * image.width, sy = v0 * image.height;
        // An upright sprite is placed with its edges on whole pixels (so the pieces of a sliced
        // sprite still meet). One of no great size shown as in the last drawing is drawn from a
        // copy made as it is shown: a copy costs the canvas far less than a scaled drawing, and a
        // turned one (a link between two nodes) many times less than its turned drawing. A turned
        // copy covers the box around the sprite, mostly clear; it is made at the sprite's
        // opacity, as the canvas lays a picture over another fastest at its own.
        if (Math.abs(uy) < 1e-3 && Math.abs(vx) < 1e-3 && ux > 0 && vy > 0) {
          var left = Math.round(x0), top = Math.round(y0);
          var cw = Math.round(x0 + ux) - left, ch = Math.round(y0 + vy) - top;
          if (cw > 0 && ch > 0) {
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            var copy = cw * ch <= D.kCopyPixels ? D.copyOf(image, sx, sy, sw, sh, [1, 0, 0, 1, 0, 0], [cw, ch], cw, ch, want, 1) : null;
            if (copy) ctx.drawImage(copy, left, top);
            else ctx.drawImage(image, sx, sy, sw, sh, left, top, cw, ch);
            continue;
          }
        }
        NumpathCanvas.bounds(f, o, b4);
        var bx = Math.floor(b4[0]), by = Math.floor(b4[1]), bw = Math.ceil(b4[2]) - bx, bh = Math.ceil(b4[3]) - by;
        if (bw * bh <= D.kCopyPixels) {
          var turned = D.copyOf(image, sx, sy, sw, sh, [ux / w, uy / w, vx / h, vy / h, x0 - bx, y0 - by], [w, h], bw, bh, want, ctx.globalAlpha);
          if (turned) {
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.globalAlpha = 1;
            ctx.drawImage(turned, bx, by);
            continue;
          }
        }
        ctx.drawImage(image, sx, sy, sw, sh, 0, 0, w, h);
      } else {
        ctx.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
        if (kind === 0) {
          ctx.fillRect(0, 0, w, h);
        } else {
          // One font size for every character, scaled to the size it is shown at: the browser
          // looks a font up again for each size it is set to, which cost the first frames of a
          // screen more than their drawing.
          var k = f[o + 12] / D.kGlyphPx;
          if (!(k > 0)) continue;
          if (!font) ctx.font = font = D.kGlyphPx + 'px ' + D.family();
          ctx.setTransform(ux / w * k, uy / w * k, vx / h * k, vy / h * k, x0, y0);
          ctx.fillText(String.fromCodePoint(f[o + 1]), 0, f[o + 13] / k);
        }
      }
    }
    ctx.restore();
    if (D.asked) {
      D.askedLast = D.asked;
      D.asked = new Set();
    }
  },

  numpath_browser_sprite__deps: ['$NumpathCanvas'],
  numpath_browser_sprite: function (id, path) {
    var name = UTF8ToString(path);
    NumpathCanvas.sprites[id] = name;
    if (!Module.page.images.has(name)) err('no picture for sprite ' + name);
  },

  numpath_browser_advance__deps: ['$NumpathCanvas'],
  // A character's advance is measured at the size characters are drawn at and scaled to the
  // size asked for (the browser's advances scale exactly with the size): the fonts a fallback
  // character is looked up in are looked up at one size, not at each.
  numpath_browser_advance: function (codepoint, size) {
    var D = NumpathCanvas;
    return D.measurer(D.kGlyphPx).measureText(String.fromCodePoint(codepoint)).width * size / D.kGlyphPx;
  },

  numpath_browser_line_metrics__deps: ['$NumpathCanvas'],
  numpath_browser_line_metrics: function (size, out) {
    var m = NumpathCanvas.measurer(size).measureText('Hg');
    // The font's own ascent and descent where the browser tells them.
    var ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
    if (!(ascent > 0)) ascent = 0.93 * size;
    if (!(descent >= 0)) descent = 0.24 * size;
    HEAPF32[out >> 2] = ascent;
    HEAPF32[(out >> 2) + 1] = -descent;
    HEAPF32[(out >> 2) + 2] = ascent + descent;
  },

  // Playback sources on Web Audio: each plays a decoded clip through a gain of its volume.
  $NumpathSound: {
    context: null,
    buffers: null,  // Map: clip file, a promise of its decoded buffer (null when it cannot be)
    sources: null,  // Map: source id, what it plays and where it is
    // The context is made when the first clip is decoded, after the page's first frame: making
    // one costs the browser tens of milliseconds, which the start has no need to wait for.
    Context: function () { return window.AudioContext || window.webkitAudioContext; },
    audio: function () {
      if (!NumpathSound.context) {
        var Context = NumpathSound.Context();
        if (!Context) return null;
        NumpathSound.context = new Context();
      }
      return NumpathSound.context;
    },
    // A clip's file is decoded once it is whole: the sounds come after the page's first frame.
    decoded: function (file) {
      var known = NumpathSound.buffers.get(file);
      if (known) return known;
      var promise = Module.page.whole(file).then(function () {
        var bytes = FS.readFile(file);
        return NumpathSound.audio().decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
      }).catch(function (e) { err('cannot play ' + file + ': ' + e); return null; });
      NumpathSound.buffers.set(file, promise);
      return promise;
    },
    start: function (s, offset) {
      var ctx = NumpathSound.context;
      var node = ctx.createBufferSource();
      node.buffer = s.buffer;
      node.loop = s.loop;
      var gain = ctx.createGain();
      gain.gain.value = s.volume;
      node.connect(gain);
      gain.connect(ctx.destination);
      var at = s.buffer.duration > 0 ? offset % s.buffer.duration : 0;
      node.start(0, at);
      s.node = node;
      s.started = ctx.currentTime - at;
    },
    halt: function (s) {
      if (!s || !s.node) return;
      try { s.node.stop(); } catch (e) {}
      s.node.disconnect();
      s.node = null;
    },
  },

  // The page resumes the sound after the player's first touch and while it is shown.
  $NumpathSound__postset: 'Module["sound"] = NumpathSound;',

  numpath_browser_sound__deps: ['$NumpathSound'],
  numpath_browser_sound: function (op, id, clip, loop, volume) {
    var S = NumpathSound;
    if (!S.sources) {
      S.sources = new Map();
      S.buffers = new Map();
    }
    var s = S.sources.get(id);
    if (op === 0) {
      S.halt(s);
      if (!S.Context()) return;
      var file = UTF8ToString(clip);
      var played = { loop: loop !== 0, volume: volume, buffer: null, node: null, started: 0, offset: 0, paused: false };
      S.sources.set(id, played);
      S.decoded(file).then(function (buffer) {
        // Only if the source still wants this clip (it may have been stopped or replaced).
        if (!buffer || S.sources.get(id) !== played) return;
        played.buffer = buffer;
        if (!played.paused) S.start(played, 0);
      });
    } else if (!s) {
      return;
    } else if (op === 1) {
      if (s.node) s.offset = S.context.currentTime - s.started;
      S.halt(s);
      s.paused = true;
    } else if (op === 2) {
      s.paused = false;
      if (s.buffer && !s.node) S.start(s, s.offset);
    } else {
      S.halt(s);
      S.sources.delete(id);
    }
  },

  numpath_browser_storage_kept: function () { return Module.page.storageKept ? 1 : 0; },

  numpath_browser_fail: function (text) { Module.page.fail(UTF8ToString(text), ''); },

  numpath_browser_announce: function (text) { Module.page.announce(UTF8ToString(text)); },

  // The copy is asked for in the tap that won; a refusal (no permission, no focus) is only logged.
  numpath_browser_copy: function (text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    const value = UTF8ToString(text);
    navigator.clipboard.writeText(value).catch(function (e) { console.warn('numpath: not copied: ' + e); });
    return 1;
  },
});
