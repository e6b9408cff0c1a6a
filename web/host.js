//# allFunctionsCalledOnLoad
// (Each function compiled as the script downloads: see app.js.)
//
// The program's surroundings in a page (and, for the tests, under node):
// one run is a fresh instance of the compiled module, given the season's
// folder as the store keeps it, the answers line by line and a console for
// what it writes; its syncs save the folder to the store, and the run's end
// is one more save. Shared by the page's script and the node runner.
'use strict';

(function (exports) {
  const kFolder = '/season';

  // The regular files of the run's folder, by name.
  //   -> Map { 'season.journal' => Uint8Array [...] }
  function readFolder(FS) {
    const files = new Map();
    for (const name of FS.readdir(kFolder)) {
      const path = kFolder + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) files.set(name, FS.readFile(path));
    }
    return files;
  }

  // The words of a failed save, as the program writes them after the path.
  function SaveFailure(error) {
    const name = (error && (error.name || error.message)) || String(error);
    return 'the browser did not save the season (' + name + ')';
  }

  // A fresh instance of the program, its folder made and empty and its main
  // not yet called; the module may still be compiling.
  //   module: {factory, wasm} (a WebAssembly.Module, or a promise of one)
  //   -> Promise of the instance
  async function makeInstance(module) {
    let failed = null;
    const failure = new Promise((resolve, reject) => {
      failed = reject;
    });
    const instance = await Promise.race([failure, module.factory({
      instantiateWasm: (imports, done) => {
        Promise.resolve(module.wasm).then((wasm) => WebAssembly.instantiate(wasm, imports))
            .then((made) => done(made), failed);
        return {};
      },
      print: () => {},
      printErr: () => {},
    })]);
    instance.FS.mkdir(kFolder);
    instance.FS.chdir(kFolder);
    return instance;
  }

  // Makes the next run's instance while the page waits (the first one while
  // the module is still compiling), so that the run starts at once.
  //   prepare(module); ... runProgram(module, ...) takes it
  function prepare(module) {
    module.next = makeInstance(module);
    module.next.catch(() => {});  // a failure is the run's, when it takes it
  }

  // Runs the program once with `args` (the program's name not among them),
  // in the instance prepare() made, or in one made now.
  //   module: {factory, wasm, next} (see makeInstance and prepare)
  //   store: {load() -> Promise<Map>, save(Map) -> Promise} (the season)
  //   io: {interactive, columns, utf8, readLine() -> Promise<Uint8Array|null>,
  //             discardTypedAhead() -> bool, write(stream, bytes) -> errno or 0}
  //   holdsSeason: whether the run may write the season (its lock is held)
  // -> Promise<{status, saveFailure}>: the status main returned (1 when the
  //    last save failed), and that save's words ('' when it was saved).
  async function runProgram(module, args, store, io, holdsSeason) {
    const made = module.next || makeInstance(module);
    module.next = null;
    let FS = null;
    const host = {
      interactive: io.interactive,
      get columns() {
        return io.columns;
      },
      utf8: io.utf8,
      pending: null,
      readLine: () => io.readLine(),
      discardTypedAhead: () => io.discardTypedAhead(),
      write: (stream, bytes) => io.write(stream, bytes),
      holdsSeason: () => holdsSeason,
      save: async () => {
        try {
          await store.save(readFolder(FS));
          return '';
        } catch (error) {
          return SaveFailure(error);
        }
      },
    };
    const files = await store.load();
    const instance = await made;
    instance.zrHost = host;
    FS = instance.FS;
    for (const [name, bytes] of files) FS.writeFile(kFolder + '/' + name, bytes);

    const words = ['zalvo-rindel', ...args];
    const argv = instance._malloc(4 * (words.length + 1));
    words.forEach((word, i) => {
      const bytes = new TextEncoder().encode(word);
      const text = instance._malloc(bytes.length + 1);
      instance.HEAPU8.set(bytes, text);
      instance.HEAPU8[text + bytes.length] = 0;
      instance.HEAPU32[(argv >> 2) + i] = text;
    });
    instance.HEAPU32[(argv >> 2) + words.length] = 0;
    // Awaited: under Asyncify main returns its status once its last
    // suspended read has been resumed.
    let status = await instance.ccall('main', 'number', ['number', 'number'],
                                      [words.length, argv], {async: true});
    // The run's end is its save (what the run changed without syncing, such
    // as a report, is kept too).
    const saveFailure = holdsSeason ? await host.save() : '';
    if (saveFailure && status === 0) status = 1;
    return {status, saveFailure};
  }

  exports.runProgram = runProgram;
  exports.prepare = prepare;
  exports.readFolder = readFolder;
})(typeof module === 'object' ? module.exports : (globalThis.zrHost = {}));
