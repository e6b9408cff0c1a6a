// Runs the browser build's own .js and .wasm under node as a command is
// run: the arguments after the module's path and the season's folder are
// the program's, the standard input is its answers, its output and error go
// to node's, and its status is node's. The folder is loaded before the run
// and written back at each save, as the page does with IndexedDB.
//   node --no-experimental-fetch tests/web_run.js build/web/zalvo-rindel.js season/ --journal s.journal
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {runProgram} = require('../web/host.js');

// The folder's files as a store: the names it loaded are the ones a save
// may remove.
function FolderStore(folder) {
  const known = new Set();
  return {
    async load() {
      const files = new Map();
      for (const name of fs.readdirSync(folder)) {
        const file = path.join(folder, name);
        if (!fs.statSync(file).isFile()) continue;
        files.set(name, fs.readFileSync(file));
        known.add(name);
      }
      return files;
    },
    async save(files) {
      for (const [name, bytes] of files) {
        const file = path.join(folder, name);
        if (fs.existsSync(file) && Buffer.from(bytes).equals(fs.readFileSync(file))) continue;
        fs.writeFileSync(file + '.saving', bytes);
        fs.renameSync(file + '.saving', file);
        known.add(name);
      }
      for (const name of known) {
        if (!files.has(name)) fs.rmSync(path.join(folder, name), {force: true});
      }
      for (const name of [...known]) if (!files.has(name)) known.delete(name);
    },
  };
}

// The standard input, read whole, handed out a line at a time (the last
// without its line feed when the input ends without one).
function Lines() {
  let input;
  try {
    input = fs.readFileSync(0);
  } catch (error) {
    input = Buffer.alloc(0);  // a closed standard input ends at once
  }
  let at = 0;
  return () => {
    if (at >= input.length) return null;
    const end = input.indexOf(10, at);
    const next = end < 0 ? input.length : end + 1;
    const line = new Uint8Array(input.subarray(at, next));
    at = next;
    return line;
  };
}

// Whether the locale's character set is UTF-8, as the C library decides it.
function LocaleIsUtf8() {
  const locale = process.env.LC_ALL || process.env.LC_CTYPE || process.env.LANG || '';
  return /utf-?8/i.test(locale);
}

async function main() {
  const [jsPath, folder, ...args] = process.argv.slice(2);
  const factory = require(path.resolve(jsPath));
  const wasmPath = path.resolve(jsPath).replace(/\.js$/, '.wasm');
  const wasm = await WebAssembly.compile(fs.readFileSync(wasmPath));
  const nextLine = Lines();
  const io = {
    interactive: false,
    columns: 0,
    utf8: LocaleIsUtf8(),
    readLine: async () => nextLine(),
    discardTypedAhead: () => false,
    write: (stream, bytes) => {
      try {
        for (let done = 0; done < bytes.length;) done += fs.writeSync(stream, bytes, done);
        return 0;
      } catch (error) {
        return os.constants.errno[error.code] || os.constants.errno.EIO;
      }
    },
  };
  const {status} = await runProgram({factory, wasm}, args, FolderStore(folder), io, true);
  process.exitCode = status;
}

main().catch((error) => {
  process.stderr.write(String(error && error.stack || error) + '\n');
  process.exitCode = 70;
});
