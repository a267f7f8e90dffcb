// The browser tests' and the benchmark's common ground: the site served from 127.0.0.1,
// headless Chromium with every request and download logged, the page's screen read back, and
// the Linux build's run of the same keys.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, existsSync, rmSync, mkdirSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, dirname} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {serve} from './server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const SITE = process.env.DAT2TDT_SITE || join(here, '../../build-web');
export const NATIVE = process.env.DAT2TDT_NATIVE || join(here, '../../build/dat2tdt');
export const SAMPLE = readFileSync(join(here, '../../examples/drucker.dat'));
export const SAMPLE_TEXT = readFileSync(join(here, '../../examples/drucker.txt'));
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// Each wait of a test ends within this, so a fault fails fast.
export const WAIT_MS = 5000;

export async function launch() {
  const server = await serve(SITE);
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-default-apps', '--disable-sync'],
  });
  const scratch = mkdtempSync(join(tmpdir(), 'dat2tdt-web-'));
  return {server, browser, scratch, requests: [],
          close: async () => {
            await browser.close();
            server.close();
            rmSync(scratch, {recursive: true, force: true});
          }};
}

// A fresh page of its own (own context, own download folder) with the site loaded and ready.
export async function openPage(env) {
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  const downloads = mkdtempSync(join(env.scratch, 'downloads-'));
  const session = await env.browser.target().createCDPSession();
  const started = [];
  const finished = new Map();
  session.on('Browser.downloadWillBegin', e => started.push(e));
  session.on('Browser.downloadProgress', e => {
    if (e.state === 'completed') finished.set(e.guid, true);
  });
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: downloads, eventsEnabled: true,
    browserContextId: context.id,
  });
  page.on('request', request => env.requests.push(request.url()));
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  await page.goto(env.server.origin + '/');
  await page.waitForSelector('body[data-state=ready]', {timeout: WAIT_MS});
  return {
    page, errors, started,
    // The downloads of this page so far, by name, once each has completed.
    async download(name) {
      const deadline = Date.now() + WAIT_MS;
      for (;;) {
        const begun = started.find(e => e.suggestedFilename === name);
        if (begun && finished.get(begun.guid)) return readFileSync(join(downloads, name));
        if (Date.now() > deadline) throw new Error('no download of ' + name);
        await new Promise(r => setTimeout(r, 20));
      }
    },
    close: () => context.close(),
  };
}

// The screen as the page shows it: 25 lines of text, and each cell's colours as "fg/bg".
export async function readScreen(page) {
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll('#screen .r')];
    return {
      text: rows.map(r => r.textContent),
      colours: rows.map(r => [...r.children].map(c => {
        const m = /f(\d+) b(\d+)/.exec(c.className);
        return m[1] + '/' + m[2];
      })),
      cursor: (() => {
        const cells = [...document.querySelectorAll('#screen span')];
        const at = cells.findIndex(c => c.classList.contains('cur'));
        return at < 0 ? null : {x: at % 80 + 1, y: Math.floor(at / 80) + 1};
      })(),
    };
  });
}

// Waits until the list's box is drawn and the program waits for a key.
export async function waitForList(page) {
  await page.waitForFunction(() => {
    const last = document.querySelectorAll('#screen .r')[4];
    return last && last.textContent[19] === '\u2502';
  }, {timeout: WAIT_MS});
  await waitForKeyWait(page);
}

// Waits until the run under way waits for input (or has ended).
export async function waitForKeyWait(page) {
  await page.waitForFunction(() => document.body.dataset.state !== 'running' ||
      window.dat2tdtPage.waiting(), {timeout: WAIT_MS});
}

// Waits for the end of the run under way, or of the next one to start; its args, status,
// standard output and error and timings.
export async function waitForEnd(page) {
  await page.waitForFunction(() => {
    const {last, runs} = window.dat2tdtPage.state;
    return document.body.dataset.state === 'ended' && last !== null && last.run === runs;
  }, {timeout: WAIT_MS});
  return page.evaluate(() => window.dat2tdtPage.state.last);
}

// Does `action`, which starts one run, and waits for that run's end.
export async function runToEnd(page, action) {
  const before = await page.evaluate(() => window.dat2tdtPage.state.runs);
  await action();
  await page.waitForFunction(n => window.dat2tdtPage.state.runs > n, {timeout: WAIT_MS}, before);
  return waitForEnd(page);
}

// Presses `keys` one after another (puppeteer's names; "Ctrl-C" for Ctrl with c), each once
// the program waits again.
export async function press(page, keys) {
  for (const key of keys) {
    if (key === 'Ctrl-C') {
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.press(key);
    }
    await waitForKeyWait(page);
  }
}

// A file `name` with `bytes` in a scratch folder of its own; its path.
export function writeScratch(env, name, bytes) {
  const file = join(mkdtempSync(join(env.scratch, 'file-')), name);
  writeFileSync(file, bytes);
  return file;
}

// Hands the page a collection through its file picker.
export async function pick(page, env, name, bytes) {
  const input = await page.$('#pick');
  await input.uploadFile(writeScratch(env, name, bytes));
}

// The Linux build in a pseudo-terminal: `files` (name -> bytes, or null for a folder) in a
// scratch folder, `keys` typed once the list is up, `args` on its command line. Its status,
// standard output and error (Latin-1), and the files it left, by name.
export function linuxRun(env, files, keys = [], args = []) {
  const dir = mkdtempSync(join(env.scratch, 'linux-'));
  for (const [name, bytes] of Object.entries(files)) {
    if (bytes === null) mkdirSync(join(dir, name));
    else writeFileSync(join(dir, name), bytes);
  }
  const result = JSON.parse(execFileSync(join(here, 'linux_run.py'),
      [NATIVE, dir, ...keys, '--', ...args], {encoding: 'utf8', timeout: 15000}));
  result.file = name => (existsSync(join(dir, name)) ? readFileSync(join(dir, name)) : null);
  return result;
}

// A collection of `count` records: the sample's records in turn, each named by its number.
export function collectionOf(count) {
  const size = 578;
  const records = SAMPLE.length / size;
  const out = Buffer.alloc(count * size);
  for (let i = 0; i < count; ++i) {
    SAMPLE.copy(out, i * size, (i % records) * size, (i % records + 1) * size);
    const name = 'Drucker Nr. ' + String(i + 1).padStart(4, '0');
    out[i * size + 4] = name.length;  // after the four bytes of Dele
    out.write(name.padEnd(25, '\0'), i * size + 5, 'latin1');
  }
  return out;
}
