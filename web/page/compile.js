// The module's bytes, decoded and handed to the browser's compiler at once: it compiles them on
// its own threads while the rest of the page is read. The page's script instantiates the result.
"use strict";

window.dopplerCompiled = (() => {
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
    return WebAssembly.compile(bytes);
})();
