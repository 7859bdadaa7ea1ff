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
    // The desktop's fonts where the page finds them, then the phone's own.
    font: '"DejaVu Sans", "Droid Sans Fallback", "Noto Sans CJK SC", "Noto Sans SC", "PingFang SC", ' +
          '"Microsoft YaHei", "Heiti SC", sans-serif',
    get2d: function () {
      if (!NumpathCanvas.context) {
        NumpathCanvas.context = Module.canvas.getContext('2d', { alpha: false });
      }
      return NumpathCanvas.context;
    },
    measurer: function (size) {
      if (!NumpathCanvas.measure) NumpathCanvas.measure = document.createElement('canvas').getContext('2d');
      NumpathCanvas.measure.font = size + 'px ' + NumpathCanvas.font;
      return NumpathCanvas.measure;
    },
    // The sprite's picture with the tint multiplied into its colour (its alpha kept), made once
    // per sprite and tint; the picture itself for white.
    picture: function (id, r, g, b) {
      var image = Module.page.images.get(NumpathCanvas.sprites[id]);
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

  numpath_browser_draw__deps: ['$NumpathCanvas'],
  numpath_browser_draw: function (quads, count, x, y, width, height) {
    var ctx = NumpathCanvas.get2d();
    var canvas = Module.canvas;
    var f = HEAPF32.subarray(quads >> 2, (quads >> 2) + count * 16);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    // The bars are black. The scene is cleared too unless its first quad is an opaque backdrop
    // over all of it (it almost always is: a full clear of a phone's canvas costs more than the
    // whole board).
    var covered = count > 0 && f[0] === 0 && f[5] >= 1 && f[7] === f[9] && f[6] === f[10] && f[6] <= x && f[7] <= y &&
                  f[8] >= x + width && f[11] >= y + height;
    if (covered) {
      ctx.fillRect(0, 0, canvas.width, y);
      ctx.fillRect(0, y + height, canvas.width, canvas.height - y - height);
      ctx.fillRect(0, y, x, height);
      ctx.fillRect(x + width, y, canvas.width - x - width, height);
    } else {
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, width, height);
    ctx.clip();
    ctx.imageSmoothingEnabled = true;
    var font = '', quality = '';
    for (var i = 0; i < count; i++) {
      var o = i * 16;
      var kind = f[o], a = f[o + 5];
      if (!(a > 0)) continue;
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
        ctx.drawImage(image, u0 * image.width, v0 * image.height, sw, sh, 0, 0, w, h);
      } else {
        ctx.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
        if (kind === 0) {
          ctx.fillRect(0, 0, w, h);
        } else {
          var wanted = f[o + 12] + 'px ' + NumpathCanvas.font;
          if (wanted !== font) ctx.font = font = wanted;
          ctx.fillText(String.fromCodePoint(f[o + 1]), 0, f[o + 13]);
        }
      }
    }
    ctx.restore();
  },

  numpath_browser_sprite__deps: ['$NumpathCanvas'],
  numpath_browser_sprite: function (id, path) {
    var name = UTF8ToString(path);
    NumpathCanvas.sprites[id] = name;
    if (!Module.page.images.has(name)) err('no picture for sprite ' + name);
  },

  numpath_browser_advance__deps: ['$NumpathCanvas'],
  numpath_browser_advance: function (codepoint, size) {
    return NumpathCanvas.measurer(size).measureText(String.fromCodePoint(codepoint)).width;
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
    audio: function () {
      if (!NumpathSound.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        NumpathSound.context = new Context();
      }
      return NumpathSound.context;
    },
    decoded: function (file) {
      var known = NumpathSound.buffers.get(file);
      if (known) return known;
      var bytes = FS.readFile(file);
      var promise = NumpathSound.audio().decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
        .catch(function (e) { err('cannot play ' + file + ': ' + e); return null; });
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
      if (!S.audio()) return;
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
});
