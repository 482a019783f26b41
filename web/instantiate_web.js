// Put before emscripten's own code in prismora.js (--pre-js): the WebAssembly inside the
// script is compiled from its bytes, decoded in place, rather than fetched from its data:
// address as emscripten would first try. So the page asks a host's security policy for
// nothing more than 'wasm-unsafe-eval' (no connect-src), and reports no refused fetch.
Module["instantiateWasm"] = function (imports, receiveInstance) {
  WebAssembly.instantiate(getBinary(wasmBinaryFile), imports).then(function (output) {
    receiveInstance(output["instance"], output["module"]);
  }, function (reason) {
    abort(reason);
  });
  return {};  // the exports come to receiveInstance
};
