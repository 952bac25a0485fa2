// The module's bytes, decoded and compiled as soon as the canvas is there. Compiled here
// and now: Chromium compiles a module's functions only when they are first called, so this is a
// quick decoding and check, whereas the steps of an asynchronous compile that must run on this
// thread would wait for the parser to pause, often past the end of the page. The next scripts
// instantiate the result. A refusal rejects the promise, and the page says why.
"use strict";

// Scripts run: the note for where none runs goes.
document.getElementById("noScriptNote").remove();

window.dopplerCompiled = (() => {
    // A content policy may refuse the page's style while its scripts run: the lesson would run
    // unstyled under the bars that should cover it. It does not start then. A refused style
    // element has no rules; asking for them computes no style, which would hold up the first frame.
    const style = document.querySelector("head > style");
    if (!style || !style.sheet || style.sheet.cssRules.length === 0)
        return Promise.reject(Object.assign(new Error("the page's style was refused"), { stylesRefused: true }));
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
        // A browser that will not compile it on this thread; a policy that refuses it rejects here too.
        return WebAssembly.compile(bytes);
    }
})();
