// A small client of chromium's DevTools protocol over --remote-debugging-pipe (file descriptors
// 3 and 4, one JSON message per NUL-terminated chunk): enough to start Debian's chromium
// headless, open pages, send real input events and take screenshots, with no WebSocket library.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// A finger at [x, y] (CSS pixels) for Input.dispatchTouchEvent; touchPath's finger is id 1.
export function touchPoint([x, y], id = 1) { return { x, y, id, radiusX: 4, radiusY: 4, force: 1 }; }

export class Browser {
  // Starts chromium headless with the flags this machine needs (no GPU, no background network);
  // --no-sandbox only when running as root, where chromium refuses to start without it.
  static async start({ executable = process.env.CHROMIUM || 'chromium', log = () => {} } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'numpath-chromium-'));
    const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-extensions', '--disable-default-apps',
      '--mute-audio', '--remote-debugging-pipe', `--user-data-dir=${profile}`, 'about:blank'];
    if (process.getuid?.() === 0) args.unshift('--no-sandbox');
    const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile, log);
    await new Promise((resolve, reject) => {
      child.once('spawn', resolve);
      child.once('error', (e) => reject(new Error(`cannot start ${executable}: ${e.message}`)));
    });
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile, log) {
    this.child = child;
    this.profile = profile;
    this.log = log;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.pages = new Set();  // the tabs open, so that those done with can be closed
    this.stderr = '';
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (data) => {
      buffered = Buffer.concat([buffered, data]);
      for (let end; (end = buffered.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.receive(message);
      }
    });
    child.stdio[2].on('data', (d) => { this.stderr = (this.stderr + d).slice(-20000); });
    child.on('exit', (code, signal) => {
      for (const { reject } of this.pending.values()) reject(new Error(`chromium ended (${code ?? signal})\n${this.stderr}`));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  // The first event of this kind (on this session) for which `match` holds, within `ms`.
  waitFor(method, { sessionId, match = () => true, ms = 30000 } = {}) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { this.listeners.delete(listener); reject(new Error(`no ${method} within ${ms} ms`)); }, ms);
      const listener = (m) => {
        if (m.method !== method || (sessionId && m.sessionId !== sessionId) || !match(m.params)) return;
        clearTimeout(timer);
        this.listeners.delete(listener);
        resolve(m.params);
      };
      this.listeners.add(listener);
    });
  }

  // A new tab, in a browser context of its own (its own storage and service workers) unless one
  // is given.
  async newPage({ context } = {}) {
    const browserContextId = context ?? (await this.send('Target.createBrowserContext')).browserContextId;
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId, browserContextId);
    this.pages.add(page);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Network.enable');
    return page;
  }

  // A new tab (as newPage) at a viewport (as Page.viewport), the address loaded; `before` runs
  // on the tab first, before the page's own scripts.
  async open(url, { width, height, ratio = 1, mobile = false, before } = {}) {
    const page = await this.newPage();
    await page.viewport(width, height, ratio, mobile);
    if (before) await before(page);
    await page.go(url);
    return page;
  }

  // Closes every tab but those given: a tab left open goes on running its page (its frames,
  // its timers) beside the one being measured.
  async closePages(keep = []) {
    for (const page of [...this.pages]) if (!keep.includes(page)) await page.close();
  }

  async close() {
    try { await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]); } catch {}
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    await new Promise((r) => (this.child.exitCode !== null || this.child.signalCode !== null ? r() : this.child.once('exit', r)));
    // Chromium's helper processes may still be writing their last files for a moment.
    try { rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }); } catch {}
  }
}

export class Page {
  constructor(browser, sessionId, targetId, context) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.context = context;
    this.console = [];
    browser.listeners.add((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') this.console.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      if (m.method === 'Runtime.exceptionThrown') this.console.push('exception: ' + (m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text));
    });
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  // Closes the tab; its browser context (storage, service workers) stays.
  async close() {
    this.browser.pages.delete(this);
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
  }

  // Loads the address and waits for its load event.
  async go(url) {
    const loaded = this.browser.waitFor('Page.loadEventFired', { sessionId: this.sessionId });
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.browser.waitFor('Page.loadEventFired', { sessionId: this.sessionId });
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // The value of a JavaScript expression in the page, promises awaited.
  async eval(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // The viewport of a phone or a desktop, in CSS pixels, at a device pixel ratio.
  async viewport(width, height, ratio = 1, mobile = false) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  // A PNG of what the page shows.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // Real touch input: a finger down at the first point, through every point, up at the last
  // (unless held there), one touch event a step (CSS pixels).
  async touchPath(points, { stepMs = 20, hold = false } = {}) {
    const touch = (p) => [touchPoint(p)];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touch(points[0]) });
    for (const p of points.slice(1)) {
      await new Promise((r) => setTimeout(r, stepMs));
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touch(p) });
    }
    if (hold) return;
    await new Promise((r) => setTimeout(r, stepMs));
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  tap(point) { return this.touchPath([point]); }

  // The same with a mouse (its left button) or a pen: pressed at the first point, moved through
  // every point, released at the last.
  async pressPath(points, { pointerType = 'mouse', stepMs = 20 } = {}) {
    const at = ([x, y], type, extra = {}) => this.send('Input.dispatchMouseEvent', { type, x, y, pointerType, ...extra });
    await at(points[0], 'mouseMoved');
    await at(points[0], 'mousePressed', { button: 'left', buttons: 1, clickCount: 1, force: 0.5 });
    for (const p of points.slice(1)) {
      await new Promise((r) => setTimeout(r, stepMs));
      await at(p, 'mouseMoved', { button: 'left', buttons: 1, force: 0.5 });
    }
    await new Promise((r) => setTimeout(r, stepMs));
    await at(points[points.length - 1], 'mouseReleased', { button: 'left', buttons: 0, clickCount: 1 });
  }
}
