// The lesson made and its first frame put on the canvas as soon as the module is compiled; the
// page's script, read after this one, binds the controls. The lesson's calls go straight to the
// module's exported functions, each returning what it changed; what the lesson was told is read
// from words in the module's memory, texts as UTF-8 there. Should the module not compile or not
// instantiate, the promise this leaves is rejected with the reason.
"use strict";

window.dopplerStarted = (() => {
    const scene = document.getElementById("scene");
    const context = scene.getContext("2d", { alpha: false });

    // Each bitmap pixel is one device pixel at any scale: the canvas's CSS size is the client's cut
    // down to whole device pixels (the rest is the client's own white), and its bitmap is the device
    // pixels the browser gives it, where the browser says (devicePixelContentBoxSize), else that
    // cut size. A bitmap a pixel wider than its box would be resampled and blur every front.
    function fitCanvas(cssWidth, cssHeight) {
        const ratio = window.devicePixelRatio || 1;
        // A whole number of device pixels may come out a hair below itself in floating point.
        const width = Math.max(0, Math.floor(cssWidth * ratio + 0.001));
        const height = Math.max(0, Math.floor(cssHeight * ratio + 0.001));
        scene.style.width = width / ratio + "px";
        scene.style.height = height / ratio + "px";
        return { width, height };
    }

    let givenBox = null; // the canvas's device-pixel box, as the browser last reported it
    function deviceSize() {
        const box = document.getElementById("client").getBoundingClientRect();
        const cut = fitCanvas(box.width, box.height);
        // The browser's box is for the cut size it last saw: it may round a pixel either way where
        // the canvas starts between device pixels.
        if (givenBox && Math.abs(givenBox.width - cut.width) <= 1 && Math.abs(givenBox.height - cut.height) <= 1)
            return givenBox;
        return cut;
    }

    // Calls changed whenever the browser reports another device-pixel box for the canvas; settles
    // once the first report has been followed.
    function watchDeviceBox(changed) {
        if (typeof ResizeObserver === "undefined" || !("devicePixelContentBoxSize" in ResizeObserverEntry.prototype))
            return Promise.resolve();
        return new Promise((reported) => {
            new ResizeObserver((entries) => {
                const box = entries[entries.length - 1].devicePixelContentBoxSize[0];
                givenBox = { width: box.inlineSize, height: box.blockSize };
                changed();
                reported();
            }).observe(scene, { box: "device-pixel-content-box" });
        });
    }

    // The client's designed size, in device pixels, as the page's root element carries it: read
    // before anything is laid out, so that the first frame waits for no layout.
    function designedDeviceSize() {
        const root = document.documentElement;
        const width = Number(root.dataset.clientWidth);
        const height = Number(root.dataset.clientHeight);
        if (!(width > 0 && height > 0) || document.body.classList.contains("full"))
            return deviceSize();
        return fitCanvas(width, height);
    }

    // Where the window would not fit across the screen (a phone, an iPad's Slide Over), or where the
    // lesson runs as an installed app, it starts in full window: every control on the screen, no
    // scrolling sideways.
    function startsInFullWindow() {
        const windowWidth = Number(document.documentElement.dataset.clientWidth) + 2; // and its border
        const installed = typeof matchMedia === "function"
            && matchMedia("(display-mode: standalone), (display-mode: fullscreen)").matches;
        // The browser's window's width, which asks for no layout before the first frame.
        return installed || window.innerWidth < windowWidth;
    }

    // What a call changed, the actions and where the lesson's words lie: the module's own list,
    // which the page's maker puts before this script.
    const { Told, Action, Word, Lists } = LessonProtocol;
    const listNames = new Map(Object.keys(Lists).map((name) => [Word[name], name]));

    function makeLesson(module, wordsAt) {
        const decoder = new TextDecoder();
        const encoder = new TextEncoder();
        // The memory may grow with a larger frame, and its views with it: looked up on each read.
        const word = (i) => module.HEAP32[(wordsAt >> 2) + i];
        // The text of that many bytes at that address; null when its length is -1.
        const textAt = (at, length) => (length < 0 ? null : decoder.decode(module.HEAPU8.subarray(at, at + length)));
        const text = (i) => textAt(word(i), word(i + 1));
        let presented = 1; // the first frame, as the lesson was made
        let partsTaken = false;
        const told = (bits) => {
            if (bits & Told.FramePresented) {
                ++presented;
                partsTaken = false;
            }
            return bits;
        };
        const run = (action, value) => told(module._lessonRun(action, value || 0));
        // The text the call reads.
        const runWithText = (action, value) => {
            const bytes = encoder.encode(value);
            module.HEAPU8.set(bytes, module._textBuffer(bytes.length));
            return run(action);
        };
        return {
            // The command that the definition numbers so (a menu item's or button's data-command);
            // each call returns what it changed.
            runCommand: (command) => run(Action.RunCommand, command),
            tick: () => run(Action.Tick),
            acceptOptions: () => run(Action.AcceptOptions),
            cancelOptions: () => run(Action.CancelOptions),
            dismissError: () => run(Action.DismissError),
            moveSlider: (position) => run(Action.MoveSlider, position),
            stepFrameRate: (delta) => run(Action.StepFrameRate, delta),
            typeFrameRate: (value) => runWithText(Action.TypeFrameRate, value),
            setDecimalSeparator: (separator) => runWithText(Action.SetDecimalSeparator, separator),
            resize: (width, height) => told(module._lessonResize(width, height)),

            // What it was last told, at the protocol's words: a number, a text (null for none),
            // or a list of items, each with the fields the protocol names for that list.
            number: (at) => word(at),
            text: (at) => text(at),
            list: (at) => {
                const fields = Lists[listNames.get(at)];
                const items = [];
                let i = word(at) >> 2;
                for (let n = word(at + 1); n > 0; --n) {
                    const item = {};
                    for (const [name, kind] of fields) {
                        if (kind === "text") {
                            item[name] = textAt(module.HEAP32[i], module.HEAP32[i + 1]);
                            i += 2;
                        } else {
                            item[name] = module.HEAP32[i++];
                        }
                    }
                    items.push(item);
                }
                return items;
            },
            // The last presented frame's RGBA bytes, in the module's memory.
            frame: () => {
                const at = word(Word.FrameAt);
                return module.HEAPU8.subarray(at, at + 4 * word(Word.FrameWidth) * word(Word.FrameHeight));
            },
            presentCount: () => presented,
            // The parts of the last presented frame to put on the canvas, flat as left, top, right,
            // bottom; taken once.
            takeDirtyParts: () => {
                if (partsTaken)
                    return [];
                partsTaken = true;
                const at = word(Word.PartsAt) >> 2;
                return Array.from(module.HEAP32.subarray(at, at + word(Word.PartCount)));
            },
        };
    }

    // The last presented frame, 1:1 on the canvas, only the parts that changed unless whole is
    // asked for (a resized canvas starts blank); white where there is none.
    function paint(lesson, whole) {
        const parts = lesson.takeDirtyParts();
        const width = lesson.number(Word.FrameWidth);
        const height = lesson.number(Word.FrameHeight);
        if (width === 0 || height === 0 || width !== scene.width || height !== scene.height) {
            context.fillStyle = "#ffffff";
            context.fillRect(0, 0, scene.width, scene.height);
            return;
        }
        if (whole)
            parts.splice(0, parts.length, 0, 0, width, height);
        if (parts.length === 0)
            return;
        // Straight from the module's memory: the changed bytes are copied once, onto the canvas.
        const bytes = lesson.frame();
        const image = new ImageData(new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length), width, height);
        for (let i = 0; i < parts.length; i += 4)
            context.putImageData(image, 0, 0, parts[i], parts[i + 1], parts[i + 2] - parts[i], parts[i + 3] - parts[i + 1]);
    }

    // The module compiled by the script before, instantiated with the glue's imports as soon as it
    // is compiled, in the same task: an instance of a compiled module is quick to make. WebKit's
    // content policy may let the module compile and refuse only its instance: that ends the start.
    let refused = null;
    const instantiated = new Promise((resolve, reject) => { refused = reject; });
    function instantiateWasm(imports, receiveInstance) {
        window.dopplerCompiled.then((compiled) => receiveInstance(new WebAssembly.Instance(compiled, imports)))
            .catch(refused);
        return {};
    }

    if (startsInFullWindow())
        document.body.classList.add("full");
    let made;
    try {
        made = createDopplerModule({ instantiateWasm });
    } catch (e) {
        made = Promise.reject(e);
    }
    return Promise.race([made, instantiated]).then((module) => {
        const size = designedDeviceSize();
        scene.width = size.width;
        scene.height = size.height;
        // Made at the canvas's size, the lesson has its first frame already.
        const lesson = makeLesson(module, module._lessonCreate(size.width, size.height));
        window.dopplerLesson = lesson;
        paint(lesson, true);
        // For load-time measurements: the first frame is on the canvas.
        performance.mark("first-frame");
        return { lesson, paint: (whole) => paint(lesson, whole), deviceSize, watchDeviceBox };
    });
})();
