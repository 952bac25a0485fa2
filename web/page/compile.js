// The module's bytes, decoded and compiled before the rest of the page is read. Compiled here and
// now: Chromium compiles a module's functions only when they are first called, so this is a quick
// decoding and check, whereas the steps of an asynchronous compile that must run on this thread
// would wait for the parser to pause, often past the end of the page. The page's script
// instantiates the result.
"use strict";

// Scripts run: the notice that the lesson cannot run stays hidden unless it cannot.
document.documentElement.classList.add("scripted");

window.dopplerCompiled = (() => {
    if (typeof WebAssembly !== "object")
        return Promise.reject(new Error("no WebAssembly"));
    const text = "{{wasm}}";
    let bytes;
    if (typeof Uint8Array.fromBase64 === "function") {
        bytes = Uint8Array.fromBase64(text);
    } else {
        const binary = atob(text);
        bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i)
            bytes[i] = binary.charCodeAt(i);
    }
    try {
        return Promise.resolve(new WebAssembly.Module(bytes));
    } catch (e) {
        // A browser that will not compile it on this thread.
        return WebAssembly.compile(bytes);
    }
})();
