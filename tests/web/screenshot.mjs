// docs/web-screenshot.png: the page in headless Chromium with the sample's list, one key down.
import {join} from 'node:path';
import * as h from './harness.mjs';

const out = process.argv[2] || join(import.meta.dirname ?? '.', '../../docs/web-screenshot.png');
const env = await h.launch();
try {
  const p = await h.openPage(env);
  await p.page.setViewport({width: 1280, height: 780});
  await p.page.click('#sample');
  await h.waitForList(p.page);
  await h.press(p.page, ['ArrowDown', 'ArrowDown']);
  // The font loaded and drawn before the picture is taken.
  await p.page.evaluate(() => document.fonts.ready);
  await p.page.screenshot({path: out});
  console.log('wrote ' + out);
  await p.close();
} finally {
  await env.close();
}
