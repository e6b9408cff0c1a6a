//# allFunctionsCalledOnLoad
// (Each function compiled as the script downloads, as the page's scripts
// are: see web/app.js.)
//
// Loads the one-line program as the page loads the calculator (the module
// compiled from its stream, then instantiated and its main called) and
// shows what it writes.
'use strict';

(async function () {
  const screen = document.getElementById('console');
  const wasm = await WebAssembly.compileStreaming(fetch('zr_web_reference.wasm'));
  const instance = await ZalvoRindel({
    instantiateWasm: (imports, done) => {
      WebAssembly.instantiate(wasm, imports).then((made) => done(made));
      return {};
    },
    print: (text) => { screen.textContent += text + '\n'; },
    printErr: () => {},
  });
  await instance.ccall('main', 'number', ['number', 'number'], [0, 0], {async: true});
})();
