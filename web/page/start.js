// The lesson made and its first frame put on the canvas as soon as the canvas is there: the rest of
// the page, its controls and their script, is read after it. The lesson's calls go straight to the
// module's exported functions; texts cross as UTF-8 in the module's memory.
"use strict";

window.dopplerStarted = (() => {
    const scene = document.getElementById("scene");
    const context = scene.getContext("2d", { alpha: false });

    function deviceSize() {
        const ratio = window.devicePixelRatio || 1;
        const box = document.getElementById("client").getBoundingClientRect();
        return { width: Math.max(0, Math.round(box.width * ratio)), height: Math.max(0, Math.round(box.height * ratio)) };
    }

    // The client's designed size, in device pixels, as the page's root element sets it for the style
    // sheet: read before anything is laid out, so that the first frame waits for no layout.
    function designedDeviceSize() {
        const ratio = window.devicePixelRatio || 1;
        const style = document.documentElement.style;
        const width = parseFloat(style.getPropertyValue("--client-width"));
        const height = parseFloat(style.getPropertyValue("--client-height"));
        if (!(width > 0 && height > 0))
            return deviceSize();
        return { width: Math.round(width * ratio), height: Math.round(height * ratio) };
    }

    function makeLesson(module) {
        const decoder = new TextDecoder();
        const encoder = new TextEncoder();
        // The text the last call left, of this many bytes.
        const textOut = (length) => {
            const at = module._textData();
            return decoder.decode(module.HEAPU8.subarray(at, at + length));
        };
        // The text the next call reads.
        const textIn = (text) => {
            const bytes = encoder.encode(text);
            const at = module._textBuffer(bytes.length);
            module.HEAPU8.set(bytes, at);
        };
        return {
            isEnabled: (command) => module._lessonIsEnabled(command) !== 0,
            isRunning: () => module._lessonIsRunning() !== 0,
            timerIntervalMs: () => module._lessonTimerIntervalMs() >>> 0,
            start: () => module._lessonStart(),
            pause: () => module._lessonPause(),
            step: () => module._lessonStep(),
            reset: () => module._lessonReset(),
            openOptions: () => module._lessonOpenOptions() !== 0,
            // Null when applied, else the message and the text it quotes.
            acceptOptions: () => module._lessonAcceptOptions() === 0 ? null : {
                message: textOut(module._lessonRejectedMessage()),
                quotedText: textOut(module._lessonRejectedQuotedText()),
            },
            cancelOptions: () => module._lessonCancelOptions(),
            dismissError: () => module._lessonDismissError(),
            exit: () => module._lessonExit() !== 0,
            tick: () => module._lessonTick(),
            resize: (width, height) => module._lessonResize(width, height),
            ratioText: (separator) => {
                textIn(separator);
                return textOut(module._lessonRatioText());
            },
            frameRateText: () => textOut(module._lessonFrameRateText()),
            sliderMinimum: () => module._lessonSliderMinimum(),
            sliderMaximum: () => module._lessonSliderMaximum(),
            sliderPosition: () => module._lessonSliderPosition(),
            setSliderPosition: (position) => module._lessonSetSliderPosition(position),
            optionsRatioText: (separator) => {
                textIn(separator);
                return textOut(module._lessonOptionsRatioText());
            },
            speedSliderDescription: (separator) => {
                textIn(separator);
                return textOut(module._lessonSpeedSliderDescription());
            },
            optionsFrameRateText: () => textOut(module._lessonOptionsFrameRateText()),
            setOptionsFrameRateText: (text) => {
                textIn(text);
                module._lessonSetOptionsFrameRateText();
            },
            stepFrameRate: (delta) => module._lessonStepFrameRate(delta),
            frameRatePosition: () => module._lessonFrameRatePosition(),
            // The last presented frame's RGBA bytes, in the module's memory.
            frame: () => {
                const at = module._lessonFrame();
                return module.HEAPU8.subarray(at, at + 4 * module._lessonFrameWidth() * module._lessonFrameHeight());
            },
            frameWidth: () => module._lessonFrameWidth(),
            frameHeight: () => module._lessonFrameHeight(),
            presentCount: () => module._lessonPresentCount() >>> 0,
            // The parts to put on the canvas, flat as left, top, right, bottom.
            takeDirtyParts: () => {
                const count = module._lessonTakeDirtyParts();
                const at = module._lessonDirtyParts() >> 2;
                return Array.from(module.HEAP32.subarray(at, at + count));
            },
            controlsCount: () => module._lessonControlsCount() >>> 0,
            sceneDescription: (clientWidth, separator) => {
                textIn(separator);
                return textOut(module._lessonSceneDescription(clientWidth));
            },
            sourceX: () => module._lessonSourceX(),
        };
    }

    // The last presented frame, 1:1 on the canvas, only the parts that changed unless whole is
    // asked for (a resized canvas starts blank); white where there is none.
    function paint(lesson, whole) {
        const parts = lesson.takeDirtyParts();
        const width = lesson.frameWidth();
        const height = lesson.frameHeight();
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

    // The module compiled by the page's first script, instantiated with the glue's imports as soon
    // as it is compiled, in the same task: an instance of a compiled module is quick to make.
    function instantiateWasm(imports, receiveInstance) {
        window.dopplerCompiled.then((compiled) => receiveInstance(new WebAssembly.Instance(compiled, imports)));
        return {};
    }

    return createDopplerModule({ instantiateWasm }).then((module) => {
        const size = designedDeviceSize();
        scene.width = size.width;
        scene.height = size.height;
        module._lessonCreate(size.width, size.height);
        const lesson = makeLesson(module);
        window.dopplerLesson = lesson;
        lesson.resize(size.width, size.height);
        paint(lesson, true);
        // For load-time measurements: the first frame is on the canvas.
        performance.mark("first-frame");
        return { lesson, paint: (whole) => paint(lesson, whole), deviceSize };
    });
})();
