// The page around the game: it loads the program (its script and wasm) and the first asset pack
// (unpacked into the program's file system, its PNG sprites decoded by the browser when a frame
// first draws them) behind a loading screen with a bar of the bytes come, then the sounds after
// the first frame; it keeps the save folder /data in IndexedDB, drives the frames with
// requestAnimationFrame, feeds pointer events and keys to the game, says what the screen shows
// in a live region for screen readers, and offers the driver's commands as window.numpath.
// Anything that stops the game shows one message instead of a blank canvas.
(function () {
  'use strict';
  var canvas = document.getElementById('screen');
  var box = document.getElementById('message');
  var params = new URLSearchParams(location.search);
  // The site's files by their names with the contents' hash (see tools/web/make_site.mjs).
  var files = document.currentScript.dataset;

  var page = {
    images: new Map(),   // resource path ("Elements/1000"): the picture, its size read (see picture)
    storageKept: false,  // whether /data is kept in IndexedDB
    failed: false,
    started: false,
    firstFrameMs: 0,     // from navigation to the first drawn frame
    frames: 0,
    driverWaiters: new Map(),  // by driver channel: goes on with its script once its command stops waiting
    frameTimes: null,    // while timed (window.numpath.timeFrames), the cost of each frame drawn
    heads: new Map(),    // file of a sound that is only its head so far: the promise of the whole
    soundsMs: 0,         // from navigation to the sounds unpacked
    mainMs: 0,           // the program's main(): the game's start
    longTasks: [],       // the milliseconds of every task of the page longer than 50 ms
  };
  if (window.PerformanceObserver && (PerformanceObserver.supportedEntryTypes || []).indexOf('longtask') >= 0) {
    new PerformanceObserver(function (list) {
      list.getEntries().forEach(function (e) { page.longTasks.push(Math.round(e.duration)); });
    }).observe({ type: 'longtask', buffered: true });
  }

  // One clear message on the page; the first reason wins.
  page.fail = function (text, detail) {
    if (page.failed) return;
    page.failed = true;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message-detail').textContent = detail || '';
    canvas.hidden = true;
    loading.hidden = true;
    box.hidden = false;
    console.error('numpath: ' + text + (detail ? ' (' + detail + ')' : ''));
  };
  document.getElementById('reload').addEventListener('click', function () { location.reload(); });
  var kLoadFailed = '游戏文件加载失败，请检查网络后重新加载 (the game could not be loaded)';
  var kStopped = '游戏出错停止了，请重新加载 (the game stopped on an error)';
  // An error before the first frame leaves nothing to play.
  window.addEventListener('error', function (e) {
    if (!page.started) page.fail(kLoadFailed, String(e.error && e.error.stack || e.message));
  });

  var firstFrame = {};
  firstFrame.promise = new Promise(function (resolve) { firstFrame.resolve = resolve; });

  // --- The loading screen: the bytes of the program and the first pack, until the first frame ---

  var loading = document.getElementById('loading');
  var loadingBar = loading.querySelector('[role=progressbar]');
  var loadingFill = document.getElementById('loading-fill');
  var bytesDue = Number(files.bytes) || 1, bytesCome = 0;
  function came(bytes) {
    bytesCome += bytes;
    var share = Math.min(1, bytesCome / bytesDue);
    loadingFill.style.transform = 'scaleX(' + Math.max(0.02, share) + ')';
    loadingBar.setAttribute('aria-valuenow', String(Math.round(share * 100)));
  }

  // A response's bytes counted as they come (the browser's own, uncompressed), for the bar; with
  // `keep`, gathered into one buffer too.
  function counted(response, keep) {
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (buffer) { came(buffer.byteLength); return buffer; });
    }
    var reader = response.body.getReader();
    var parts = [], length = 0;
    return (function read() {
      return reader.read().then(function (step) {
        if (step.done) {
          if (!keep) return null;
          var all = new Uint8Array(length), at = 0;
          parts.forEach(function (p) { all.set(p, at); at += p.length; });
          return all.buffer;
        }
        if (keep) parts.push(step.value);
        length += step.value.length;
        came(step.value.length);
        return read();
      });
    })();
  }
  // A file of the site; one that does not arrive (an error status, a broken connection) is an
  // error that names it.
  function fetched(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      return response;
    }, function (e) {
      throw new Error(name + ': ' + (e && e.message || e));
    });
  }

  // --- The assets: the first pack, and the sounds after the first frame ---

  // "NPPACK01", the length of the index (little-endian 32 bits), the index as JSON (a list of
  // [path, size], with a third member 1 for a file that is only its head), then the files' bytes
  // one after another.
  var pack = fetched(files.pack).then(function (response) { return counted(response, true); });

  function entries(buffer, name) {
    var bytes = new Uint8Array(buffer);
    var magic = String.fromCharCode.apply(null, bytes.subarray(0, 8));
    if (magic !== 'NPPACK01') throw new Error(name + ' is not an asset pack');
    var length = new DataView(buffer).getUint32(8, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(12, 12 + length)));
    var at = 12 + length;
    return index.map(function (entry) {
      var path = entry[0], size = entry[1];
      if (at + size > bytes.length) throw new Error(name + ' is cut short at ' + path);
      var data = bytes.subarray(at, at + size);
      at += size;
      return { path: path, data: data, head: entry[2] === 1 };
    });
  }
  // The folders below /assets made so far, so that each is made once.
  var folders = new Set();
  function write(entry) {
    var FS = Module.FS;
    try {
      for (var slash = entry.path.indexOf('/'); slash > 0; slash = entry.path.indexOf('/', slash + 1)) {
        var folder = entry.path.slice(0, slash);
        if (folders.has(folder)) continue;
        FS.mkdir('/assets/' + folder);
        folders.add(folder);
      }
      FS.writeFile('/assets/' + entry.path, entry.data);
    } catch (e) {
      throw new Error('cannot unpack ' + entry.path + ': ' + (e.message || e));
    }
  }

  // A sprite's picture, read for its size alone: its pixels are decoded the first time a frame
  // draws it (page.picture), as on the desktop, so a sprite no frame has shown costs no decoding.
  // The picture comes from a data: address of its bytes: a Blob for each would cost the page a
  // round trip to the browser's blob registry, many times what the encoding costs.
  function picture(entry) {
    var text = '';
    for (var at = 0; at < entry.data.length; at += 8192) text += String.fromCharCode.apply(null, entry.data.subarray(at, at + 8192));
    return new Promise(function (resolve, reject) {
      var image = new Image();
      image.onload = function () { resolve(image); };
      image.onerror = function () { reject(new Error('the picture ' + entry.path + ' cannot be decoded')); };
      image.src = 'data:image/png;base64,' + btoa(text);
    });
  }
  // The decoded picture of a sprite (by its resource path), decoded now if no frame drew it yet:
  // drawn whole onto a bitmap of its own size, so every later drawing starts from its pixels as
  // a decoded picture (a picture the browser decodes as it draws is filtered otherwise when it
  // is shrunk). Undefined for a sprite the pack has no picture for.
  var decoded = new Map();
  page.picture = function (name) {
    var made = decoded.get(name);
    if (made) return made;
    var image = page.images.get(name);
    if (!image) return undefined;
    var w = image.naturalWidth, h = image.naturalHeight;
    var canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    canvas.getContext('2d').drawImage(image, 0, 0);
    made = canvas.transferToImageBitmap ? canvas.transferToImageBitmap() : canvas;
    decoded.set(name, made);
    return made;
  };

  function unpack(buffer) {
    var pictures = [];
    Module.FS.mkdir('/assets');
    entries(buffer, 'the first asset pack').forEach(function (entry) {
      write(entry);
      var path = entry.path;
      if (entry.head) {
        var arrived = {};
        arrived.promise = new Promise(function (resolve, reject) { arrived.resolve = resolve; arrived.reject = reject; });
        arrived.promise.catch(function () {});
        page.heads.set('/assets/' + path, arrived);
      }
      if (/\.png$/.test(path)) {
        var name = path.slice(0, -4);
        pictures.push(picture(entry).then(function (image) { page.images.set(name, image); }));
      }
    });
    return Promise.all(pictures);
  }

  // Resolves once the file (below /assets) is whole in the file system: at once for a file of
  // the first pack, once the sounds are unpacked for a sound (browser.js decodes it then).
  page.whole = function (file) {
    var arrived = page.heads.get(file);
    return arrived ? arrived.promise : Promise.resolve();
  };
  // The browser's audio system is started while the sounds come, by a question that waits for it
  // without holding the page: otherwise the first audio context of the browser's run starts it,
  // and holds the page as long as that takes (80 ms on this machine's chromium, where a context
  // is made in 4 ms once the system runs). Nothing of the answer is used, and the sounds wait
  // for it a second at most.
  function startAudioSystem() {
    var devices = navigator.mediaDevices;
    if (!devices || !devices.enumerateDevices) return Promise.resolve();
    var asked = devices.enumerateDevices().then(function () {}, function () {});
    return Promise.race([asked, new Promise(function (go) { setTimeout(go, 1000); })]);
  }
  function fetchSounds() {
    var sounds = fetched(files.sounds).then(function (response) { return response.arrayBuffer(); });
    Promise.all([sounds, startAudioSystem()]).then(function (both) {
      var buffer = both[0];
      entries(buffer, 'the sound pack').forEach(function (entry) {
        write(entry);
        var arrived = page.heads.get('/assets/' + entry.path);
        page.heads.delete('/assets/' + entry.path);
        if (arrived) arrived.resolve();
      });
      page.soundsMs = performance.now();
      keepOffline();
    }).catch(function (e) {
      // The game plays on without its sounds.
      console.warn('numpath: no sounds: ' + (e && e.message || e));
      page.heads.forEach(function (arrived) { arrived.reject(e); });
      keepOffline();
    });
  }
  // The service worker keeps a copy of every file of the page, fetched when it is installed; it
  // is registered once the first frame and the sounds are here, so that its fetches share the
  // network with neither, and find every file of the page in the browser's cache.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    var register = function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('numpath: no offline copy: ' + e); });
    };
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  }

  // --- The save folder, kept in IndexedDB ---

  // The file system keeps /data in the database "/data", one record a file or folder, keyed by
  // its path. A record the file system cannot take (not a file or a folder, a time that is no
  // date, a path outside /data or in a folder with no record) would stop it reading or writing
  // every record, the good save among them; so each such record is moved aside, as the desktop
  // moves a damaged save aside, into the database below, and the rest is read.
  var kStore = 'FILE_DATA', kAside = 'numpath-set-aside';
  var kFolder = 0x4000, kFile = 0x8000, kKind = 0xF000;
  var storageErrors = [];  // what was moved aside before the game could log it
  function reportStorage(text) {
    console.error('numpath: ' + text);
    if (page.started) Module.ccall('numpath_web_storage_error', null, ['string'], [text]);
    else storageErrors.push(text);
  }
  function recordFault(key, value) {
    if (typeof key !== 'string') return 'its key is not a path';
    var parts = key.split('/');
    if (parts[0] !== '' || parts[1] !== 'data' || parts.length < 3 || parts.slice(2).some(function (p) { return p === '' || p === '.' || p === '..'; }))
      return 'its path is not inside /data';
    if (!value || typeof value !== 'object') return 'it is not a file or folder record';
    if (typeof value.mode !== 'number') return 'it has no file mode';
    var kind = value.mode & kKind;
    if (kind === kFile && !ArrayBuffer.isView(value.contents)) return 'the file has no contents';
    if (kind !== kFile && kind !== kFolder) return 'it is neither a file nor a folder';
    return null;
  }
  // A record whose only fault is its time (the file system compares times as dates) keeps what
  // it holds, with the present time.
  function timeIsDate(value) { return value.timestamp instanceof Date && !isNaN(value.timestamp.getTime()); }
  function cleanStorage(done) {
    var idb = window.indexedDB;
    var open;
    try { open = idb.open('/data'); } catch (e) { return done(); }
    open.onerror = function () { done(); };
    open.onsuccess = function () {
      var db = open.result;
      if (!db.objectStoreNames.contains(kStore)) { db.close(); return done(); }
      var records = new Map();
      var walk = db.transaction(kStore, 'readonly').objectStore(kStore).openCursor();
      walk.onerror = function () { db.close(); done(); };
      walk.onsuccess = function () {
        var cursor = walk.result;
        if (cursor) { records.set(cursor.key, cursor.value); cursor.continue(); return; }
        var bad = [], retimed = [];
        records.forEach(function (value, key) {
          var why = recordFault(key, value);
          if (why) bad.push({ key: key, value: value, why: why });
          else if (!timeIsDate(value)) retimed.push(key);
        });
        bad.forEach(function (b) { records.delete(b.key); });
        // A record in a folder that has no good record of its own cannot be put back either.
        for (var changed = true; changed;) {
          changed = false;
          records.forEach(function (value, key) {
            var parent = key.slice(0, key.lastIndexOf('/'));
            var folder = parent === '/data' || (records.has(parent) && (records.get(parent).mode & kKind) === kFolder);
            if (folder) return;
            bad.push({ key: key, value: value, why: 'its folder has no record' });
            records.delete(key);
            changed = true;
          });
        }
        retimed = retimed.filter(function (key) { return records.has(key); });
        if (!bad.length && !retimed.length) { db.close(); return done(); }
        setAside(bad, function () {
          var change = db.transaction(kStore, 'readwrite');
          var store = change.objectStore(kStore);
          bad.forEach(function (b) { store.delete(b.key); });
          retimed.forEach(function (key) {
            var value = records.get(key);
            value.timestamp = new Date();
            store.put(value, key);
          });
          change.oncomplete = change.onerror = change.onabort = function () {
            db.close();
            bad.forEach(function (b) {
              reportStorage('a record of the browser\'s storage, ' + String(b.key) + ', cannot be read (' + b.why +
                            '); moved aside to the database ' + kAside + ', the rest is read');
            });
            retimed.forEach(function (key) {
              reportStorage('a record of the browser\'s storage, ' + key + ', had a time that is not a date; it is kept with the present time');
            });
            done();
          };
        });
      };
    };
  }
  // Keeps each record as it was (or, where the browser cannot store its value again, what it
  // said) in a database of its own, then goes on whatever became of that.
  function setAside(bad, then) {
    var open;
    try { open = window.indexedDB.open(kAside, 1); } catch (e) { return then(); }
    open.onupgradeneeded = function () { open.result.createObjectStore('records', { autoIncrement: true }); };
    open.onerror = function () { then(); };
    open.onsuccess = function () {
      var db = open.result;
      var put = db.transaction('records', 'readwrite');
      var store = put.objectStore('records');
      bad.forEach(function (b) {
        var entry = { key: typeof b.key === 'string' ? b.key : String(b.key), why: b.why, at: new Date() };
        try { entry.value = b.value; store.put(entry); } catch (e) { entry.value = String(b.value); store.put(entry); }
      });
      put.oncomplete = put.onerror = put.onabort = function () { db.close(); then(); };
    };
  }

  // The records are looked over as soon as the page runs, while the program is still on its way
  // (the file system that reads them comes with it): reading the save is the last thing the
  // game's start waits for when the program comes from the service worker's copy.
  var lookedOver = new Promise(function (resolve) {
    var idb = null;
    try { idb = window.indexedDB; } catch (e) {}
    if (idb) cleanStorage(resolve);
    else resolve();
  });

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
    lookedOver.then(function () {
      FS.syncfs(true, function (error) { if (error) finish(false, error); else finish(true); });
    });
    // Asks the browser to keep the page's storage under pressure for space too, so that a return
    // weeks later still finds the progress (a browser may say no; the save is kept either way).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  }

  // After every frame: when a file of /data changed (the save is written to a new file and
  // renamed over the old one, so its inode changes), the whole folder goes to IndexedDB in one
  // transaction, which replaces the old save whole or not at all. A write that fails (or gets no
  // answer) is tried again after a pause that doubles each time, up to a minute; the game tells
  // the player once, and numpath.saved() resolves with the error. Before a new try the store is
  // cleaned of records that would stop the writing.
  var kWriteAnswerMs = 10000, kFirstRetryMs = 1000, kLastRetryMs = 60000;
  var storage = { written: '', writing: false, waiters: [], failures: 0, retryAt: 0, clean: false };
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
    if (!page.storageKept) return settleWaiters('the browser keeps no storage for this page');
    if (storage.writing || performance.now() < storage.retryAt) return;
    var stamp = folderStamp();
    if (stamp === storage.written) return settleWaiters(null);
    storage.writing = true;
    var answered = false, timer = 0;
    function finished(error) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      storage.writing = false;
      if (!error) {
        storage.written = stamp;
        storage.failures = 0;
        return;
      }
      storage.failures++;
      var pause = Math.min(kLastRetryMs, kFirstRetryMs * Math.pow(2, storage.failures - 1));
      storage.retryAt = performance.now() + pause;
      storage.clean = true;
      console.error('numpath: the save could not be kept (' + error + '); trying again in ' + pause / 1000 + ' s');
      Module._numpath_web_save_not_kept();
      settleWaiters(String(error));
    }
    timer = setTimeout(function () { finished('IndexedDB did not answer'); }, kWriteAnswerMs);
    function write() {
      try {
        Module.FS.syncfs(false, function (error) { finished(error); });
      } catch (e) {
        finished(e && e.message || e);
      }
    }
    if (storage.clean) {
      storage.clean = false;
      cleanStorage(write);
    } else {
      write();
    }
  }
  function settleWaiters(error) {
    var waiters = storage.waiters;
    storage.waiters = [];
    waiters.forEach(function (w) { w(error); });
  }

  // --- Frames, the canvas' size, input ---

  var last = 0;
  var kFirstFrameSeconds = 1 / 60;  // the game time of the first frame, which has no frame before it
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

  // A frame at `now` (0 for one that starts no clock: the first, whose game part ran already):
  // the game's frame, drawn when its picture changed, the driver's scripts and the save after it.
  // False when it did not finish.
  function runFrame(now) {
    var dt = last ? (now - last) / 1000 : kFirstFrameSeconds;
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
      return false;
    }
    page.frames++;
    if (!page.firstFrameMs && Module._numpath_web_stat(1) > 0) {
      page.firstFrameMs = performance.now();
      loading.hidden = true;
      firstFrame.resolve({ firstFrameMs: page.firstFrameMs });
      fetchSounds();
    }
    page.driverWaiters.forEach(function (goOn, channel) {
      if (Module._numpath_driver_waiting(channel)) return;
      page.driverWaiters.delete(channel);
      goOn();
    });
    persist();
    return true;
  }
  function frame(now) {
    if (page.failed) return;
    requestAnimationFrame(frame);
    runFrame(now);
  }
  // The first frame in tasks of its own after the game's start, none of which holds the page
  // long: its game part (its texts measured and laid out), then its drawing; the browser shows it
  // with the animation frame after, where the frames go on.
  function startFrames() {
    setTimeout(function () {
      try {
        Module._numpath_web_prepare(kFirstFrameSeconds);
      } catch (e) {
        page.fail(kStopped, String(e && e.stack || e));
        return;
      }
      setTimeout(function () {
        if (!page.failed && runFrame(0)) requestAnimationFrame(frame);
      }, 0);
    }, 0);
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

  // What the screen shows, in words, for screen readers (the game says it when it changes).
  var shown = document.getElementById('shown');
  page.announce = function (text) { shown.textContent = text; };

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

  // A line goes to the program through its heap, never its stack; a line longer than the driver
  // reads is not copied at all, and the driver refuses it by its length.
  function startLine(channel, line) {
    var length = Module.lengthBytesUTF8(line);
    if (length > Module._numpath_driver_max_line()) return Module._numpath_driver_start(channel, 0, length);
    var at = Module._malloc(length + 1);
    try {
      Module.stringToUTF8(line, at, length + 1);
      return Module._numpath_driver_start(channel, at, length);
    } finally {
      Module._free(at);
    }
  }
  // A script's lines in order on a driver channel of its own, each started between frames.
  function runLines(lines) {
    return new Promise(function (resolve) {
      var channel = Module._numpath_driver_open();
      var out = '';
      var i = 0;
      function take() { out += Module.UTF8ToString(Module._numpath_driver_output(channel)); }
      function next() {
        while (i < lines.length) {
          var state = startLine(channel, lines[i++]);
          take();
          if (state === 2) break;  // quit
          if (state === 1) {
            page.driverWaiters.set(channel, function () { take(); next(); });
            return;
          }
        }
        Module._numpath_driver_close(channel);
        resolve(out);
      }
      next();
    });
  }
  window.numpath = {
    // Resolves once the first frame is drawn, with the time it took from navigation.
    ready: firstFrame.promise,
    // Runs driver commands (one a line; LF, CRLF or CR) between frames; resolves with what they
    // printed. Each script runs on its own, so one that waits long holds up no other.
    run: function (script) {
      var lines = String(script).replace(/^\uFEFF/, '').split(/\r\n|\r|\n/);
      return firstFrame.promise.then(function () { return runLines(lines); });
    },
    // Resolves once every change of the save folder is kept in IndexedDB (with null), or with
    // the error of the try that failed.
    saved: function () {
      return new Promise(function (resolve) { storage.waiters.push(resolve); });
    },
    stats: function () {
      return {
        firstFrameMs: page.firstFrameMs, framesRun: Module._numpath_web_stat(0), framesDrawn: Module._numpath_web_stat(1),
        quads: Module._numpath_web_stat(2), lastDrawMs: Module._numpath_web_stat(3), maxDrawMs: Module._numpath_web_stat(4),
        storageKept: page.storageKept, canvas: [canvas.width, canvas.height], ratio: window.devicePixelRatio || 1,
        mainMs: page.mainMs, longTasks: page.longTasks.slice(), soundsMs: page.soundsMs,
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
    // only what changed left on it, against a full drawing), and how many by more than 4 levels;
    // withoutCopies, drawn whole with no copies of sprites (see browser.js), and how many copies
    // there were.
    compareWithFullDrawing: function (withoutCopies) {
      var ctx = canvas.getContext('2d');
      var before = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      var copies = Module.drawing.copies ? Module.drawing.copies.size : 0;
      if (withoutCopies) Module.drawing.forgetCopies();
      Module.drawing.full = true;
      Module._numpath_web_redraw();
      var after = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      var differ = 0, far = 0, worst = 0, where = [];
      for (var p = 0; p < before.length; p += 4) {
        var d = Math.max(Math.abs(before[p] - after[p]), Math.abs(before[p + 1] - after[p + 1]), Math.abs(before[p + 2] - after[p + 2]));
        if (!d) continue;
        differ++;
        if (d > 4) far++;
        worst = Math.max(worst, d);
        if (where.length < 8) where.push([(p / 4) % canvas.width, Math.floor(p / 4 / canvas.width)]);
      }
      return { differ: differ, far: far, pixels: before.length / 4, worst: worst, where: where, copies: copies };
    },
  };

  // --- Start ---

  // The program's wasm in one fetch, asked for at once (beside the script, not after it), that
  // both fills the bar and compiles: where the host sends it as WebAssembly it is compiled as it
  // comes and counted on a copy of the response (so the browser still keeps the compiled code
  // for the next visit); otherwise compiled from its bytes, counted as they come. One that does
  // not arrive, or is no program, shows the same message as a missing pack, naming it.
  var wasm = fetched(files.wasm);
  wasm.catch(function () {});  // said once the program asks for it, below
  function instantiate(imports, receive) {
    wasm.then(function (response) {
      if (WebAssembly.instantiateStreaming && /^application\/wasm\b/i.test(response.headers.get('Content-Type') || '')) {
        counted(response.clone(), false).catch(function () {});
        return WebAssembly.instantiateStreaming(response, imports);
      }
      return counted(response, true).then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (made) { receive(made.instance, made.module); }, function (e) {
      var text = String(e && e.message || e);
      page.fail(kLoadFailed, text.indexOf(files.wasm) === 0 ? text : files.wasm + ': ' + text);
    });
    return {};
  }

  // ?seed=N and ?date=YYYY-MM-DD fix the random source and the day taken for today; a link to a
  // board, #board=CODE, plays that board once the game has started.
  var seed = params.get('seed');
  var date = params.get('date');
  var board = /^#board=([0-9A-Za-z -]{1,32})$/.exec(decodeURIComponent(location.hash));
  var programArguments = [];
  if (seed !== null && /^\d+$/.test(seed)) programArguments.push('--seed', seed);
  if (date !== null && /^\d{4}-\d{2}-\d{2}$/.test(date)) programArguments.push('--date', date);
  if (board) programArguments.push('--board', board[1]);
  var Module = window.Module = {
    canvas: canvas,
    page: page,
    instantiateWasm: instantiate,
    arguments: programArguments,
    // As soon as the program's script is read, before its wasm has come: the first pack is
    // unpacked once it is here and the save folder read, each in tasks of its own, while the
    // wasm is still on its way. (The program's memory is made with its script for this, see
    // web/CMakeLists.txt.)
    preInit: [function () {
      Module.addRunDependency('assets');
      // The unpacking is a task of its own, and so is the game's start after it, so that none of
      // them holds the page long (the pack may well be here before the program's script is).
      var nextTask = function (value) { return new Promise(function (go) { setTimeout(function () { go(value); }, 0); }); };
      pack.then(nextTask).then(unpack).then(nextTask)
        .then(function () { Module.removeRunDependency('assets'); })
        .catch(function (e) { page.fail(kLoadFailed, String(e && e.message || e)); });
      // The font's look-ups too, in a task of their own while the program is on its way, rather
      // than in the first frame's. The live region's text takes the same font at the same size:
      // one at a size of its own cost the browser a look-up of 16 ms in the first frames.
      setTimeout(function () {
        Module.drawing.warmFont();
        shown.style.fontSize = Module.drawing.kGlyphPx + 'px';
      }, 0);
      Module.addRunDependency('data');
      openStorage(function (kept) {
        page.storageKept = kept;
        Module.removeRunDependency('data');
      });
    }],
    // Just before and just after the program's main().
    onRuntimeInitialized: function () { page.mainMs = performance.now(); },
    postRun: [function () {
      page.mainMs = performance.now() - page.mainMs;
      if (page.failed) return;
      page.started = true;
      storageErrors.forEach(function (e) { Module.ccall('numpath_web_storage_error', null, ['string'], [e]); });
      storageErrors = [];
      online();
      startFrames();
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { page.fail(kLoadFailed, String(what)); },
  };
  pack.catch(function (e) { page.fail(kLoadFailed, String(e && e.message || e)); });

  var script = document.createElement('script');
  script.src = files.program;
  script.onload = function () { came(Number(files.programBytes) || 0); };
  script.onerror = function () { page.fail(kLoadFailed, files.program); };
  document.body.appendChild(script);
})();
