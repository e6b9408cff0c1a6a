//# allFunctionsCalledOnLoad
// (The line above has the browser compile each function of this script as
// it downloads, off the page's thread, rather than on its first call: most
// of them run before the first question.)
//
// The page: the calculator's console, the season's runs, and the season's
// journal kept in the browser's IndexedDB, one tab at a time.
'use strict';

// The program's module is compiled as it downloads, while the rest of the
// page loads: this script is the page's first, run as soon as it is here;
// the page's part of it runs once the page is parsed.
const zrCompiling = WebAssembly.compileStreaming(fetch('zalvo-rindel.wasm'))
    .catch(async () => WebAssembly.compile(await (await fetch('zalvo-rindel.wasm')).arrayBuffer()));

function zrPage() {
  const kJournal = 'season.journal';
  const kLock = 'zalvo-rindel season';
  const kInUse = 'The season is open in another tab of this browser: finish its run there ' +
                 'or close that tab, then try again. Nothing was run here.';

  const $ = (id) => document.getElementById(id);
  const screen = $('console');
  const answer = $('answer');
  const encoder = new TextEncoder();

  function say(text, failed) {
    $('state').textContent = text;
    $('state').className = failed ? 'failed' : '';
  }

  // ---- The season's folder in IndexedDB: one store of files by name,
  // saved in one transaction, so that a tab closed in a save leaves the
  // folder as it was before it or after it.
  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('zalvo-rindel', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // The folder as IndexedDB holds it; each save writes what changed since.
  function SeasonStore() {
    let saved = new Map();
    return {
      async load() {
        const db = await openDatabase();
        try {
          saved = await new Promise((resolve, reject) => {
            const files = new Map();
            const transaction = db.transaction('files', 'readonly');
            const request = transaction.objectStore('files').openCursor();
            request.onsuccess = () => {
              const cursor = request.result;
              if (!cursor) return;
              files.set(cursor.key, new Uint8Array(cursor.value));
              cursor.continue();
            };
            transaction.oncomplete = () => resolve(files);
            transaction.onerror = () => reject(transaction.error);
            transaction.onabort = () => reject(transaction.error);
          });
        } finally {
          db.close();
        }
        return new Map(saved);
      },
      async save(files) {
        const changed = [...files].filter(([name, bytes]) => !sameBytes(saved.get(name), bytes));
        const gone = [...saved.keys()].filter((name) => !files.has(name));
        if (!changed.length && !gone.length) return;  // saved as it is
        const db = await openDatabase();
        try {
          await new Promise((resolve, reject) => {
            const transaction = db.transaction('files', 'readwrite');
            const store = transaction.objectStore('files');
            for (const [name, bytes] of changed) store.put(bytes, name);
            for (const name of gone) store.delete(name);
            transaction.oncomplete = resolve;
            transaction.onerror = () => reject(transaction.error || new Error('error'));
            transaction.onabort = () => reject(transaction.error || new Error('aborted'));
          });
        } finally {
          db.close();
        }
        saved = new Map(files);
      },
    };
  }

  // A folder of the page's memory alone (an upload being checked).
  function MemoryStore(files) {
    return {load: async () => new Map(files), save: async () => {}};
  }

  // ---- The console: what the run writes, as it writes it, and the
  // answers typed in the input line, a line at a time.
  const decoders = {1: new TextDecoder(), 2: new TextDecoder()};
  let waiting = null;  // the run's read, waiting for a line
  let typed = [];      // lines typed before the run asked for them

  let scrolling = false;

  function show(text, kind) {
    if (!text) return;
    const last = screen.lastChild;
    if (last && last.nodeType === 1 && last.className === kind) {
      last.textContent += text;
    } else {
      const span = document.createElement('span');
      span.className = kind;
      span.textContent = text;
      screen.appendChild(span);
    }
    // Scrolled once a frame: scrolling at every write would lay the page
    // out again for each line.
    if (!scrolling) {
      scrolling = true;
      requestAnimationFrame(() => {
        scrolling = false;
        screen.scrollTop = screen.scrollHeight;
      });
    }
  }

  function columns() {
    const probe = document.createElement('span');
    probe.textContent = '0'.repeat(40);
    screen.appendChild(probe);
    const width = probe.getBoundingClientRect().width / 40;
    probe.remove();
    const style = getComputedStyle(screen);
    const room = screen.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return Math.max(20, Math.floor(room / width));
  }

  // The input line is marked while the run waits for it.
  let onWaiting = null;  // told once when the run first waits, or ends

  function setWaiting(resolve) {
    waiting = resolve;
    $('answer-form').classList.toggle('waiting', resolve !== null);
    if (resolve && onWaiting) tellWaiting();
  }

  function tellWaiting() {
    const tell = onWaiting;
    onWaiting = null;
    tell();
  }

  function giveLine(bytes) {
    if (waiting) {
      const resolve = waiting;
      setWaiting(null);
      resolve(bytes);
    } else {
      typed.push(bytes);
    }
  }

  const io = {
    interactive: true,
    // Measured when the run asks (a history's columns), not before every run.
    get columns() {
      return columns();
    },
    utf8: true,
    readLine: () => {
      if (typed.length) return Promise.resolve(typed.shift());
      // In the next frame: focusing now would lay the page out at once,
      // before the question just written is on the page.
      requestAnimationFrame(() => answer.focus());
      return new Promise((resolve) => setWaiting(resolve));
    },
    discardTypedAhead: () => {
      const had = typed.length > 0;
      typed = [];
      return had;
    },
    write: (stream, bytes) => {
      show(decoders[stream].decode(bytes, {stream: true}), stream === 2 ? 'error' : 'out');
      return 0;
    },
  };

  $('answer-form').addEventListener('submit', (event) => {
    event.preventDefault();
    if (answer.disabled) return;
    // Echoed as a terminal echoes it.
    show(answer.value + '\n', 'typed');
    giveLine(encoder.encode(answer.value + '\n'));
    answer.value = '';
  });
  $('end').addEventListener('click', () => {
    // What is in the line goes without a line feed, and the input ends
    // after it, as Ctrl-D does at a terminal.
    if (answer.value) {
      show(answer.value, 'typed');
      giveLine(encoder.encode(answer.value));
      answer.value = '';
    }
    giveLine(null);
  });

  // ---- The runs.
  let module = null;
  let busy = false;
  const runButtons = ['card', 'plain', 'plan', 'plan-report', 'undo', 'check', 'repair', 'history',
                      'report', 'amend', 'title', 'download', 'upload'];

  function setBusy(running) {
    busy = running;
    if (!running && onWaiting) tellWaiting();
    for (const id of runButtons) $(id).disabled = running || !module;
    for (const id of ['answer', 'enter', 'end']) $(id).disabled = !running;
  }

  // Runs the program under the season's lock: the folder loaded from
  // IndexedDB, the run, its save. Another tab's run meanwhile is told.
  // -> the run's outcome, or null when another tab holds the season.
  async function seasonRun(args, options = {}) {
    if (busy || !module) return null;
    if (!navigator.locks) {
      say('This page is not a secure context (open it on localhost or over HTTPS): ' +
          'the season cannot be kept.', true);
      return null;
    }
    setBusy(true);
    try {
      return await navigator.locks.request(kLock, {ifAvailable: true}, async (lock) => {
        if (!lock) {
          say(kInUse, true);
          return null;
        }
        return await runOnce(args, options.store || SeasonStore(), options, true);
      });
    } finally {
      setBusy(false);
    }
  }

  async function runOnce(args, store, options, holdsSeason) {
    screen.textContent = '';
    show('$ zalvo-rindel ' + args.join(' ') + (options.title ? '   (' + options.title + ')' : '') +
         '\n', 'typed');
    typed = [];
    decoders[1] = new TextDecoder();
    decoders[2] = new TextDecoder();
    say('Running…');
    let outcome;
    try {
      outcome = await zrHost.runProgram(module, args, store, io, holdsSeason);
    } catch (error) {
      // The program stopped on a fault of its own: nothing more was saved.
      setWaiting(null);
      if (!module) return {status: 70, saveFailure: ''};  // never loaded: said so
      say('The run stopped: ' + error + '. The season is as the browser last saved it.', true);
      zrHost.prepare(module);
      return {status: 70, saveFailure: ''};
    }
    zrHost.prepare(module);
    if (outcome.saveFailure) {
      say('The season could not be saved: ' + outcome.saveFailure +
          '. It is as the browser last saved it (status ' + outcome.status + ').', true);
    } else {
      say('Done (status ' + outcome.status + ').', outcome.status !== 0);
    }
    return outcome;
  }

  function cardArgs() {
    const args = ['--journal', kJournal];
    if ($('card-date').value) args.push('--date=' + $('card-date').value);
    if ($('card-name').value) args.push('--name=' + $('card-name').value);
    if ($('card-note').value) args.push('--note=' + $('card-note').value);
    return args;
  }

  $('card-form').addEventListener('submit', (event) => {
    event.preventDefault();
    seasonRun(cardArgs());
  });
  // A plain card reads and writes no season: no lock, nothing loaded or saved.
  $('plain').addEventListener('click', () => plainRun());

  async function plainRun() {
    if (busy || !module) return;
    setBusy(true);
    try {
      await runOnce([], MemoryStore(new Map()), {}, false);
    } finally {
      setBusy(false);
    }
  }
  // A plan starts from the season's total when there is a season.
  //   -> ['--journal', 'season.journal', '--plan'], or ['--plan'] before the first card
  async function planArgs() {
    const season = (await SeasonStore().load()).has(kJournal);
    return season ? ['--journal', kJournal, '--plan'] : ['--plan'];
  }

  $('plan').addEventListener('click', async () => seasonRun(await planArgs()));
  $('plan-report').addEventListener('click', async () => {
    const outcome = await seasonRun([...await planArgs(), '--report', 'plan.html']);
    openPage(outcome, 'plan.html', 'card-plan.html');
  });
  $('undo').addEventListener('click', () => seasonRun(['--journal', kJournal, '--undo']));
  $('check').addEventListener('click', () => seasonRun(['--journal', kJournal, '--check']));
  // What a stopped run left is put right by the next card or undo, or here
  // alone; the runs that only read say so while it is pending.
  $('repair').addEventListener('click', () => seasonRun(['--journal', kJournal, '--repair']));
  $('history').addEventListener('click', () => seasonRun(['--journal', kJournal, '--history']));
  // The number is the program's to refuse (none, not a number, no such card).
  $('amend-form').addEventListener('submit', (event) => {
    event.preventDefault();
    seasonRun(['--journal', kJournal, '--amend=' + $('amend-number').value.trim()]);
  });
  $('report').addEventListener('click', async () => {
    const outcome = await seasonRun(['--journal', kJournal, '--report', 'report.html']);
    openPage(outcome, 'report.html', 'season-report.html');
  });
  // The title is the program's to refuse (an empty one, a control character).
  $('title-form').addEventListener('submit', (event) => {
    event.preventDefault();
    seasonRun(['--journal', kJournal, '--title=' + $('title-text').value]);
  });

  // A page a run wrote (the report, the plan) opens as a page of its own,
  // served by the service worker from what the run wrote (so that it keeps
  // its own content policy), or is downloaded when no service worker is
  // running yet.
  //   outcome: the run's; name: the file it wrote, and the page's name
  //   (sw.js serves it); download: the name it is downloaded as
  async function openPage(outcome, name, download) {
    if (!outcome || outcome.status !== 0) return;
    const bytes = (await SeasonStore().load()).get(name);
    if (!bytes) return;
    if (navigator.serviceWorker && navigator.serviceWorker.controller) {
      const cache = await caches.open('zalvo-rindel-report');
      await cache.put(name, new Response(bytes, {
        headers: {'Content-Type': 'text/html; charset=utf-8'}}));
      window.open(name, '_blank');
    } else {
      offerDownload(bytes, download, 'text/html');
    }
  }

  function offerDownload(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The journal, as IndexedDB holds it, is the season's backup.
  $('download').addEventListener('click', async () => {
    const files = await SeasonStore().load();
    const journal = files.get(kJournal);
    if (!journal) {
      say('There is no season yet: record a card first.', true);
      return;
    }
    offerDownload(journal, kJournal, 'text/plain');
    say('The journal is downloaded (' + journal.length + ' bytes).');
  });

  // An upload is checked as --check checks a journal, then replaces the
  // season (its journal and any repair left pending for the old one) only
  // once it is confirmed.
  $('upload').addEventListener('change', async () => {
    const file = $('upload').files[0];
    $('upload').value = '';
    if (!file || busy) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const checked = await seasonRun(['--journal', kJournal, '--check'],
                                    {store: MemoryStore(new Map([[kJournal, bytes]])),
                                     title: file.name});
    if (!checked) return;
    if (checked.status !== 0) {
      say(file.name + ' is not a season this calculator can keep: nothing was replaced.', true);
      return;
    }
    const confirmed = await confirmReplace(file.name);
    if (!confirmed) {
      say('The season is kept as it was.');
      return;
    }
    await replaceSeason(bytes, file.name);
  });

  function confirmReplace(name) {
    return new Promise((resolve) => {
      $('confirm-text').textContent = name + ' reads as a season (above). Replace the season ' +
          'this browser keeps with it? The season kept now is lost unless it was downloaded.';
      $('confirm').hidden = false;
      const done = (yes) => {
        $('confirm').hidden = true;
        resolve(yes);
      };
      $('confirm-yes').onclick = () => done(true);
      $('confirm-no').onclick = () => done(false);
    });
  }

  async function replaceSeason(bytes, name) {
    await navigator.locks.request(kLock, {ifAvailable: true}, async (lock) => {
      if (!lock) {
        say(kInUse, true);
        return;
      }
      const store = SeasonStore();
      await store.load();
      try {
        await store.save(new Map([[kJournal, bytes]]));
        say('The season is now ' + name + '.');
      } catch (error) {
        say('The season could not be replaced: ' + (error && error.name) +
            '. It is as it was.', true);
      }
    });
  }

  // ---- Start: the module compiled once, each run a fresh instance of it,
  // the next one made while the page waits.
  async function start() {
    // The first run's instance is made while the module is still compiling.
    module = {factory: ZalvoRindel, wasm: zrCompiling};
    zrHost.prepare(module);
    zrCompiling.then(() => {
      if (!busy) say(...ready());
    }, cannotLoad);
    setBusy(false);
    // ?plain opens the page on a plain card (a shortcut of the installed
    // page); its first question comes before the rest of the page is laid
    // out and before the service worker starts.
    const opening = new URLSearchParams(location.search).has('plain') ? plainRun() : null;
    if (opening) await firstQuestion();
    $('runs').hidden = false;
    // Kept for good where the browser grants it, not cleared with the cache.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    if (navigator.serviceWorker && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
    await opening;
  }

  // What the page says once the calculator is loaded.
  function ready() {
    return window.isSecureContext ? ['Ready: choose a run.', false]
        : ['This page is not a secure context (open it on localhost or over HTTPS): ' +
           'the season cannot be kept.', true];
  }

  function cannotLoad(error) {
    module = null;
    setBusy(busy);
    say('The calculator could not be loaded: ' + error, true);
  }

  // Until the run waits for its first answer, or has ended.
  function firstQuestion() {
    return new Promise((resolve) => {
      if (waiting || !busy) resolve();
      else onWaiting = resolve;
    });
  }

  setBusy(false);
  start().catch(cannotLoad);
}

// The page is parsed, and the module's script and the host's (deferred) have
// run, once the document's content is loaded.
if (typeof ZalvoRindel === 'undefined' || typeof zrHost === 'undefined') {
  document.addEventListener('DOMContentLoaded', zrPage);
} else {
  zrPage();
}
