// The page's side of the lesson: forwards clicks, keys, ticks and resizes to the core's Animation
// and shows what it says. What is enabled, when it runs, the dialog's rules and the messages are
// all the core's. The lesson and its first frame come from the script after the canvas.
"use strict";

(function () {
    // The lesson's own names: what a call told.
    const { Told, Word } = LessonProtocol;

    const byId = (id) => document.getElementById(id);
    const scene = byId("scene");
    const windowElement = byId("window");
    const client = byId("client");
    // In the definition's order, as the lesson tells their texts.
    const statusPanels = Array.from(document.querySelectorAll(".statusbar .panel"));
    // The toolbar's places, separators included, in the definition's order.
    const toolBarPlaces = Array.from(document.querySelectorAll(".toolbar > *"));
    const toolButtons = Array.from(document.querySelectorAll(".toolbutton"));
    const menuItems = Array.from(document.querySelectorAll(".menuitem"));
    const menuTitles = Array.from(document.querySelectorAll(".menutitle"));
    const optionsDialog = byId("optionsDialog");
    const speedSlider = byId("speedSlider");
    const frameRateEdit = byId("frameRateEdit");
    const upDown = byId("frameRateUpDown");
    const errorBox = byId("errorBox");
    const errorText = byId("errorText");

    // The user's decimal separator, as the desktop takes its locale's. Told to the core once the
    // first frame is shown: the first use of Intl in a fresh browser can take tens of milliseconds.
    function decimalSeparator() {
        try {
            const decimal = new Intl.NumberFormat().formatToParts(1.5).find((piece) => piece.type === "decimal");
            return decimal ? decimal.value : ".";
        } catch (e) {
            return ".";
        }
    }

    let lesson = null;
    let paint = null;
    let deviceSize = null;
    let watchDeviceBox = null;
    let timerId = null;
    let nextTick = 0;
    let timerInterval = 0;

    // ---- the scene ----

    function resizeScene() {
        const size = deviceSize();
        if (scene.width !== size.width || scene.height !== size.height || lesson.number(Word.FrameWidth) !== size.width
            || lesson.number(Word.FrameHeight) !== size.height) {
            scene.width = size.width;
            scene.height = size.height;
            call(() => lesson.resize(size.width, size.height));
            // A size the bitmap could not take shows white until the next resize tries again.
            paint(true);
        }
    }

    // ---- calls into the core ----

    // What a screen reader hears of the scene. Not on the timer's ticks: a running animation
    // sends assistive technology nothing, as on the desktop.
    function describeScene() {
        byId("sceneDescription").textContent = lesson.text(Word.DescriptionAt);
    }

    // Every call goes through here: the page then shows the scene's description (once per call),
    // the new frame and the controls, if the call told of them. What it told is handed back.
    function call(action, ticking) {
        const told = action();
        if (!ticking)
            describeScene();
        if (told & Told.FramePresented)
            paint();
        if (told & Told.ControlsChanged)
            controlsChanged();
        return told;
    }

    let running = false;
    function controlsChanged() {
        const enabledCommands = lesson.number(Word.EnabledCommands);
        const isEnabled = (command) => (enabledCommands & (1 << command)) !== 0;
        for (const item of menuItems)
            item.setAttribute("aria-disabled", isEnabled(Number(item.dataset.command)) ? "false" : "true");
        lesson.list(Word.ToolBarCommandsAt).forEach(({ command }, i) => {
            if (toolBarPlaces[i] && toolBarPlaces[i].classList.contains("toolbutton"))
                showCommand(toolBarPlaces[i], command);
        });
        for (const button of toolButtons)
            button.disabled = !isEnabled(Number(button.dataset.command));
        lesson.list(Word.PanelsAt).forEach(({ text }, i) => {
            if (statusPanels[i] && statusPanels[i].textContent !== text)
                statusPanels[i].textContent = text;
        });
        for (const value of lesson.list(Word.DialogValuesAt))
            showValue(value);
        running = lesson.number(Word.Running) !== 0;
        runTimer(running, lesson.number(Word.IntervalMs));
    }

    // A toolbar button shows one command's action at a time; the look of each it may show is in
    // its data, by the command's number.
    function showCommand(button, command) {
        const looks = button.dataset;
        if (Number(looks.command) === command || !(("label-" + command) in looks))
            return;
        const image = button.querySelector("img");
        image.srcset = looks["srcset-" + command];
        image.src = looks["src-" + command];
        maskIcon(image);
        button.title = looks["label-" + command];
        button.setAttribute("aria-label", looks["label-" + command]);
        button.setAttribute("aria-describedby", looks["describedby-" + command]);
        looks.kind = looks["kind-" + command];
        looks.command = command;
    }

    // A dialog control's value, as its kind of element takes it; a description goes where the
    // control's aria-describedby points.
    function showValue({ name, position, text, description }) {
        const element = byId(name);
        if (!element)
            return;
        if (description !== null) {
            const described = byId((element.getAttribute("aria-describedby") || "").split(" ")[0]);
            if (described)
                described.textContent = description;
        }
        if (element.type === "range") {
            element.value = sliderTexts[position - sliderMinimum];
            element.setAttribute("aria-valuetext", text);
        } else if (element.getAttribute("role") === "spinbutton") {
            element.setAttribute("aria-valuenow", String(position));
        } else if (element.type === "text") {
            // Set only when it differs, so that typing keeps its caret and selection.
            if (element.value !== text)
                element.value = text;
        } else {
            element.textContent = text;
        }
    }

    // ---- the timer: a chain of timeouts against a steady schedule, none while paused ----

    function runTimer(running, interval) {
        if (!running) {
            if (timerId !== null)
                clearTimeout(timerId);
            timerId = null;
            return;
        }
        if (timerId !== null && interval === timerInterval)
            return;
        if (timerId !== null)
            clearTimeout(timerId);
        timerInterval = interval;
        scheduleFromNow();
    }

    function scheduleFromNow() {
        nextTick = performance.now() + timerInterval;
        timerId = setTimeout(onTick, timerInterval);
    }

    function onTick() {
        timerId = null;
        call(() => lesson.tick(), true);
        if (!running || timerId !== null)
            return;
        const now = performance.now();
        nextTick += timerInterval;
        // A tick that came a little late is followed on the steady schedule, so the rate holds; one
        // that came so late that the next would follow within half a period starts a fresh
        // schedule instead. A late tick comes late, as the desktop's timer's does, and is never
        // made up by two frames in a lurch.
        if (nextTick - now < timerInterval / 2)
            nextTick = now + timerInterval;
        timerId = setTimeout(onTick, nextTick - now);
    }

    // Shown again: a fresh schedule from now, whatever was missed while hidden.
    function resumeSchedule() {
        if (document.hidden || timerId === null)
            return;
        clearTimeout(timerId);
        scheduleFromNow();
    }

    // In a contrast theme an icon is drawn as its shape, masked by its own double-size picture.
    function maskIcon(image) {
        image.style.setProperty("--icon", "url(" + image.srcset.match(/(\S+) 2x/)[1] + ")");
    }

    // ---- commands ----

    // What the definition marks an action's kind to ask of the page, once the lesson has said yes.
    function runCommand(command, kind) {
        switch (kind) {
        case "opensDialog": return openOptionsDialog(command);
        case "endsProgram": return exitProgram(command);
        default: return call(() => lesson.runCommand(command));
        }
    }

    function exitProgram(command) {
        if (!(lesson.runCommand(command) & Told.Answered))
            return;
        runTimer(false, 0);
        windowElement.hidden = true;
        byId("endedNote").hidden = false;
        byId("restartButton").focus();
        window.close();
    }

    for (const button of toolButtons)
        button.addEventListener("click", () => runCommand(Number(button.dataset.command), button.dataset.kind));
    byId("restartButton").addEventListener("click", () => location.reload());

    // ---- menus: the arrows move, Enter or Space chooses, Esc closes; Alt with the underlined letter opens ----

    let openTitle = null;

    function menuOf(title) {
        return byId(title.getAttribute("aria-controls"));
    }

    function itemsOf(menu) {
        return Array.from(menu.querySelectorAll(".menuitem"));
    }

    function openMenu(title, focusItem) {
        if (openTitle && openTitle !== title)
            closeMenu(false);
        const menu = menuOf(title);
        const titleBox = title.getBoundingClientRect();
        const windowBox = windowElement.getBoundingClientRect();
        menu.style.left = (titleBox.left - windowBox.left - 1) + "px";
        menu.style.top = (titleBox.bottom - windowBox.top - 1) + "px";
        menu.hidden = false;
        title.setAttribute("aria-expanded", "true");
        openTitle = title;
        if (focusItem !== undefined) {
            const items = itemsOf(menu);
            items[focusItem === -1 ? items.length - 1 : focusItem].focus();
        }
    }

    function closeMenu(focusTitle) {
        if (!openTitle)
            return;
        const title = openTitle;
        menuOf(title).hidden = true;
        title.setAttribute("aria-expanded", "false");
        openTitle = null;
        if (focusTitle)
            focusMenuTitle(title);
    }

    function focusMenuTitle(title) {
        for (const other of menuTitles)
            other.tabIndex = other === title ? 0 : -1;
        title.focus();
    }

    function chooseItem(item) {
        if (item.getAttribute("aria-disabled") === "true")
            return;
        // The focus goes back to the menu bar, so that a dialog the command opens returns it there.
        closeMenu(true);
        runCommand(Number(item.dataset.command), item.dataset.kind);
    }

    function neighbourTitle(title, delta) {
        const i = menuTitles.indexOf(title);
        return menuTitles[(i + delta + menuTitles.length) % menuTitles.length];
    }

    for (const title of menuTitles) {
        title.addEventListener("click", () => {
            if (openTitle === title)
                closeMenu(true);
            else
                openMenu(title, 0);
        });
        // A mouse moving from one open menu's title to another opens that one. A finger's tap
        // only clicks: a tap's emulated hover would open the menu that its click then closes.
        title.addEventListener("pointerenter", (event) => {
            if (event.pointerType === "mouse" && openTitle && openTitle !== title)
                openMenu(title, 0);
        });
        title.addEventListener("keydown", (event) => {
            let handled = true;
            switch (event.key) {
            case "ArrowDown": case "Enter": case " ": openMenu(title, 0); break;
            case "ArrowUp": openMenu(title, -1); break;
            case "ArrowRight": focusMenuTitle(neighbourTitle(title, 1)); break;
            case "ArrowLeft": focusMenuTitle(neighbourTitle(title, -1)); break;
            case "Escape": title.blur(); break;
            default: handled = false;
            }
            if (handled)
                event.preventDefault();
        });
    }

    for (const item of menuItems) {
        item.addEventListener("click", () => chooseItem(item));
        item.addEventListener("mouseenter", () => item.focus());
        item.addEventListener("keydown", (event) => {
            const menu = item.parentElement;
            const items = itemsOf(menu);
            const i = items.indexOf(item);
            let handled = true;
            switch (event.key) {
            case "ArrowDown": items[(i + 1) % items.length].focus(); break;
            case "ArrowUp": items[(i - 1 + items.length) % items.length].focus(); break;
            case "Home": items[0].focus(); break;
            case "End": items[items.length - 1].focus(); break;
            case "Enter": case " ": chooseItem(item); break;
            case "Escape": closeMenu(true); break;
            case "ArrowRight": openMenu(neighbourTitle(openTitle, 1), 0); break;
            case "ArrowLeft": openMenu(neighbourTitle(openTitle, -1), 0); break;
            case "Tab": closeMenu(false); handled = false; break;
            default: {
                // The underlined letter chooses its item.
                const keyed = items.find((other) => other.dataset.key && other.dataset.key === event.code);
                if (keyed && !event.altKey && !event.ctrlKey && !event.metaKey)
                    chooseItem(keyed);
                else
                    handled = false;
            }
            }
            if (handled)
                event.preventDefault();
        });
    }

    document.addEventListener("mousedown", (event) => {
        if (openTitle && !event.target.closest(".menu") && !event.target.closest(".menutitle"))
            closeMenu(false);
        // A press outside the open box's controls leaves the focus where it was, as on the
        // desktop: Enter and Escape still answer the box.
        const box = [errorBox, optionsDialog, shareBox].find((open) => !open.hidden) || null;
        const control = event.target.closest("button, input, select, textarea, [tabindex]");
        if (box && !(control && box.contains(control)))
            event.preventDefault();
    });

    // Alt+O and Alt+A, as on the desktop; no browser takes these for itself.
    document.addEventListener("keydown", (event) => {
        if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || modalOpen())
            return;
        if (!shareButton.hidden && shareButton.dataset.key === event.code && !windowElement.hidden) {
            event.preventDefault();
            closeMenu(false);
            openShareBox();
            return;
        }
        const title = menuTitles.find((t) => t.dataset.key === event.code);
        if (!title || windowElement.hidden)
            return;
        event.preventDefault();
        focusMenuTitle(title);
        openMenu(title, 0);
    });

    // ---- the options dialog ----

    function modalOpen() {
        return !optionsDialog.hidden || !errorBox.hidden || !shareBox.hidden;
    }

    // Everything in the window but its title and the open dialog.
    const heldWhileModal = ["fullWindowButton", "shareButton", "mainMenu", "settingsMenu", "actionMenu", "client"].map(byId);
    function setPageInert(inert) {
        for (const element of heldWhileModal)
            element.inert = inert;
    }

    // The slider's values are the ratios its positions stand for, as the lesson writes them with a
    // full stop, so that a screen reader hears the ratio the dialog shows; its position is the
    // place of its value among them.
    const sliderTexts = speedSlider.dataset.values.split(" ");
    const sliderValues = sliderTexts.map(Number);
    const sliderMinimum = Number(speedSlider.dataset.minimum);
    function sliderPosition() {
        const value = Number(speedSlider.value);
        let nearest = 0;
        sliderValues.forEach((candidate, i) => {
            if (Math.abs(candidate - value) < Math.abs(sliderValues[nearest] - value))
                nearest = i;
        });
        return sliderMinimum + nearest;
    }
    // Where the focus goes back to when the dialog and any error about it have closed.
    let focusBefore = null;
    function restoreFocus() {
        const target = focusBefore;
        focusBefore = null;
        if (target && target.isConnected && !target.disabled)
            target.focus();
    }

    function openOptionsDialog(command) {
        const active = document.activeElement;
        const inMenu = active && active.closest(".menu");
        if (!(call(() => lesson.runCommand(command)) & Told.Answered))
            return;
        focusBefore = inMenu ? byId(inMenu.id + "Title") : active;
        setPageInert(true);
        optionsDialog.hidden = false;
        speedSlider.focus();
    }

    function closeOptionsDialog(accepted) {
        if (optionsDialog.hidden)
            return;
        optionsDialog.hidden = true;
        if (!accepted) {
            call(() => lesson.cancelOptions());
            setPageInert(false);
            restoreFocus();
            return;
        }
        if (call(() => lesson.acceptOptions()) & Told.ErrorShown) {
            showError();
        } else {
            setPageInert(false);
            restoreFocus();
        }
    }

    function moveSlider(position) {
        call(() => lesson.moveSlider(position));
    }
    speedSlider.addEventListener("input", () => moveSlider(sliderPosition()));
    // Page Up and Page Down move by the desktop slider's page step; browsers differ.
    const sliderPageStep = Number(speedSlider.dataset.pageStep);
    speedSlider.addEventListener("keydown", (event) => {
        if (event.key !== "PageUp" && event.key !== "PageDown")
            return;
        event.preventDefault();
        const position = sliderPosition() + (event.key === "PageUp" ? sliderPageStep : -sliderPageStep);
        moveSlider(Math.min(sliderMinimum + sliderValues.length - 1, Math.max(sliderMinimum, position)));
    });
    frameRateEdit.addEventListener("input", () => call(() => lesson.typeFrameRate(frameRateEdit.value)));

    function stepFrameRate(delta) {
        call(() => lesson.stepFrameRate(delta));
    }

    for (const element of [frameRateEdit, upDown]) {
        element.addEventListener("keydown", (event) => {
            if (event.key === "ArrowUp" || event.key === "ArrowDown") {
                event.preventDefault();
                stepFrameRate(event.key === "ArrowUp" ? 1 : -1);
            }
        });
    }
    // One step per wheel notch over the edit or the arrows; finer wheels add up to a notch.
    const PixelsPerNotch = 100;
    const LinesPerNotch = 3;
    let wheelRemainder = 0;
    for (const element of [frameRateEdit, upDown]) {
        element.addEventListener("wheel", (event) => {
            event.preventDefault();
            const perNotch = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? PixelsPerNotch
                : event.deltaMode === WheelEvent.DOM_DELTA_LINE ? LinesPerNotch : 1;
            wheelRemainder -= event.deltaY / perNotch;
            const notches = Math.trunc(wheelRemainder);
            wheelRemainder -= notches;
            if (notches !== 0)
                stepFrameRate(notches);
        }, { passive: false });
    }

    // A step on the press; held, it repeats after the desktop's delay and at its interval.
    const repeatDelay = Number(upDown.dataset.repeatDelay);
    const repeatInterval = Number(upDown.dataset.repeatInterval);
    for (const [id, delta] of [["upArrow", 1], ["downArrow", -1]]) {
        const arrow = byId(id);
        let repeat = null;
        const stop = () => {
            clearTimeout(repeat);
            repeat = null;
        };
        arrow.addEventListener("pointerdown", (event) => {
            event.preventDefault();
            stepFrameRate(delta);
            const again = (wait) => {
                repeat = setTimeout(() => {
                    stepFrameRate(delta);
                    again(repeatInterval);
                }, wait);
            };
            again(repeatDelay);
        });
        for (const type of ["pointerup", "pointerleave", "pointercancel"])
            arrow.addEventListener(type, stop);
    }

    byId("okButton").addEventListener("click", () => closeOptionsDialog(true));
    byId("cancelButton").addEventListener("click", () => closeOptionsDialog(false));
    byId("optionsClose").addEventListener("click", () => closeOptionsDialog(false));
    optionsDialog.addEventListener("keydown", (event) => {
        if (event.key === "Escape") {
            event.preventDefault();
            closeOptionsDialog(false);
        } else if (event.key === "Enter" && !event.target.closest("#cancelButton, #upArrow, #downArrow")) {
            event.preventDefault();
            closeOptionsDialog(true);
        } else if (event.key === "Tab") {
            keepFocusIn(optionsDialog, event);
        }
    });

    function keepFocusIn(dialog, event) {
        const stops = Array.from(dialog.querySelectorAll("input, button, [tabindex='0']"))
            .filter((element) => element.tabIndex >= 0 && !element.disabled);
        const first = stops[0];
        const last = stops[stops.length - 1];
        if (event.shiftKey && document.activeElement === first) {
            event.preventDefault();
            last.focus();
        } else if (!event.shiftKey && document.activeElement === last) {
            event.preventDefault();
            first.focus();
        }
    }

    // ---- the error box: the core's message, the typed text in an isolate of its own ----

    // The message in its parts, the typed text in an isolate of its own; none when it quotes none.
    function showError() {
        const before = lesson.text(Word.ErrorBeforeAt);
        const shownText = lesson.text(Word.ErrorShownAt);
        errorText.textContent = "";
        if (shownText !== null) {
            const typed = document.createElement("bdi");
            typed.textContent = shownText;
            errorText.append(before, typed, lesson.text(Word.ErrorAfterAt));
        } else {
            errorText.textContent = before;
        }
        errorBox.hidden = false;
        byId("errorOkButton").focus();
    }

    function dismissError() {
        if (errorBox.hidden)
            return;
        errorBox.hidden = true;
        call(() => lesson.dismissError());
        setPageInert(false);
        restoreFocus();
    }

    byId("errorOkButton").addEventListener("click", dismissError);
    errorBox.addEventListener("keydown", (event) => {
        if (event.key === "Escape" || event.key === "Enter") {
            event.preventDefault();
            dismissError();
        } else if (event.key === "Tab") {
            event.preventDefault();
        }
    });

    // ---- sharing: a served page hands out its own address, as text and as a QR code ----

    const shareButton = byId("shareButton");
    const shareBox = byId("shareBox");
    const shareCode = byId("shareCode");
    // A file has no address anyone else could open.
    shareButton.hidden = !(location.protocol === "http:" || location.protocol === "https:");
    const QuietModules = 4; // the blank margin a reader needs around the code

    // As large as the browser's window allows, for the back of a classroom off a projector; each
    // module whole device pixels, so that its edges stay sharp.
    function drawShareCode(address) {
        const code = qrcode(0, "M");
        code.addData(address);
        code.make();
        const modules = code.getModuleCount() + 2 * QuietModules;
        const ratio = window.devicePixelRatio || 1;
        const room = Math.max(120, Math.min(innerWidth - 40, innerHeight - 160));
        const cell = Math.max(2, Math.floor(room * ratio / modules));
        shareCode.width = shareCode.height = cell * modules;
        shareCode.style.width = shareCode.style.height = shareCode.width / ratio + "px";
        const context = shareCode.getContext("2d", { alpha: false });
        context.fillStyle = "#ffffff";
        context.fillRect(0, 0, shareCode.width, shareCode.height);
        context.fillStyle = "#000000";
        for (let row = 0; row < code.getModuleCount(); row++) {
            for (let column = 0; column < code.getModuleCount(); column++) {
                if (code.isDark(row, column))
                    context.fillRect((column + QuietModules) * cell, (row + QuietModules) * cell, cell, cell);
            }
        }
    }

    function openShareBox() {
        if (modalOpen())
            return;
        const address = location.href.split("#")[0];
        byId("shareAddress").textContent = address;
        setPageInert(true);
        shareBox.hidden = false;
        drawShareCode(address);
        byId("shareCloseButton").focus();
    }

    function closeShareBox() {
        if (shareBox.hidden)
            return;
        shareBox.hidden = true;
        setPageInert(false);
        shareButton.focus();
    }

    shareButton.addEventListener("click", openShareBox);
    byId("shareCloseButton").addEventListener("click", closeShareBox);
    byId("shareTitleClose").addEventListener("click", closeShareBox);
    shareBox.addEventListener("keydown", (event) => {
        if (event.key === "Escape") {
            event.preventDefault();
            closeShareBox();
        } else if (event.key === "Tab") {
            keepFocusIn(shareBox, event);
        }
    });
    window.addEventListener("resize", () => {
        if (!shareBox.hidden)
            drawShareCode(byId("shareAddress").textContent);
    });

    // ---- full window: the browser's own fullscreen where it allows it, else the browser's window ----

    const fullWindowButton = byId("fullWindowButton");
    const isFullWindow = () => document.body.classList.contains("full");
    function showFullWindow(full) {
        document.body.classList.toggle("full", full);
        fullWindowButton.setAttribute("aria-pressed", full ? "true" : "false");
        const caption = full ? fullWindowButton.dataset.fullLabel : fullWindowButton.dataset.normalLabel;
        fullWindowButton.title = caption;
        fullWindowButton.setAttribute("aria-label", caption);
        if (lesson)
            resizeScene();
    }
    function setFullWindow(full) {
        showFullWindow(full);
        // A frame that does not allow fullscreen, or a refusal, leaves the lesson filling the frame.
        if (full && document.fullscreenEnabled && !document.fullscreenElement)
            document.documentElement.requestFullscreen().catch(() => {});
        else if (!full && document.fullscreenElement)
            document.exitFullscreen().catch(() => {});
    }
    // Leaving the browser's fullscreen (its own Esc, or its own controls) leaves full window too.
    let wasFullscreen = false;
    document.addEventListener("fullscreenchange", () => {
        if (wasFullscreen && !document.fullscreenElement && isFullWindow())
            showFullWindow(false);
        wasFullscreen = !!document.fullscreenElement;
    });
    fullWindowButton.addEventListener("click", () => setFullWindow(!isFullWindow()));
    byId("titleBar").addEventListener("dblclick", (event) => {
        if (!event.target.closest("button"))
            setFullWindow(!isFullWindow());
    });
    // Esc leaves full window where nothing else takes it: no open menu, dialog or box.
    document.addEventListener("keydown", (event) => {
        if (event.key === "Escape" && !event.defaultPrevented && isFullWindow() && !openTitle && !modalOpen()) {
            event.preventDefault();
            setFullWindow(false);
        }
    });
    // The start may have chosen full window (a narrow screen, an installed app).
    showFullWindow(isFullWindow());

    // ---- start ----

    // Where the lesson cannot start, the window says why and what mends it, in place of the scene:
    // no WebAssembly in this browser, a content policy that refuses it or the page's style, or
    // anything else.
    function causeOf(error) {
        if (error && error.stylesRefused)
            return "stylesRefused";
        if (typeof WebAssembly !== "object")
            return "wasmMissing";
        const message = String(error && error.message);
        if (window.dopplerRefusedByPolicy || error instanceof EvalError
            || /Content.Security.Policy|CSP|unsafe-eval|wasm-eval/i.test(message))
            return "wasmRefused";
        return "startFailed";
    }
    function showUnavailable(error) {
        const root = document.documentElement;
        if (root.classList.contains("lesson-unavailable"))
            return;
        root.classList.add("lesson-unavailable");
        runTimer(false, 0);
        // Unstyled, the window's parts would stand in a column under the note: only the note shows.
        for (const part of [byId("mainMenu"), fullWindowButton, shareButton, ...client.children])
            part.hidden = true;
        const note = byId(causeOf(error) + "Note");
        note.hidden = false;
    }
    if (!window.dopplerCompiled || !window.dopplerStarted) {
        showUnavailable(null);
        return;
    }
    window.dopplerStarted.then((started) => {
        lesson = started.lesson;
        paint = started.paint;
        deviceSize = started.deviceSize;
        watchDeviceBox = started.watchDeviceBox;
        // The rest after the next rendering, which shows the frame (in a hidden tab, once it is shown).
        requestAnimationFrame(() => setTimeout(finishStart));
    }, showUnavailable);

    function finishStart() {
        // Should the client as laid out differ from the style sheet's size, the frame follows it.
        resizeScene();
        // The ratio texts in the user's separator from now on; found only now, as Intl is slow at first.
        if (!(call(() => lesson.setDecimalSeparator(decimalSeparator())) & Told.ControlsChanged))
            controlsChanged();
        for (const button of toolButtons)
            maskIcon(button.querySelector("img"));
        window.addEventListener("resize", resizeScene);

        document.addEventListener("visibilitychange", resumeSchedule);
        // A move to a screen of another scale changes the device size without a resize.
        const watchScale = () => {
            matchMedia("(resolution: " + window.devicePixelRatio + "dppx)").addEventListener("change", () => {
                resizeScene();
                watchScale();
            }, { once: true });
        };
        watchScale();
        // Started once the bitmap has the device pixels the browser gives the canvas.
        watchDeviceBox(resizeScene).then(() => { document.documentElement.dataset.ready = "true"; });
    }

})();
