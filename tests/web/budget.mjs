// The page's budgets in headless Chromium: what it loads (gzip-compressed), the time until it
// takes a file, the banner and the list after the start, and a key's redraw. Prints a table
// and ends with status 1 when a budget is missed.
import {gzipSync} from 'node:zlib';
import * as h from './harness.mjs';

const LOADS = 5;
const RUNS = 5;
const BUDGET = {gzip: 1024 * 1024, readyMs: 1000, bannerMs: 100, listMs: 100, keyMs: 16};

const median = xs => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const max = xs => Math.max(...xs);

const env = await h.launch();
const rows = [];
let failed = false;
function row(what, value, budget, unit) {
  const ok = value < budget;
  failed ||= !ok;
  rows.push(`| ${what} | ${value.toFixed(unit === 'bytes' ? 0 : 1)} ${unit} | < ${budget} ${unit} | ${ok ? 'yes' : 'NO'} |`);
}

try {
  // Everything one visit loads, the sample included, each body gzip-compressed (-9).
  {
    const p = await h.openPage(env);
    const bodies = new Map();
    p.page.on('response', async response => {
      if (response.request().method() !== 'GET' || response.url().startsWith('data:')) return;
      try {
        bodies.set(response.url(), await response.buffer());
      } catch {
        // a response without a body (a redirect) counts nothing
      }
    });
    await p.page.reload();
    await p.page.waitForSelector('body[data-state=ready]');
    await p.page.click('#sample');
    await h.waitForList(p.page);
    await new Promise(r => setTimeout(r, 200));
    let raw = 0;
    let gzip = 0;
    for (const [url, body] of bodies) {
      raw += body.length;
      const packed = gzipSync(body, {level: 9}).length;
      gzip += packed;
      console.log(`  ${url.replace(env.server.origin, '')}: ${body.length} bytes, ${packed} gzip`);
    }
    console.log(`  all: ${raw} bytes, ${gzip} gzip`);
    row('page and all it loads, gzip', gzip, BUDGET.gzip, 'bytes');
    await p.close();
  }

  // Load to ready: the program compiled, the page taking a file.
  const ready = [];
  for (let i = 0; i < LOADS; ++i) {
    const p = await h.openPage(env);
    ready.push(await p.page.evaluate(() => window.dat2tdtPage.state.readyAt));
    await p.close();
  }
  row(`load to ready, worst of ${LOADS}`, max(ready), BUDGET.readyMs, 'ms');

  // From the start (the sample chosen) to the banner, and from the banner's 500 ms pause to
  // the list; then keys, each from its keydown to the redrawn screen.
  const banner = [];
  const list = [];
  const keys = [];
  const thousand = h.collectionOf(1000);
  for (let i = 0; i < RUNS; ++i) {
    const p = await h.openPage(env);
    await h.pick(p.page, env, 'drucker.dat', thousand);
    await h.waitForList(p.page);
    await h.press(p.page, [...Array(20).fill('ArrowDown'), ...Array(10).fill('PageDown'),
                           ...Array(10).fill('PageUp'), 'End', 'Escape']);
    const last = await h.waitForEnd(p.page);
    const t = last.timings;
    banner.push(t.banner - t.start);
    list.push(t.list - t.banner - 500);
    keys.push(...t.keys);
    await p.close();
  }
  row(`start to banner, worst of ${RUNS}`, max(banner), BUDGET.bannerMs, 'ms');
  row(`list after the 500 ms pause, worst of ${RUNS}`, max(list), BUDGET.listMs, 'ms');
  row(`key to redrawn screen, median of ${keys.length} (1000 records)`, median(keys),
      BUDGET.keyMs, 'ms');
  row(`key to redrawn screen, worst of ${keys.length}`, max(keys), BUDGET.keyMs, 'ms');
} finally {
  await env.close();
}
console.log('\n| measured | figure | budget | kept |\n|---|---|---|---|\n' + rows.join('\n'));
process.exit(failed ? 1 : 0);
