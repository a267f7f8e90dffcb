// The site in headless Chromium: the list on the page's screen, keys and the mouse, the files
// it offers, the stops and the command line's actions, each against the Linux build's run.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const LINES = [
  'Programm zum erstellen von Drucker.TDT aus der Drucker.DAT!',
  'mit den Cursortasten und Bildtasten navigieren.  Mit  Enter',
  'die Drucker.TDT schreiben und mit anderen Tasten abbrechen.',
];
const BAR = '\u2502';
const pad = s => s.padEnd(80, ' ');

let env;
let sampleNames;
before(async () => {
  env = await h.launch();
  const listed = h.linuxRun(env, {'drucker.dat': h.SAMPLE}, [], ['--list']);
  sampleNames = Buffer.from(listed.stdout, 'latin1').toString('utf8').trimEnd().split('\n')
      .map(line => line.split('\t')[1]);
});
after(async () => {
  await env.close();
});

async function withPage(body) {
  const p = await h.openPage(env);
  try {
    await body(p);
    assert.deepEqual(p.errors, [], 'errors on the page');
  } finally {
    await p.close();
  }
}

// The list box as it must look with `names` from the top and the text on line `highlighted`
// (0-based) lit; a line without a name is blanks the width of the text area.
function assertList(screen, names, highlighted) {
  for (let i = 0; i < 3; ++i) assert.equal(screen.text[i], pad(LINES[i]));
  assert.equal(screen.text[3], pad(''));
  for (let row = 4; row < 20; ++row) {
    const text = screen.text[row];
    assert.equal(text[19], BAR, `left bar, row ${row + 1}`);
    assert.equal(text[49], BAR, `right bar, row ${row + 1}`);
    const name = names[row - 4] ?? ' '.repeat(27);
    assert.equal(text.slice(21, 48), name.padEnd(27, ' '), `name, row ${row + 1}`);
    for (let x = 20; x < 49; ++x) {
      const lit = row - 4 === highlighted && x >= 21 && x < 21 + name.length;
      assert.equal(screen.colours[row][x], lit ? '15/2' : '0/7',
          `colour of column ${x + 1}, row ${row + 1}`);
    }
    assert.equal(screen.colours[row][5], '7/0', `outside the box, row ${row + 1}`);
  }
  assert.equal(screen.cursor, null, 'the list hides the cursor');
}

test('the sample: the picture, and for Down, PgDn, PgUp, Enter the driver the Linux build writes',
    () => withPage(async ({page, download}) => {
      await page.click('#sample');
      await h.waitForList(page);
      assertList(await h.readScreen(page), sampleNames, 0);
      await h.press(page, ['ArrowDown']);
      assertList(await h.readScreen(page), sampleNames, 1);
      const keys = ['PageDown', 'PageUp', 'Enter'];
      await h.press(page, keys);
      const last = await h.waitForEnd(page);
      const linux = h.linuxRun(env, {'drucker.dat': h.SAMPLE}, ['ArrowDown', ...keys]);
      assert.equal(last.status, linux.status);
      assert.equal(last.stdout, linux.stdout);
      assert.ok(linux.file('drucker.tdt'));
      assert.deepEqual(await download('drucker.tdt'), linux.file('drucker.tdt'));
      // The list gone, its cells put back; the cursor on column 1 of row 5.
      const end = await h.readScreen(page);
      assert.deepEqual(end.text, [...LINES, ...Array(22).fill('')].map(pad));
      assert.deepEqual(end.cursor, {x: 1, y: 5});
    }));

test('the capitals H, P, I, Q move as the list has them', () => withPage(async ({page, download}) => {
  await page.click('#sample');
  await h.waitForList(page);
  const keys = ['P', 'P', 'Q', 'P', 'I', 'H', 'Enter'];
  await h.press(page, keys);
  const last = await h.waitForEnd(page);
  const linux = h.linuxRun(env, {'drucker.dat': h.SAMPLE}, keys);
  assert.equal(last.status, linux.status);
  assert.deepEqual(await download('drucker.tdt'), linux.file('drucker.tdt'));
}));

test('Escape ends with no download; the list starts again', () => withPage(async (p) => {
  const {page} = p;
  await page.click('#sample');
  await h.waitForList(page);
  await h.press(page, ['Escape']);
  const last = await h.waitForEnd(page);
  const linux = h.linuxRun(env, {'drucker.dat': h.SAMPLE}, ['Escape']);
  assert.equal(linux.file('drucker.tdt'), null);
  assert.equal(last.status, linux.status);
  assert.deepEqual(p.started, []);
  assert.match(await page.$eval('#status', e => e.textContent), /Status 0/);
  await page.click('#run');
  await h.waitForList(page);
  assertList(await h.readScreen(page), sampleNames, 0);
  await h.press(page, ['x']);
  assert.equal((await h.waitForEnd(page)).status, 0);
  assert.deepEqual(p.started, []);
}));

test('a collection of 1000 records', () => withPage(async ({page, download}) => {
  const thousand = h.collectionOf(1000);
  await h.pick(page, env, 'drucker.dat', thousand);
  await h.waitForList(page);
  const keys = [...Array(70).fill('PageDown'), 'ArrowUp', 'ArrowUp', 'Enter'];
  await h.press(page, keys.slice(0, -1));
  const screen = await h.readScreen(page);
  const lit = screen.colours.findIndex(row => row[30] === '15/2');
  assert.match(screen.text[lit], /Drucker Nr\. 0998/);
  await h.press(page, ['Enter']);
  const last = await h.waitForEnd(page);
  const linux = h.linuxRun(env, {'drucker.dat': thousand}, keys);
  assert.equal(last.status, linux.status);
  assert.deepEqual(await download('drucker.tdt'), linux.file('drucker.tdt'));
}));

test('an empty collection gives the empty list, and Enter writes nothing', () => withPage(async (p) => {
  const {page} = p;
  await h.pick(page, env, 'drucker.dat', Buffer.alloc(0));
  await h.waitForList(page);
  assertList(await h.readScreen(page), [], 0);
  await h.press(page, ['Enter']);
  const last = await h.waitForEnd(page);
  const linux = h.linuxRun(env, {'drucker.dat': Buffer.alloc(0)}, ['Enter']);
  assert.equal(linux.file('drucker.tdt'), null);
  assert.equal(last.status, linux.status);
  assert.deepEqual(p.started, []);
}));

// A folder dropped on the page, as Chromium hands it to a drop handler.
async function dropFolder(page, name) {
  await page.evaluate(folder => {
    const drop = new DragEvent('drop', {bubbles: true, cancelable: true});
    const entry = {isDirectory: true, name: folder};
    Object.defineProperty(drop, 'dataTransfer', {value: {
      items: [{webkitGetAsEntry: () => entry}], files: [],
    }});
    document.body.dispatchEvent(drop);
  }, name);
}

// A file dropped on the page.
async function dropFile(page, name, bytes) {
  await page.evaluate((file, data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], file));
    document.body.dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true,
                                                       dataTransfer: transfer}));
  }, name, [...bytes]);
}

for (const [what, files, give] of [
  ['577 bytes, dropped', {'drucker.dat': h.SAMPLE.subarray(0, 577)},
   page => dropFile(page, 'drucker.dat', h.SAMPLE.subarray(0, 577))],
  ['a folder, dropped', {'drucker.dat': null}, page => dropFolder(page, 'drucker.dat')],
]) {
  test(`a bad collection (${what}) stops as on the console`, () => withPage(async (p) => {
    const {page} = p;
    await give(page);
    const last = await h.waitForEnd(page);
    const linux = h.linuxRun(env, files);
    assert.notEqual(linux.status, 0);
    assert.equal(last.status, linux.status);
    assert.equal(last.stdout, linux.stdout);
    assert.equal(last.stderr, linux.stderr);
    const stop = linux.stdout.split('\n').find(line => line.startsWith('Runtime error'));
    assert.ok(stop);
    // As on the terminal: the line where the cursor was, on the screen the program cleared.
    const screen = await h.readScreen(page);
    assert.equal(screen.text[0], pad(stop));
    assert.deepEqual(screen.text.slice(1), Array(24).fill(pad('')));
    // And beside it, with the banner before it.
    const shown = await page.$eval('#output', e => e.textContent);
    assert.ok(shown.endsWith('Version 1.0\n' + stop + '\n'), shown);
    assert.deepEqual(p.started, []);
  }));
}

test('Ctrl-C is Ctrl-Break: "^C", status 255, nothing written', () => withPage(async (p) => {
  const {page} = p;
  await page.click('#sample');
  await h.waitForList(page);
  await h.press(page, ['ArrowDown', 'Ctrl-C']);
  const last = await h.waitForEnd(page);
  const linux = h.linuxRun(env, {'drucker.dat': h.SAMPLE}, ['ArrowDown', 'Ctrl-C']);
  assert.equal(last.status, 255);
  assert.equal(last.status, linux.status);
  assert.equal(linux.file('drucker.tdt'), null);
  const screen = await h.readScreen(page);
  assert.ok(screen.text.some(line => line.includes('^C')), 'the ^C on the screen');
  assert.deepEqual(p.started, []);
}));

// The middle of the cell at 1-based column x, row y, in page coordinates.
async function cellPoint(page, x, y) {
  return page.evaluate((cx, cy) => {
    const cell = document.querySelectorAll('#screen span')[(cy - 1) * 80 + cx - 1];
    const r = cell.getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2};
  }, x, y);
}

test('the mouse: the wheel moves the highlight, a double click is Enter', () =>
  withPage(async ({page, download}) => {
    await page.click('#sample');
    await h.waitForList(page);
    const inBox = await cellPoint(page, 30, 10);
    await page.mouse.move(inBox.x, inBox.y);
    for (let i = 0; i < 2; ++i) {
      await page.mouse.wheel({deltaY: 100});
      await h.waitForKeyWait(page);
    }
    await page.waitForFunction(() =>
      document.querySelectorAll('#screen .r')[6].children[30].className.includes('b2'),
    {timeout: h.WAIT_MS});
    assertList(await h.readScreen(page), sampleNames, 2);
    const fourth = await cellPoint(page, 30, 8);
    await page.mouse.click(fourth.x, fourth.y, {count: 2});
    const last = await h.waitForEnd(page);
    assert.equal(last.status, 0);
    const linux = h.linuxRun(env, {'drucker.dat': h.SAMPLE}, [], ['--select=4']);
    assert.deepEqual(await download('drucker.tdt'), linux.file('drucker.tdt'));
  }));

test('--list, --dump and --compile in the page, with the same output and messages', () =>
  withPage(async ({page, download}) => {
    await page.click('#sample');
    await h.waitForList(page);
    await h.press(page, ['Escape']);
    await h.waitForEnd(page);

    let last = await h.runToEnd(page, () => page.click('#list'));
    let linux = h.linuxRun(env, {'drucker.dat': h.SAMPLE}, [], ['--list']);
    assert.deepEqual([last.status, last.stdout, last.stderr],
        [linux.status, linux.stdout, linux.stderr]);
    const shown = await page.$eval('#output', e => e.textContent);
    assert.equal(shown, Buffer.from(linux.stdout, 'latin1').toString('utf8'));

    last = await h.runToEnd(page, () => page.click('#dump'));
    linux = h.linuxRun(env, {'drucker.dat': h.SAMPLE}, [], ['--dump', '--output=drucker.txt']);
    assert.equal(last.status, linux.status);
    assert.deepEqual(await download('drucker.txt'), linux.file('drucker.txt'));

    const compile = await page.$('#compile');
    const text = h.writeScratch(env, 'drucker.txt', h.SAMPLE_TEXT);
    last = await h.runToEnd(page, () => compile.uploadFile(text));
    linux = h.linuxRun(env, {'drucker.txt': h.SAMPLE_TEXT}, [], ['--compile=drucker.txt']);
    assert.equal(last.status, linux.status);
    assert.deepEqual(await download('drucker.dat'), linux.file('drucker.dat'));

    const broken = Buffer.concat([h.SAMPLE_TEXT, Buffer.from('kaputt\n')]);
    const faulty = h.writeScratch(env, 'kaputt.txt', broken);
    last = await h.runToEnd(page, () => compile.uploadFile(faulty));
    linux = h.linuxRun(env, {'kaputt.txt': broken}, [], ['--compile=kaputt.txt']);
    assert.equal(linux.status, 65);
    assert.deepEqual([last.status, last.stderr], [linux.status, linux.stderr]);
  }));

test('no request leaves the page\'s own origin', () => {
  const origin = env.server.origin;
  const outside = env.requests.filter(url => !url.startsWith(origin + '/') &&
      !url.startsWith('blob:' + origin + '/') && !url.startsWith('data:'));
  console.log('requests made by the pages:\n  ' + [...new Set(env.requests)].join('\n  '));
  console.log('requests the server answered:\n  ' + [...new Set(env.server.log)].join('\n  '));
  assert.ok(env.requests.length > 0);
  assert.deepEqual(outside, []);
});
