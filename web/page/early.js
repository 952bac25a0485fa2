// The page's first script, in its head: scripts run, so the note for where none runs stays hidden;
// and a content policy's refusal of WebAssembly is noted as it happens, so that the note the page
// shows when the lesson cannot start names the real cause.
"use strict";

document.documentElement.classList.add("scripted");
addEventListener("securitypolicyviolation", (event) => {
    if (event.blockedURI === "wasm-eval" || event.blockedURI === "eval")
        window.dopplerRefusedByPolicy = true;
});
