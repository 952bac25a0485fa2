// Served from a web server, the page keeps working offline (its worker keeps the site's files) and
// can be installed (its manifest and icons). Opened from a file it does nothing: a file fetches
// nothing. Where a policy, a frame or the browser refuses the worker, the page runs as it is.
"use strict";

(() => {
    if (location.protocol !== "http:" && location.protocol !== "https:")
        return;
    // Offered for installing (and the tab's icon) only where it works offline too: nothing more for
    // a policy to refuse.
    function offerInstalling() {
        for (const [rel, href] of [["manifest", "manifest.webmanifest"], ["apple-touch-icon", "apple-touch-icon.png"],
                                   ["icon", "icon-192.png"]]) {
            const link = document.createElement("link");
            link.rel = rel;
            link.href = href;
            document.head.appendChild(link);
        }
    }
    // After the load, so that fetching the files to keep takes nothing from the first frame.
    window.addEventListener("load", () => {
        try {
            // A sandboxed frame throws on reading serviceWorker; private windows have none.
            const workers = navigator.serviceWorker;
            if (workers)
                workers.register("sw.js", { scope: "./" }).then(offerInstalling, () => {});
        } catch (refused) {
            // The page runs without offline use.
        }
    }, { once: true });
})();
