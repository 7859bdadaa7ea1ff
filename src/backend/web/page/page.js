// The page around the game: it loads the program (numpath.js and numpath.wasm) and the assets
// (one pack, unpacked into the program's file system, its PNG sprites decoded by the browser),
// keeps the save folder /data in IndexedDB, drives the frames with requestAnimationFrame, feeds
// pointer events and keys to the game, and offers the driver's commands as window.numpath.
// Anything that stops the game shows one message instead of a blank canvas.
(function () {
  'use strict';
  var canvas = document.getElementById('screen');
  var box = document.getElementById('message');
  var params = new URLSearchParams(location.search);

  var page = {
    images: new Map(),   // resource path ("Elements/1000"): the decoded picture
    storageKept: false,  // whether /data is kept in IndexedDB
    failed: false,
    started: false,
    firstFrameMs: 0,     // from navigation to the first drawn frame
    frames: 0,
    driverWaiter: null,  // goes on with a driver command once it stops waiting
    frameTimes: null,    // while timed (window.numpath.timeFrames), the cost of each frame drawn
  };

  // One clear message on the page; the first reason wins.
  page.fail = function (text, detail) {
    if (page.failed) return;
    page.failed = true;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message-detail').textContent = detail || '';
    canvas.hidden = true;
    box.hidden = false;
    console.error('numpath: ' + text + (detail ? ' (' + detail + ')' : ''));
  };
  var kLoadFailed = '游戏文件加载失败，请检查网络后重新加载 (the game could not be loaded)';
  var kStopped = '游戏出错停止了，请重新加载 (the game stopped on an error)';
  // An error before the first frame leaves nothing to play.
  window.addEventListener('error', function (e) {
    if (!page.started) page.fail(kLoadFailed, String(e.error && e.error.stack || e.message));
  });

  var firstFrame = {};
  firstFrame.promise = new Promise(function (resolve) { firstFrame.resolve = resolve; });

  // --- The assets: one pack of every file below assets/ ---

  // "NPPACK01", the length of the index (little-endian 32 bits), the index as JSON (a list of
  // [path, size]), then the files' bytes one after another.
  var pack = fetch('assets.pack').then(function (response) {
    if (!response.ok) throw new Error('assets.pack: ' + response.status + ' ' + response.statusText);
    return response.arrayBuffer();
  });

  function unpack(buffer) {
    var FS = Module.FS;
    var bytes = new Uint8Array(buffer);
    var magic = String.fromCharCode.apply(null, bytes.subarray(0, 8));
    if (magic !== 'NPPACK01') throw new Error('assets.pack is not an asset pack');
    var length = new DataView(buffer).getUint32(8, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(12, 12 + length)));
    var at = 12 + length;
    var decodes = [];
    FS.mkdir('/assets');
    index.forEach(function (entry) {
      var path = entry[0], size = entry[1];
      if (at + size > bytes.length) throw new Error('assets.pack is cut short at ' + path);
      var data = bytes.subarray(at, at + size);
      at += size;
      var slash = path.lastIndexOf('/');
      try {
        if (slash > 0) FS.createPath('/assets', path.slice(0, slash), true, true);
        FS.writeFile('/assets/' + path, data);
      } catch (e) {
        throw new Error('cannot unpack ' + path + ': ' + (e.message || e));
      }
      if (/\.png$/.test(path)) {
        var name = path.slice(0, -4);
        decodes.push(createImageBitmap(new Blob([data], { type: 'image/png' })).then(function (picture) {
          page.images.set(name, picture);
        }, function () {
          throw new Error('the picture ' + path + ' cannot be decoded');
        }));
      }
    });
    return Promise.all(decodes);
  }

  // --- The save folder, kept in IndexedDB ---

  // Mounts IndexedDB's file system at /data and reads what it kept; without IndexedDB (a private
  // window of some browsers) /data is an ordinary folder that goes with the page.
  function openStorage(done) {
    var FS = Module.FS;
    var settled = false;
    function finish(kept, why) {
      if (settled) return;
      settled = true;
      if (!kept) {
        console.warn('numpath: progress will not be kept (' + why + ')');
        try { FS.unmount('/data'); } catch (e) {}
      }
      done(kept);
    }
    FS.mkdir('/data');
    var idb;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb) return finish(false, 'no IndexedDB');
    try {
      FS.mount(FS.filesystems.IDBFS, {}, '/data');
    } catch (e) {
      return finish(false, e);
    }
    setTimeout(function () { finish(false, 'IndexedDB did not answer'); }, 8000);
    FS.syncfs(true, function (error) { if (error) finish(false, error); else finish(true); });
    // Asks the browser to keep the page's storage under pressure for space too, so that a return
    // weeks later still finds the progress (a browser may say no; the save is kept either way).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  }

  // After every frame: when a file of /data changed (the save is written to a new file and
  // renamed over the old one, so its inode changes), the whole folder goes to IndexedDB in one
  // transaction, which replaces the old save whole or not at all.
  var storage = { shown: '', written: '', writing: false, waiters: [] };
  function folderStamp() {
    var FS = Module.FS;
    try {
      return FS.readdir('/data').filter(function (n) { return n !== '.' && n !== '..'; }).sort().map(function (n) {
        var s = FS.stat('/data/' + n);
        return n + ':' + s.ino + ':' + s.size + ':' + s.mtime.getTime();
      }).join('|');
    } catch (e) {
      return '';
    }
  }
  function persist() {
    if (!page.storageKept) return settleWaiters();
    if (storage.writing) return;
    var stamp = folderStamp();
    if (stamp === storage.written) return settleWaiters();
    storage.writing = true;
    Module.FS.syncfs(false, function (error) {
      storage.writing = false;
      if (error) console.error('numpath: the save could not be kept: ' + error);
      else storage.written = stamp;
    });
  }
  function settleWaiters() {
    var waiters = storage.waiters;
    storage.waiters = [];
    waiters.forEach(function (w) { w(); });
  }

  // --- Frames, the canvas' size, input ---

  var last = 0;
  var size = { width: 0, height: 0 };
  function fitCanvas() {
    var ratio = window.devicePixelRatio || 1;
    var rect = canvas.getBoundingClientRect();
    var width = Math.max(1, Math.round(rect.width * ratio)), height = Math.max(1, Math.round(rect.height * ratio));
    if (width === size.width && height === size.height) return;
    size.width = canvas.width = width;
    size.height = canvas.height = height;
    Module._numpath_web_resize(width, height);
  }

  function frame(now) {
    if (page.failed) return;
    requestAnimationFrame(frame);
    var dt = last ? (now - last) / 1000 : 1 / 60;
    last = now;
    fitCanvas();
    try {
      var drawn = page.frameTimes && Module._numpath_web_stat(1), began = performance.now();
      Module._numpath_web_frame(dt);
      if (page.frameTimes && Module._numpath_web_stat(1) !== drawn) {
        canvas.getContext('2d').getImageData(0, 0, 1, 1);
        page.frameTimes.push({ ms: performance.now() - began, redrew: Module.drawing.lastDirty });
      }
    } catch (e) {
      // The frame did not finish: the game's state cannot be trusted to go on from here.
      page.fail(kStopped, String(e && e.stack || e));
      return;
    }
    page.frames++;
    if (!page.firstFrameMs && Module._numpath_web_stat(1) > 0) {
      page.firstFrameMs = performance.now();
      firstFrame.resolve({ firstFrameMs: page.firstFrameMs });
    }
    if (page.driverWaiter && !Module._numpath_driver_waiting()) {
      var goOn = page.driverWaiter;
      page.driverWaiter = null;
      goOn();
    }
    persist();
  }

  function canvasPoint(e) {
    var rect = canvas.getBoundingClientRect();
    return [(e.clientX - rect.left) * canvas.width / rect.width, (e.clientY - rect.top) * canvas.height / rect.height];
  }
  var held = new Set();
  function onPointer(phase) {
    return function (e) {
      if (!page.started) return;
      // A mouse press lets the page sound; a touch or a pen only once lifted.
      if (phase !== 1) unlockSound();
      if (phase === 0) {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        held.add(e.pointerId);
        try { canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
      } else if (!held.has(e.pointerId)) {
        return;  // a mouse moving with no button down
      }
      e.preventDefault();
      // A fast swipe crosses nodes between two events; the points the browser merged come first.
      var points = phase === 1 && e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      if (!points.length) points = [e];
      points.forEach(function (p) {
        var at = canvasPoint(p);
        Module._numpath_web_pointer(phase, e.pointerId, e.isPrimary ? 1 : 0, at[0], at[1]);
      });
      if (phase === 2) held.delete(e.pointerId);
    };
  }
  canvas.addEventListener('pointerdown', onPointer(0));
  canvas.addEventListener('pointermove', onPointer(1));
  canvas.addEventListener('pointerup', onPointer(2));
  canvas.addEventListener('pointercancel', onPointer(2));
  // No page scroll, zoom, text selection or context menu from a drag or a long press.
  ['touchstart', 'touchmove', 'gesturestart', 'contextmenu', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  window.addEventListener('keydown', function (e) {
    if (!page.started) return;
    unlockSound();
    if (e.key === 'F2') {
      e.preventDefault();
      Module.ccall('numpath_web_key', null, ['string'], [e.key]);
    }
  });

  // Browsers let a page sound only after a touch or a key; the music goes on from there.
  function unlockSound() {
    var sound = Module.sound && Module.sound.context;
    if (sound && sound.state === 'suspended' && !document.hidden) sound.resume();
  }
  document.addEventListener('visibilitychange', function () {
    var sound = Module.sound && Module.sound.context;
    if (!sound) return;
    if (document.hidden) sound.suspend();
    else if (held.size || sound.state === 'suspended') sound.resume();
  });
  function online() { if (page.started) Module._numpath_web_online(navigator.onLine ? 1 : 0); }
  window.addEventListener('online', online);
  window.addEventListener('offline', online);

  // --- The driver on the live page ---

  function takeOutput() { return Module.UTF8ToString(Module._numpath_driver_output()); }
  function runLines(lines) {
    return new Promise(function (resolve) {
      var out = '';
      var i = 0;
      function next() {
        while (i < lines.length) {
          var state = Module.ccall('numpath_driver_start', 'number', ['string'], [lines[i++]]);
          out += takeOutput();
          if (state === 2) break;  // quit
          if (state === 1) {
            page.driverWaiter = function () { out += takeOutput(); next(); };
            return;
          }
        }
        resolve(out);
      }
      next();
    });
  }
  var queue = Promise.resolve();
  window.numpath = {
    // Resolves once the first frame is drawn, with the time it took from navigation.
    ready: firstFrame.promise,
    // Runs driver commands (one a line) between frames, after the scripts asked for before;
    // resolves with what they printed.
    run: function (script) {
      var result = queue.then(function () { return firstFrame.promise; })
        .then(function () { return runLines(String(script).split('\n')); });
      queue = result.catch(function () {});
      return result;
    },
    // Resolves once every change of the save folder is kept in IndexedDB.
    saved: function () {
      return new Promise(function (resolve) { storage.waiters.push(resolve); });
    },
    stats: function () {
      return {
        firstFrameMs: page.firstFrameMs, framesRun: Module._numpath_web_stat(0), framesDrawn: Module._numpath_web_stat(1),
        quads: Module._numpath_web_stat(2), lastDrawMs: Module._numpath_web_stat(3), maxDrawMs: Module._numpath_web_stat(4),
        storageKept: page.storageKept, canvas: [canvas.width, canvas.height], ratio: window.devicePixelRatio || 1,
      };
    },
    // Draws the frame now shown `count` more times whole, each drawing finished into the
    // canvas' pixels; the milliseconds of each.
    timeDrawing: function (count) {
      var ctx = canvas.getContext('2d');
      var times = [];
      for (var i = 0; i < count; i++) {
        var start = performance.now();
        Module.drawing.full = true;
        Module._numpath_web_redraw();
        ctx.getImageData(0, 0, 1, 1);
        times.push(performance.now() - start);
      }
      return times;
    },
    // From now on, the milliseconds of every frame that draws (the game's frame and its
    // drawing finished into the canvas' pixels), with the rectangle it drew again (null: all);
    // timeFrames(false) stops and hands them back.
    timeFrames: function (on) {
      var times = page.frameTimes;
      page.frameTimes = on === false ? null : [];
      return times || [];
    },
    // How many pixels of the canvas differ from the same frame drawn whole (what the drawing of
    // only what changed left on it, against a full drawing).
    compareWithFullDrawing: function () {
      var ctx = canvas.getContext('2d');
      var before = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      Module.drawing.full = true;
      Module._numpath_web_redraw();
      var after = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      var differ = 0, worst = 0, where = [];
      for (var p = 0; p < before.length; p += 4) {
        var d = Math.max(Math.abs(before[p] - after[p]), Math.abs(before[p + 1] - after[p + 1]), Math.abs(before[p + 2] - after[p + 2]));
        if (!d) continue;
        differ++;
        worst = Math.max(worst, d);
        if (where.length < 8) where.push([(p / 4) % canvas.width, Math.floor(p / 4 / canvas.width)]);
      }
      return { differ: differ, pixels: before.length / 4, worst: worst, where: where };
    },
  };

  // --- Start ---

  var seed = params.get('seed');
  var Module = window.Module = {
    canvas: canvas,
    page: page,
    arguments: seed !== null && /^\d+$/.test(seed) ? ['--seed', seed] : [],
    preRun: [function () {
      Module.addRunDependency('assets');
      pack.then(unpack).then(function () { Module.removeRunDependency('assets'); })
        .catch(function (e) { page.fail(kLoadFailed, String(e && e.message || e)); });
      Module.addRunDependency('data');
      openStorage(function (kept) {
        page.storageKept = kept;
        Module.removeRunDependency('data');
      });
    }],
    postRun: [function () {
      if (page.failed) return;
      page.started = true;
      online();
      requestAnimationFrame(frame);
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { page.fail(kLoadFailed, String(what)); },
  };
  pack.catch(function (e) { page.fail(kLoadFailed, String(e && e.message || e)); });

  var script = document.createElement('script');
  script.src = 'numpath.js';
  script.onerror = function () { page.fail(kLoadFailed, 'numpath.js'); };
  document.body.appendChild(script);

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('numpath: no offline copy: ' + e); });
    });
  }
})();
