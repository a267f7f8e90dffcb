// The page's side of dat2tdt: draws the screen it is handed, queues the keys and the mouse for
// the program, starts one fresh run of the program per start, and keeps every file on this
// machine (in the run's memory file system and in downloads made here).
'use strict';

(() => {
  const COLUMNS = 80;
  const utf8 = new TextDecoder('utf-8', {fatal: true});
  const ROWS = 25;
  const TEXT = 256;  // no byte: a cell showing text from after the program's end
  // The run's current directory: the collection is drucker.dat there, as beside the program.
  const HOME = '/home/web_user';

  // ---- The screen: 80 x 25 cells, drawn where they changed ----

  class Screen {
    constructor(element) {
      this.element = element;
      this.cells = [];
      for (let y = 0; y < ROWS; ++y) {
        const row = document.createElement('div');
        row.className = 'r';
        for (let x = 0; x < COLUMNS; ++x) {
          const cell = document.createElement('span');
          cell.textContent = ' ';
          cell.className = 'f7 b0';
          row.appendChild(cell);
          this.cells.push(cell);
        }
        element.appendChild(row);
      }
      // The byte each cell shows; TEXT where it shows text written after the program's end.
      this.chars = new Uint16Array(COLUMNS * ROWS).fill(32);
      this.attrs = new Uint8Array(COLUMNS * ROWS).fill(7);
      this.cursor = -1;
      this.x = 0;
      this.y = 0;
      this.glyph = Array.from({length: 256}, (_, b) => String.fromCharCode(b));
    }

    // Every cell a blank in light grey on black, no cursor: the screen before a run. Only the
    // cells that differ are touched.
    clear() {
      this.moveCursor(-1);
      for (let i = 0; i < COLUMNS * ROWS; ++i) {
        if (this.chars[i] === 32 && this.attrs[i] === 7) continue;
        this.chars[i] = 32;
        this.attrs[i] = 7;
        this.paint(i, ' ');
      }
      this.x = 0;
      this.y = 0;
    }

    // The code point of each code page 437 byte, as the program's own table has it.
    glyphs(table) {
      this.glyph = Array.from(table, cp => (cp === 0 ? ' ' : String.fromCodePoint(cp)));
    }

    paint(i, text) {
      const attr = this.attrs[i];
      const cell = this.cells[i];
      if (text !== undefined) cell.textContent = text;
      let name = 'f' + (attr & 15) + ' b' + ((attr >> 4) & 7);
      if (attr & 128) name += ' k';
      if (i === this.cursor) name += ' cur';
      cell.className = name;
    }

    present(bytes, x, y, visible) {
      for (let i = 0; i < COLUMNS * ROWS; ++i) {
        const ch = bytes[2 * i];
        const attr = bytes[2 * i + 1];
        if (ch === this.chars[i] && attr === this.attrs[i]) continue;
        this.chars[i] = ch;
        this.attrs[i] = attr;
        this.paint(i, this.glyph[ch]);
      }
      this.x = x;
      this.y = y;
      this.moveCursor(visible ? y * COLUMNS + x : -1);
    }

    moveCursor(at) {
      if (at === this.cursor) return;
      const before = this.cursor;
      this.cursor = at;
      if (before >= 0) this.paint(before);
      if (at >= 0) this.paint(at);
    }

    // What a terminal does with a line written after the program has put it back: the text at
    // the cursor in the plain colours, then a new line, the screen scrolling at its bottom.
    writeLine(text) {
      for (const c of text) {
        if (this.x >= COLUMNS) this.newLine();
        const i = this.y * COLUMNS + this.x;
        this.chars[i] = TEXT;
        this.attrs[i] = 7;
        this.paint(i, c);
        ++this.x;
      }
      this.newLine();
      this.moveCursor(this.y * COLUMNS + this.x);
    }

    newLine() {
      this.x = 0;
      if (this.y < ROWS - 1) {
        ++this.y;
        return;
      }
      for (let i = 0; i < COLUMNS * (ROWS - 1); ++i) {
        this.chars[i] = this.chars[i + COLUMNS];
        this.attrs[i] = this.attrs[i + COLUMNS];
        this.paint(i, this.cells[i + COLUMNS].textContent);
      }
      for (let i = COLUMNS * (ROWS - 1); i < COLUMNS * ROWS; ++i) {
        this.chars[i] = 32;
        this.attrs[i] = 7;
        this.paint(i, ' ');
      }
    }

    // Bytes the program wrote as text: UTF-8 where they are UTF-8 (the locale's text), and
    // each other byte as its code page 437 glyph (the PC's text, such as the banner).
    text(bytes) {
      let text = '';
      for (let i = 0; i < bytes.length;) {
        const b = bytes[i];
        const length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
        if (b < 0x80 || length === 1) {
          text += b < 0x80 ? String.fromCharCode(b) : this.glyph[b];
          ++i;
          continue;
        }
        const run = bytes.slice(i, i + length);
        try {
          text += utf8.decode(new Uint8Array(run));
          i += length;
        } catch {
          text += this.glyph[b];
          ++i;
        }
      }
      return text;
    }

    // The 1-based cell under a point of the page, or null off the screen.
    cellAt(clientX, clientY) {
      const first = this.cells[0].getBoundingClientRect();
      const x = Math.floor((clientX - first.left) / first.width) + 1;
      const y = Math.floor((clientY - first.top) / first.height) + 1;
      return x >= 1 && y >= 1 ? {x, y} : null;
    }
  }

  // ---- One run: the program's hooks into the page ----

  // The kinds of event the program takes (its page display reads them in this form).
  const KEY = 1;
  const MOUSE = 2;
  const MODIFIERS = e => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
      (e.metaKey ? 8 : 0);
  // The mouse actions in the program's order: each button's press and release, the wheel.
  const PRESS = [0, 2, 4];  // left, middle, right

  class Run {
    constructor(screen) {
      this.screen = screen;
      this.queue = [];
      this.wake = null;
      this.mouse = false;
      this.ended = false;
      this.timings = {keys: []};
      this.written = {stdout: [], stderr: []};  // every byte of standard output and error
      this.keyAt = null;
    }

    // The program's side (Module.page): see src/web/page_display.cpp.
    glyphs(table) { this.screen.glyphs(table); }
    present(bytes, x, y, visible, mouse) {
      this.screen.present(bytes, x, y, visible);
      this.mouse = mouse;
      if (this.keyAt !== null) {
        this.timings.keys.push(performance.now() - this.keyAt);
        this.keyAt = null;
      }
    }
    nextEvent() { return this.queue.shift(); }
    eventCame() {
      if (this.timings.list === undefined) this.timings.list = performance.now();
      if (this.queue.length > 0) return Promise.resolve();
      return new Promise(done => { this.wake = done; });
    }
    restore() {
      this.ended = true;
      this.mouse = false;
    }

    push(event) {
      if (this.ended) return;
      this.queue.push(event);
      if (this.wake) {
        const wake = this.wake;
        this.wake = null;
        wake();
      }
    }

    key(e) {
      if (this.keyAt === null) this.keyAt = performance.now();
      this.push({kind: KEY, key: e.key, modifiers: MODIFIERS(e)});
    }

    mouseEvent(action, e) {
      const cell = this.screen.cellAt(e.clientX, e.clientY);
      if (!cell || !this.mouse) return false;
      this.push({kind: MOUSE, action, x: cell.x, y: cell.y, ms: Math.round(performance.now())});
      return true;
    }
  }

  // ---- The page ----

  const $ = id => document.getElementById(id);
  const screen = new Screen($('screen'));
  const output = $('output');
  // The program's code, compiled once; every run instantiates it afresh.
  const compiled = fetch('dat2tdt.wasm')
      .then(response => {
        if (!response.ok) throw new Error('dat2tdt.wasm: ' + response.status);
        return response.arrayBuffer();
      })
      .then(bytes => WebAssembly.compile(bytes));

  // The collection chosen: its bytes, or a folder (which the program refuses as it would on
  // a disk); and its name, for the page only: the program always reads drucker.dat.
  let collection = null;
  let current = null;  // the Run under way
  const state = {runs: 0, last: null};

  function say(line, error) {
    const span = document.createElement('span');
    if (error) span.className = 'err';
    span.textContent = line + '\n';
    output.appendChild(span);
    output.scrollTop = output.scrollHeight;
  }

  let offered = null;  // the address of the file last offered, given up with the next one
  function offer(name, bytes) {
    if (offered) URL.revokeObjectURL(offered);
    const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    offered = url;
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = name + ' herunterladen (' + bytes.length + ' Bytes)';
    const downloads = $('downloads');
    downloads.replaceChildren(link);
    link.click();
  }

  function setBusy(busy) {
    for (const id of ['run', 'list', 'dump']) $(id).disabled = busy || collection === null;
    $('sample').disabled = busy;
    $('pick').disabled = busy;
    $('compile').disabled = busy;
  }

  function describe(status) {
    if (status === null) return 'Das Programm ist abgestürzt.';
    if (status === 0) return 'Beendet, Status 0.';
    if (status === 255) return 'Abgebrochen mit Strg-C, Status 255.';
    return 'Beendet mit Status ' + status + '.';
  }

  // Runs the program once with `args` in a fresh module: `files` (name -> bytes, or null for
  // a folder) in its current directory; afterwards `wanted` is offered as a download where
  // the run wrote it.
  async function start(args, files, wanted, onScreen) {
    if (current) return;
    const run = new Run(screen);
    current = run;
    ++state.runs;
    setBusy(true);
    output.replaceChildren();
    $('downloads').replaceChildren();
    $('status').textContent = 'Läuft …';
    document.body.dataset.state = 'running';
    run.timings.start = performance.now();
    if (onScreen) {
      screen.clear();
      screen.element.focus();
    }
    const module = await compiled;
    // Standard output and error as the bytes the program wrote, one line at a time.
    const stream = error => {
      let bytes = [];
      const all = run.written[error ? 'stderr' : 'stdout'];
      return value => {
        if (value === null || value === undefined) return;
        const byte = value & 0xFF;  // handed over as a signed char
        all.push(byte);
        if (byte !== 10) {
          bytes.push(byte);
          return;
        }
        if (run.timings.banner === undefined) run.timings.banner = performance.now();
        const line = screen.text(bytes);
        bytes = [];
        say(line, error);
        if (run.ended && onScreen) screen.writeLine(line);
      };
    };
    let program;
    const ended = new Promise(done => {
      createDat2tdt({
        noInitialRun: true,
        page: run,
        preRun: [m => m.FS.init(() => null, stream(false), stream(true))],
        instantiateWasm: (imports, ready) => {
          WebAssembly.instantiate(module, imports).then(instance => ready(instance));
          return {};
        },
        onExit: done,
        // A fault of the program itself (no stop of its own): the run ends without a status.
        onAbort: what => {
          say('dat2tdt: ' + what, true);
          done(null);
        },
      }).then(m => {
        program = m;
        const FS = m.FS;
        FS.chdir(HOME);
        for (const [name, bytes] of Object.entries(files)) {
          if (bytes === null) FS.mkdir(name);
          else FS.writeFile(name, bytes);
        }
        m.callMain(args);
      });
    });
    const status = await ended;
    run.ended = true;
    run.timings.end = performance.now();
    const latin1 = bytes => bytes.map(b => String.fromCharCode(b)).join('');
    state.last = {run: state.runs, args, status, timings: run.timings, stdout: latin1(run.written.stdout),
                  stderr: latin1(run.written.stderr)};
    let written = null;
    if (wanted) {
      try {
        written = program.FS.readFile(HOME + '/' + wanted);
      } catch (e) {
        written = null;  // the run wrote no such file
      }
    }
    if (written) offer(wanted, written);
    $('status').textContent = describe(status) + (written ? ' ' + wanted + ' geschrieben.' : '');
    document.body.dataset.state = 'ended';
    document.body.dataset.status = String(status);
    current = null;
    setBusy(false);
    $('run').textContent = 'Liste neu starten';
    return {status, written};
  }

  const dat = () => ({'drucker.dat': collection.bytes});

  function runList() {
    return start([], dat(), 'drucker.tdt', true);
  }

  function choose(name, bytes) {
    collection = {name, bytes};
    $('chosen').textContent = bytes === null
      ? 'Ordner ' + name
      : name + ' (' + bytes.length + ' Bytes)';
    setBusy(false);
    return runList();
  }

  async function chooseFile(file) {
    return choose(file.name, new Uint8Array(await file.arrayBuffer()));
  }

  $('pick').addEventListener('change', e => {
    if (e.target.files.length > 0) chooseFile(e.target.files[0]);
    e.target.value = '';
  });
  $('sample').addEventListener('click', async () => {
    const response = await fetch('drucker.dat');
    choose('Beispielsammlung drucker.dat', new Uint8Array(await response.arrayBuffer()));
  });
  $('run').addEventListener('click', runList);
  $('list').addEventListener('click', () => start(['--list'], dat(), null, false));
  $('dump').addEventListener('click',
      () => start(['--dump', '--output=drucker.txt'], dat(), 'drucker.txt', false));
  $('compile').addEventListener('change', async e => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file) return;
    // "-" would name standard input; any other name is the one the user's file has.
    const name = file.name === '-' ? './-' : file.name;
    const result = await start(['--compile=' + name],
        {[name]: new Uint8Array(await file.arrayBuffer())}, 'drucker.dat', false);
    if (result.written) {
      collection = {name: 'drucker.dat (übersetzt)', bytes: result.written};
      $('chosen').textContent = collection.name + ' (' + result.written.length + ' Bytes)';
      setBusy(false);
    }
  });

  // A file or a folder dropped anywhere on the page.
  document.addEventListener('dragover', e => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', e => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    if (current) return;
    const item = e.dataTransfer.items && e.dataTransfer.items[0];
    const entry = item && item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
    if (entry && entry.isDirectory) {
      choose(entry.name, null);
    } else if (e.dataTransfer.files.length > 0) {
      chooseFile(e.dataTransfer.files[0]);
    }
  });

  // Keys go to the program while it runs, all of them but the system's own (with Meta).
  document.addEventListener('keydown', e => {
    if (!current || current.ended || e.metaKey) return;
    if (e.target instanceof HTMLInputElement) return;
    e.preventDefault();
    current.key(e);
  });
  const el = screen.element;
  el.addEventListener('mousedown', e => {
    if (current && e.button <= 2 && current.mouseEvent(PRESS[e.button], e)) e.preventDefault();
  });
  el.addEventListener('mouseup', e => {
    if (current && e.button <= 2) current.mouseEvent(PRESS[e.button] + 1, e);
  });
  el.addEventListener('wheel', e => {
    if (current && e.deltaY !== 0 && current.mouseEvent(e.deltaY < 0 ? 6 : 7, e)) {
      e.preventDefault();
    }
  }, {passive: false});
  el.addEventListener('contextmenu', e => {
    if (current && current.mouse) e.preventDefault();
  });

  // The program's end after it has waited comes back as an ExitStatus thrown where the
  // browser resumed it; onExit has already told the run.
  const quietExit = e => {
    const reason = e.reason || e.error;
    if (reason && reason.name === 'ExitStatus') e.preventDefault();
  };
  window.addEventListener('unhandledrejection', quietExit);
  window.addEventListener('error', quietExit);

  // What the tests and the benchmark read.
  window.dat2tdtPage = {
    state, choose,
    // True while the program waits for input with none queued.
    waiting: () => current !== null && current.wake !== null && current.queue.length === 0,
  };

  compiled.then(() => {
    setBusy(false);
    $('run').disabled = true;
    document.body.dataset.state = 'ready';
    state.readyAt = performance.now();
  }, error => {
    $('status').textContent = 'Das Programm ließ sich nicht laden: ' + error.message;
    document.body.dataset.state = 'failed';
  });
})();
