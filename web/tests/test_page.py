#!/usr/bin/env python3
"""The one-file page in headless Chromium: its frames against the desktop's, the commands, the
options dialog and its messages, the timer, loading from a file and from a server, and axe-core.

Environment: DOPPLER_PAGE (the built page), DOPPLER_FRAMEDUMP (web/tests/framedump), DOPPLER_AXE
(axe.min.js; the accessibility tests are skipped without it)."""
import base64
import functools
import http.server
import json
import os
import pathlib
import subprocess
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

PAGE = pathlib.Path(os.environ["DOPPLER_PAGE"]).resolve()
FRAMEDUMP = os.environ["DOPPLER_FRAMEDUMP"]
AXE = os.environ.get("DOPPLER_AXE")
# The command sequences every edition's tests run, which the test tools' build writes.
SEQUENCES = json.loads((pathlib.Path(FRAMEDUMP).parent / "command-sequences.json").read_text(encoding="utf-8"))
# The window's definition the page was made from, which the build writes beside it.
DEFINITION = json.loads((PAGE.parent / "window-definition.json").read_text(encoding="utf-8"))
# A rejected setting's messages as the core puts them together, from the definition's words and the
# frame rates the options rule takes; tst_windowdefinition pins the words themselves.
MESSAGES = DEFINITION["messages"]
SlowestFrameRate, FastestFrameRate = MESSAGES["slowestFrameRate"], MESSAGES["fastestFrameRate"]


def quotedMessage(shown, words):
    return MESSAGES["quoteMark"] + shown + MESSAGES["quoteMark"] + words + MESSAGES["messageEnd"]


def notAnIntegerMessage(shown):
    return quotedMessage(shown, MESSAGES["notAnInteger"])


def zeroDivideMessage():
    return MESSAGES["zeroDivide"] + MESSAGES["messageEnd"]


def frameRateRangeMessage(shown):
    before, between, after = MESSAGES["frameRateRange"]
    return quotedMessage(shown, before + str(SlowestFrameRate) + between + str(FastestFrameRate) + after)


LargestPage = 400 * 1024
# The least a server's content policy must allow; the README names it for school administrators.
StrictestPolicy = "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; img-src data:"
ClientWidth, ClientHeight = 490, 338

# Runs before the page's own script: every timeout and animation frame the page asks for, and
# every one that runs, is counted; every fetch and request it makes is noted.
INSTRUMENT = """
(() => {
    const requests = window.requestLog = [];
    const fetchBefore = window.fetch.bind(window);
    window.fetch = (resource, ...rest) => {
        requests.push(String(resource).slice(0, 40));
        return fetchBefore(resource, ...rest);
    };
    const openBefore = XMLHttpRequest.prototype.open;
    XMLHttpRequest.prototype.open = function (method, url, ...rest) {
        requests.push(String(url).slice(0, 40));
        return openBefore.call(this, method, url, ...rest);
    };
    const log = window.timerLog = { asked: 0, ran: [] };
    const wrap = (name) => {
        const original = window[name].bind(window);
        window[name] = (callback, ...rest) => {
            log.asked++;
            return original((...args) => { log.ran.push(performance.now()); callback(...args); }, ...rest);
        };
    };
    wrap("setTimeout");
    wrap("setInterval");
    wrap("requestAnimationFrame");
})();
"""

READ_CANVAS = """
const canvas = document.getElementById("scene");
const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
let text = "";
for (let i = 0; i < data.length; i += 0x8000)
    text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return [canvas.width, canvas.height, btoa(text)];
"""


# The strictest policy of all, for this very page: its scripts and style by their hashes, nothing
# inline besides. The build writes it beside the page.
HashedPolicy = (PAGE.parent / "content-security-policy.txt").read_text(encoding="utf-8").strip()


def serve(policy=None):
    """The page's folder from a server on this machine, with that content policy if one is given;
    the page's address, and the server to shut down."""
    class QuietHandler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def end_headers(self):
            if policy:
                self.send_header("Content-Security-Policy", policy)
            super().end_headers()

    handler = functools.partial(QuietHandler, directory=str(PAGE.parent))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"http://127.0.0.1:{server.server_address[1]}/{PAGE.name}", server


# The notes the page shows where the lesson cannot run, with what a reader needs of each: its
# words, where it stands, its smallest text and whether it is centred.
SHOWN_NOTES = """
return Array.from(document.querySelectorAll(".pagenote")).filter((note) => note.getClientRects().length > 0)
    .map((note) => {
        const box = note.getBoundingClientRect();
        const frame = document.getElementById("window").getBoundingClientRect();
        const lines = Array.from(note.querySelectorAll("p"));
        return { id: note.id, lines: lines.map((line) => line.textContent), role: note.getAttribute("role"),
                 inWindow: box.left >= frame.left - 0.5 && box.right <= frame.right + 0.5
                     && box.top >= frame.top - 0.5 && box.bottom <= frame.bottom + 0.5,
                 smallestFont: Math.min(...lines.map((line) => parseFloat(getComputedStyle(line).fontSize))),
                 centred: lines.every((line) => getComputedStyle(line).textAlign.includes("center")) };
    });"""


def assertShowsNote(test, js, cause):
    """The one note for that cause shows, in the window, readable and centred; the lesson did not start."""
    deadline = time.monotonic() + 10
    while not (notes := js(SHOWN_NOTES)):
        test.assertLess(time.monotonic(), deadline, "no note shows")
        time.sleep(0.05)
    test.assertEqual([note["id"] for note in notes], [cause + "Note"])
    note = notes[0]
    test.assertEqual(note["lines"], DEFINITION["pageNotes"][cause])
    test.assertEqual(note["role"], "alert")
    test.assertTrue(note["inWindow"], "the note lies outside the window")
    test.assertGreaterEqual(note["smallestFont"], 14)
    test.assertTrue(note["centred"])
    test.assertNotEqual(js("return document.documentElement.dataset.ready"), "true")
    return note


@functools.lru_cache(maxsize=None)
def desktopFrames(width, height, slider, steps):
    """The frames the desktop presents: after the resize, then after each step."""
    out = subprocess.run([FRAMEDUMP, str(width), str(height), str(slider), str(steps)], check=True,
                         capture_output=True).stdout
    size = width * height * 4
    return [out[i:i + size] for i in range(0, len(out), size)]


def makeDriver(scale, arguments=(), prefs=None):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=800,600",
                     f"--force-device-scale-factor={scale}", "--lang=ja", *arguments):
        options.add_argument(argument)
    if prefs:
        options.add_experimental_option("prefs", prefs)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": INSTRUMENT})
    return driver


# As in a frame that allows no fullscreen: full window then fills the browser's window, which a test
# can resize.
NO_FULLSCREEN = "Object.defineProperty(Document.prototype, 'fullscreenEnabled', { configurable: true, get: () => false });"


class PageTest(unittest.TestCase):
    scale = 1
    driver = None

    @classmethod
    def setUpClass(cls):
        cls.driver = makeDriver(cls.scale)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.load(PAGE.as_uri())

    def load(self, url):
        self.driver.get(url)
        deadline = time.monotonic() + 20
        while self.js("return document.documentElement.dataset.ready") != "true":
            self.assertLess(time.monotonic(), deadline, "the page never showed its first frame")
            time.sleep(0.05)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def waitFor(self, condition, what, seconds=5):
        deadline = time.monotonic() + seconds
        while not condition():
            self.assertLess(time.monotonic(), deadline, what)
            time.sleep(0.05)

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def click(self, id):
        self.element(id).click()

    def canvasFrame(self):
        width, height, data = self.js(READ_CANVAS)
        return width, height, base64.b64decode(data)

    def assertShowsDesktopFrame(self, expected, what):
        width, height, shown = self.canvasFrame()
        self.assertEqual((width, height), (ClientWidth * self.scale, ClientHeight * self.scale), what)
        if shown != expected:
            differing = sum(1 for i in range(0, len(shown), 4) if shown[i:i + 4] != expected[i:i + 4])
            self.fail(f"{what}: {differing} pixels differ from the desktop's")

    def statusTexts(self):
        return [self.element(panel["control"]).text for panel in DEFINITION["statusPanels"]]

    def setOptions(self, slider, frameRate, closeWith="okButton"):
        self.click("optionsButton")
        self.assertTrue(self.element("optionsDialog").is_displayed())
        knob = self.element("speedSlider")
        current = self.js("return dopplerLesson.list(LessonProtocol.Word.DialogValuesAt).find((value) => value.name === 'speedSlider').position")
        keys = Keys.ARROW_RIGHT if slider > current else Keys.ARROW_LEFT
        for _ in range(abs(slider - current)):
            knob.send_keys(keys)
        edit = self.element("frameRateEdit")
        edit.send_keys(Keys.CONTROL, "a")
        edit.send_keys(Keys.DELETE)
        edit.send_keys(frameRate)
        ratio = self.element("ratioLabel").text
        self.click(closeWith)
        return ratio


class FramesAtScaleOne(PageTest):
    scale = 1

    def test_frames_match_the_desktop(self):
        width, height = ClientWidth * self.scale, ClientHeight * self.scale
        # Past the first emissions too: each step puts only what changed on the canvas.
        frames = desktopFrames(width, height, -1, 12)
        self.assertShowsDesktopFrame(frames[0], "frame 0")
        for step in range(1, 13):
            self.click("stepButton")
            if step in (1, 2, 3, 8, 12):
                self.assertShowsDesktopFrame(frames[step], f"after step {step}")
        self.setOptions(15, "16")
        frames = desktopFrames(width, height, 15, 3)
        self.assertShowsDesktopFrame(frames[0], "frame 0 at 1.5")
        for step in range(1, 4):
            self.click("stepButton")
            self.assertShowsDesktopFrame(frames[step], f"after step {step} at 1.5")


    def test_first_frame_is_the_only_one_at_start(self):
        # Drawn at the size the client is laid out at, so that the start draws nothing again.
        client = self.js("const r = document.getElementById('client').getBoundingClientRect(); return [r.width, r.height]")
        self.assertEqual(self.js("return dopplerLesson.presentCount()"), 1)
        self.assertEqual(self.js("return [dopplerLesson.number(LessonProtocol.Word.FrameWidth), dopplerLesson.number(LessonProtocol.Word.FrameHeight)]"),
                         [round(client[0] * self.scale), round(client[1] * self.scale)])


class FramesAtScaleTwo(FramesAtScaleOne):
    scale = 2


# How many pixels of the canvas's bitmap the screen shows otherwise: the screenshot at the canvas's
# device-pixel place, between the toolbar and the status bar that lie over it. The place is found to
# a pixel either way, as the browser may round where the canvas starts.
# Calls use(context) with a 2D context that holds the PNG screenshot, once it is decoded.
WITH_SCREENSHOT = """
function withScreenshot(shot, use) {
    const picture = new Image();
    picture.onload = () => {
        const screen = document.createElement("canvas");
        screen.width = picture.width;
        screen.height = picture.height;
        const context = screen.getContext("2d");
        context.drawImage(picture, 0, 0);
        use(context);
    };
    picture.src = "data:image/png;base64," + shot;
}
"""
SHOWN_UNLIKE_BITMAP = WITH_SCREENSHOT + """
const [shot, done] = arguments;
withScreenshot(shot, (context) => {
    const scene = document.getElementById("scene");
    const bitmap = scene.getContext("2d").getImageData(0, 0, scene.width, scene.height).data;
    const box = scene.getBoundingClientRect();
    const ratio = devicePixelRatio;
    const first = Math.ceil((document.getElementById("toolBar").getBoundingClientRect().bottom - box.top) * ratio) + 1;
    const last = Math.floor((document.getElementById("statusBar").getBoundingClientRect().top - box.top) * ratio) - 1;
    let fewest = Infinity;
    for (let dy = -1; dy <= 1; dy++) {
        for (let dx = -1; dx <= 1; dx++) {
            const shown = context.getImageData(Math.round(box.left * ratio) + dx, Math.round(box.top * ratio) + dy,
                                               scene.width, scene.height).data;
            let differing = 0;
            for (let y = first; y < last; y++) {
                for (let x = 0; x < scene.width; x++) {
                    const i = 4 * (y * scene.width + x);
                    if (bitmap[i] !== shown[i] || bitmap[i + 1] !== shown[i + 1] || bitmap[i + 2] !== shown[i + 2])
                        differing++;
                }
            }
            fewest = Math.min(fewest, differing);
        }
    }
    done([fewest, (last - first) * scene.width, scene.width, scene.height]);
});
"""


class SharpAtEveryScale(PageTest):
    """One bitmap pixel is one device pixel, also where the CSS size is no whole number of them."""
    scale = 1.25

    def assertSharp(self, what):
        # A few steps, so that fronts cross the scene: a resampled front is a grey line two pixels wide.
        for _ in range(6):
            self.click("stepButton")
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
        differing, compared, width, height = self.driver.execute_async_script(SHOWN_UNLIKE_BITMAP, shot)
        self.assertGreater(compared, 100 * width, what)
        self.assertEqual(differing, 0, f"{what}: {differing} of {compared} pixels not shown as the bitmap has them")
        return width, height

    def test_each_bitmap_pixel_is_one_device_pixel(self):
        # Each scale in a browser of its own: Chromium's emulated scales are drawn at the real one
        # and resampled, so only a real scale shows what a screen would.
        mine = self.driver
        for scale in (1.1, 1.25, 1.75, 2.5):
            with self.subTest(scale=scale):
                self.driver = makeDriver(scale) if scale != self.scale else mine
                try:
                    self.load(PAGE.as_uri())
                    width, height = self.assertSharp(f"the window at {scale}")
                    # Whole device pixels within the client, never rounded up past it.
                    self.assertTrue(ClientWidth * scale - 2 < width <= ClientWidth * scale, width)
                    self.assertTrue(ClientHeight * scale - 2 < height <= ClientHeight * scale, height)
                    self.click("fullWindowButton")
                    self.assertSharp(f"full window at {scale}")
                finally:
                    if self.driver is not mine:
                        self.driver.quit()
                    self.driver = mine

    def test_sharp_where_the_browser_gives_no_device_box(self):
        # As in WebKit: the canvas's CSS size alone must come to whole device pixels.
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "delete ResizeObserverEntry.prototype.devicePixelContentBoxSize;"})
        try:
            self.load(PAGE.as_uri())
            self.assertFalse(self.js("return 'devicePixelContentBoxSize' in ResizeObserverEntry.prototype"))
            width, height = self.assertSharp("the window")
            self.assertEqual((width, height), (int(ClientWidth * self.scale), int(ClientHeight * self.scale)))
            self.assertEqual(self.canvasFrame()[2], desktopFrames(width, height, -1, 6)[6])
            self.click("fullWindowButton")
            self.assertSharp("full window")
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})


class Behaviour(PageTest):
    def test_page_is_one_small_file(self):
        size = PAGE.stat().st_size
        self.assertLessEqual(size, LargestPage)
        # Nothing is fetched from anywhere: no address is written into it. The QR code library
        # names SVG's namespace, a name that is never fetched.
        text = PAGE.read_text(encoding="utf-8").replace("http://www.w3.org/2000/svg", "")
        for outside in ("http://", "https://", "url(//"):
            self.assertNotIn(outside, text)

    def test_nothing_is_fetched(self):
        # The wasm is compiled from the page's own text, not fetched from a data address.
        self.assertEqual(self.js("return requestLog"), [])

    def test_module_decoded_and_compiled_every_way(self):
        refuseToCompileHere = "WebAssembly.Module = function () { throw new RangeError('not on this thread'); };"
        cases = [
            ("Uint8Array.fromBase64, compiled at once", "", "function"),
            ("atob, compiled at once", "delete Uint8Array.fromBase64;", "undefined"),
            ("Uint8Array.fromBase64, compiled asynchronously", refuseToCompileHere, "function"),
        ]
        for name, before, decoder in cases:
            with self.subTest(name):
                added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before})
                try:
                    self.load(PAGE.as_uri())
                finally:
                    self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", added)
                self.assertEqual(self.js("return typeof Uint8Array.fromBase64"), decoder)
                self.assertShowsDesktopFrame(desktopFrames(ClientWidth, ClientHeight, -1, 0)[0], "frame 0")
                self.click("stepButton")
                self.assertShowsDesktopFrame(desktopFrames(ClientWidth, ClientHeight, -1, 1)[1], "a step after it")

    # Runs the steps in one go, as a person's clicks would, with no timer tick between them, and
    # reads what the page shows at the end.
    RUN_SEQUENCE = """
        const [steps, commands] = arguments;
        const byId = (id) => document.getElementById(id);
        const errorBox = byId("errorBox");
        const presented = dopplerLesson.presentCount();
        let errors = 0;
        for (const step of steps) {
            const boxWasHidden = errorBox.hidden;
            if (commands.includes(step))
                byId(step + "Action").click();
            else if (step === "ok" || step === "cancel")
                byId(step + "Button").click();
            else if (step === "dismiss")
                byId("errorOkButton").click();
            else if (step === "tick")
                dopplerLesson.tick();
            else if (step.startsWith("type ")) {
                byId("frameRateEdit").value = step.slice(5);
                byId("frameRateEdit").dispatchEvent(new Event("input"));
            } else
                throw new Error("unknown step " + step);
            if (boxWasHidden && !errorBox.hidden)
                ++errors;
        }
        const startPause = byId("startPauseButton");
        return {
            offered: commands.filter((command) => byId(command + "Action").getAttribute("aria-disabled") === "false"),
            buttons: ["resetButton", "stepButton", "optionsButton", "startPauseButton"].map((id) => !byId(id).disabled),
            showsPause: startPause.getAttribute("aria-label") === startPause.dataset["label-" + commands.indexOf("pause")]
                && startPause.dataset.command === String(commands.indexOf("pause")),
            running: (dopplerLesson.number(LessonProtocol.Word.Running) !== 0),
            heard: byId("sceneDescription").textContent,
            framesShown: dopplerLesson.presentCount() - presented,
            errors,
        };"""

    def test_command_sequences(self):
        # The sequences the core's and the window's tests run, through the page's menus, dialog,
        # error box and timer; what each leaves, as a person sees and hears it.
        commands = ["start", "pause", "step", "reset", "options", "exit"]
        for sequence in SEQUENCES:
            with self.subTest(sequence["name"]):
                self.load(PAGE.as_uri())
                seen = self.js(self.RUN_SEQUENCE, sequence["steps"], commands)
                offered = seen["offered"]
                self.assertEqual(" ".join(offered), sequence["enabled"])
                shown = "pause" if sequence["running"] else "start"
                self.assertEqual(seen["buttons"], [command in offered for command in ("reset", "step", "options", shown)])
                self.assertEqual(seen["showsPause"], sequence["running"])
                self.assertEqual(seen["running"], sequence["running"])
                self.assertTrue(seen["heard"].startswith("コマ%d。" % sequence["frame"]), seen["heard"])
                self.assertEqual(seen["framesShown"], sequence["framesShown"])
                self.assertEqual(seen["errors"], sequence["errorsShown"])

    # The ARIA role each defined role takes on the page; None where the element's own is left.
    PAGE_ROLES = {"window": None, "menuBar": "menubar", "menu": "menu", "menuItem": "menuitem",
                  "separator": "separator", "toolBar": "toolbar", "toolButton": "button", "statusBar": "status",
                  "statusPanel": None, "animation": "img", "dialog": "dialog", "alertDialog": "alertdialog",
                  "label": None, "slider": "slider", "textEdit": "textbox", "spinButton": "spinbutton",
                  "arrowButton": "button", "pushButton": "button", "titleButton": "button"}

    def assertAsDefined(self, names):
        for name in names:
            control = DEFINITION["controls"][name]
            with self.subTest(control=name):
                element = self.element(name)
                role = self.PAGE_ROLES[control["role"]]
                if role and element.get_attribute("aria-hidden") != "true":
                    # Chromium says "image" for img, as ARIA 1.3 names it.
                    self.assertIn(element.aria_role, {role, "image"} if role == "img" else {role})
                if control["caption"] or control["role"] in ("toolButton", "titleButton", "slider", "textEdit",
                                                             "spinButton", "arrowButton", "menuBar", "toolBar",
                                                             "statusBar", "animation"):
                    if control["role"] not in ("label", "statusPanel", "separator", "dialog", "alertDialog"):
                        expected = control["name"] if control["role"] != "menu" else control["name"]
                        self.assertEqual(element.accessible_name, expected)
                described = element.get_attribute("aria-describedby")
                if control["description"]:
                    self.assertEqual(self.js("return document.getElementById(arguments[0]).textContent", described),
                                     control["description"])

    def test_every_control_as_defined(self):
        controls = DEFINITION["controls"]
        desktopOnly = {"mainWindow", "toolBarOverflow"}
        inDialog = {name for name in controls if name in [*DEFINITION["dialogTabOrder"], "frameRateLabel", "speedLabel",
                                                           "ratioLabel", "upArrow", "downArrow", "optionsDialog",
                                                           "optionsClose"]}
        inErrorBox = {"errorBox", "errorOkButton"}
        inMenus = {name for name in controls if controls[name]["role"] in ("menuItem", "separator", "menu")}
        inShareBox = {"shareButton", "shareBox", "shareCloseButton", "shareTitleClose"}
        window = [name for name in controls if name not in desktopOnly | inDialog | inErrorBox | inMenus | inShareBox
                  | {"restartButton"}]
        self.assertAsDefined(window)
        self.click("settingsMenuTitle")
        self.assertAsDefined(["settingsMenu", "optionsAction", "settingsSeparator", "exitAction"])
        self.click("settingsMenuTitle")
        self.click("actionMenuTitle")
        self.assertAsDefined(["actionMenu", "startAction", "pauseAction", "stepAction", "actionSeparator",
                              "resetAction"])
        self.click("actionMenuTitle")
        self.click("optionsButton")
        self.assertAsDefined(sorted(inDialog))
        self.element("frameRateEdit").send_keys(Keys.CONTROL, "a")
        self.element("frameRateEdit").send_keys("x")
        self.click("okButton")
        self.assertAsDefined(sorted(inErrorBox))
        # Every menu in its defined order, each item in its defined place.
        for menu in DEFINITION["menus"]:
            shown = self.js("return Array.from(document.getElementById(arguments[0]).children).map((e) => e.id)",
                            menu["title"])
            self.assertEqual(shown, [slot.get("separator") or slot["action"] for slot in menu["slots"]])
        self.assertEqual(self.js("return Array.from(document.querySelectorAll('.menutitle')).map((e) => e.id)"),
                         [menu["title"] + "Title" for menu in DEFINITION["menus"]])

    def test_layout_as_defined(self):
        def boxOf(id, within):
            return self.js("""const box = document.getElementById(arguments[0]).getBoundingClientRect();
                const origin = document.querySelector(arguments[1]).getBoundingClientRect();
                return [box.left - origin.left, box.top - origin.top, box.width, box.height];""", id, within)
        controls = DEFINITION["controls"]
        client = controls["mainWindow"]["box"]
        self.assertEqual(boxOf("client", ".client"), [0, 0, client["width"], client["height"]])
        self.assertEqual(boxOf("toolBar", ".client")[3], controls["toolBar"]["box"]["height"])
        bar = controls["statusBar"]["box"]["height"]
        self.assertEqual(boxOf("statusBar", ".client")[1:], [client["height"] - bar, client["width"], bar])
        for panel in DEFINITION["statusPanels"]:
            box = controls[panel["control"]]["box"]
            width = client["width"] - box["left"] if panel["fillsRest"] else box["width"]
            self.assertEqual(boxOf(panel["control"], ".statusbar"), [box["left"], 0, width, bar])
        left = 0
        numbers = DEFINITION["numbers"]
        for slot in DEFINITION["toolBarSlots"]:
            id = slot.get("separator") or slot["button"]
            shown = boxOf(id, ".toolbar")
            self.assertEqual(shown[0], left, id)
            left += numbers["toolSeparatorWidth"] if "separator" in slot else numbers["toolButtonWidth"]
            if "button" in slot:
                self.assertEqual(shown[2:], [numbers["toolButtonWidth"], numbers["toolButtonHeight"]], id)

        # A title button at its bar's right end, centred on the bar's height.
        def fromBarEnd(id, bar):
            return self.js("""const box = document.getElementById(arguments[0]).getBoundingClientRect();
                const bar = document.querySelector(arguments[1]).getBoundingClientRect();
                return [bar.right - box.right, box.top - bar.top, box.width, box.height];""", id, bar)
        title = DEFINITION["page"]["titleButton"]
        titleButton = [title["endInset"], (numbers["pageTitleBarHeight"] - title["height"]) / 2, title["width"],
                       title["height"]]
        self.assertEqual(fromBarEnd("fullWindowButton", "#titleBar"), titleButton)
        self.click("optionsButton")
        self.assertEqual(fromBarEnd("optionsClose", "#optionsDialog .titlebar"), titleButton)
        dialog = controls["optionsDialog"]["box"]
        self.assertEqual(boxOf("optionsDialog", ".dialogclient")[2:4] >= [dialog["width"], dialog["height"]], True)
        for name in ("frameRateEdit", "frameRateUpDown", "speedSlider", "okButton", "cancelButton"):
            box = controls[name]["box"]
            self.assertEqual(boxOf(name, ".dialogclient"), [box["left"], box["top"], box["width"], box["height"]], name)
        for name in ("frameRateLabel", "speedLabel", "ratioLabel"):
            box = controls[name]["box"]
            self.assertEqual(boxOf(name, ".dialogclient")[:2], [box["left"], box["top"]], name)

    def test_up_down_is_a_spin_button_that_tells_its_value(self):
        self.click("optionsButton")
        upDown = self.element("frameRateUpDown")
        numbers = DEFINITION["numbers"]
        self.assertEqual([upDown.get_attribute(a) for a in ("aria-valuemin", "aria-valuemax", "aria-valuenow")],
                         [str(numbers["steppedFrameRateMinimum"]), str(numbers["steppedFrameRateMaximum"]), "16"])
        edit = self.element("frameRateEdit")
        # Typed, stepped past the end, and typed as something a step would not start from.
        # Past the range, a step starts from the last position, as the value says.
        for keys, now in [("7", "7"), (Keys.ARROW_UP, "8"), ("25", "8"), (Keys.ARROW_UP, "9"), ("20", "20"),
                          (Keys.ARROW_UP, "20"), ("abc", "20"), (Keys.ARROW_DOWN, "19")]:
            if keys not in (Keys.ARROW_UP, Keys.ARROW_DOWN):
                edit.send_keys(Keys.CONTROL, "a")
            edit.send_keys(keys)
            self.assertEqual(upDown.get_attribute("aria-valuenow"), now, keys)
        self.click("cancelButton")
        self.click("optionsButton")
        self.assertEqual(upDown.get_attribute("aria-valuenow"), "19")

    def test_options_applied(self):
        ratio = self.setOptions(15, "$10")
        self.assertEqual(ratio, "1.5")
        heading = lambda i: DEFINITION["controls"][DEFINITION["statusPanels"][i]["control"]]["plainCaption"]
        self.assertEqual(self.statusTexts(), [heading(0), "1.5", heading(2), "$10"])
        self.assertEqual(self.js("return dopplerLesson.number(LessonProtocol.Word.IntervalMs)"), 62)
        # What a screen reader hears after each step: the source now moves 8 pixels a frame.
        for frame in range(1, 4):
            self.click("stepButton")
            description = self.element("sceneDescription").get_attribute("textContent")
            self.assertTrue(description.startswith(f"コマ{frame}。"), description)
            self.assertIn("1コマに8ピクセル", description)

    def test_rejected_texts(self):
        cases = [
            ("abc", notAnIntegerMessage("abc")),
            ("0", zeroDivideMessage()),
            ("-5", frameRateRangeMessage("-5")),
            (str(FastestFrameRate + 1), frameRateRangeMessage(str(FastestFrameRate + 1))),
            ("<b>1</b>", notAnIntegerMessage("<b>1</b>")),
        ]
        for typed, message in cases:
            with self.subTest(typed):
                self.setOptions(20, typed)
                box = self.element("errorBox")
                self.assertTrue(box.is_displayed())
                self.assertEqual(box.get_attribute("role"), "alertdialog")
                self.assertEqual(self.element("errorText").text, message)
                self.assertFalse(self.element("stepButton").is_enabled())
                self.element("errorOkButton").send_keys(Keys.ENTER)
                self.assertFalse(box.is_displayed())
                self.assertEqual(self.statusTexts()[1:4:2], ["0.2", "16"])
                self.assertTrue(self.element("stepButton").is_enabled())

    def test_long_text_is_shortened_in_the_message(self):
        typed = "x" * 40 + "y" * 60
        self.setOptions(5, typed)
        self.assertEqual(self.element("errorText").text, notAnIntegerMessage("x" * 32 + "\u2026" + "y" * 32))

    def test_error_box_as_defined(self):
        # Its parts where the definition puts them, and its width held between its bounds: a long
        # message wraps at the widest, a short one keeps the narrowest.
        numbers, sizes = DEFINITION["numbers"], DEFINITION["page"]["errorBox"]
        top, right, bottom, left = sizes["padding"]
        for typed, widest in (("x" * 100, True), ("abc", False)):
            with self.subTest(typed[:3]):
                self.load(PAGE.as_uri())
                self.setOptions(5, typed)
                shown = self.js("""const at = (selector) => document.querySelector(selector).getBoundingClientRect();
                    const client = at(".errorclient"), icon = at(".stopicon"), text = at("#errorText"), ok = at("#errorOkButton");
                    return { box: at("#errorBox").width, client: client.width, icon: [icon.left - client.left, icon.top - client.top],
                             text: text.left - client.left, ok: [client.right - ok.right, client.bottom - ok.bottom],
                             rowGap: ok.top - Math.max(icon.bottom, text.bottom) };""")
                self.assertEqual(shown["icon"], [left, top])
                self.assertEqual(shown["text"], left + sizes["iconColumn"] + sizes["columnGap"])
                self.assertEqual(shown["ok"], [right, bottom])
                self.assertEqual(shown["rowGap"], sizes["rowGap"])
                if widest:
                    self.assertEqual(shown["box"], numbers["pageErrorBoxMaxWidth"])
                else:
                    self.assertGreaterEqual(shown["client"], numbers["pageErrorBoxMinWidth"])
                    self.assertLess(shown["box"], numbers["pageErrorBoxMaxWidth"])

    def pasteIntoFrameRateEdit(self, text):
        """Opens the dialog and pastes the text over what the edit holds; the edit."""
        self.click("optionsButton")
        edit = self.element("frameRateEdit")
        edit.send_keys(Keys.CONTROL, "a")
        edit.send_keys(Keys.DELETE)
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
        return edit

    def test_a_long_paste_is_cut_where_the_desktop_cuts_it(self):
        # The desktop's edit takes 32 767 characters; a paste of more keeps the first of them.
        edit = self.pasteIntoFrameRateEdit("1" * 32760 + "abcdefghij")
        self.assertEqual(len(edit.get_attribute("value")), 32767)
        self.click("okButton")
        self.assertEqual(self.element("errorText").text, notAnIntegerMessage("1" * 32 + "\u2026" + "1" * 25 + "abcdefg"))

    def test_a_long_text_is_cut_between_characters_as_the_browser_sees_them(self):
        # An accented letter made of two code points across the cut stays whole: the core cuts
        # where the browser's Unicode data says a character ends.
        self.pasteIntoFrameRateEdit("x" * 31 + "e\u0301" + "y" * 60)
        self.click("okButton")
        self.assertEqual(self.element("errorText").text, notAnIntegerMessage("x" * 31 + "\u2026" + "y" * 32))

    def pressOn(self, id):
        # A real press where the element lies, whatever lies on top of it or holds it inert.
        ActionChains(self.driver).move_to_element(self.element(id)).click().perform()

    def test_a_press_outside_the_open_box_leaves_the_focus_in_it(self):
        self.click("optionsButton")
        self.pressOn("statusBar")
        self.assertTrue(self.js("return document.getElementById('optionsDialog').contains(document.activeElement)"),
                        "the focus after a press on the status bar")
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertFalse(self.element("optionsDialog").is_displayed(), "Escape after a press on the status bar")
        self.setOptions(5, "abc")
        self.assertTrue(self.element("errorBox").is_displayed())
        for outside in ("scene", "statusBar", "errorText"):
            self.pressOn(outside)
            self.assertTrue(self.js("return document.getElementById('errorBox').contains(document.activeElement)"),
                            "the focus after a press on " + outside)
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertFalse(self.element("errorBox").is_displayed(), "Enter after the presses")

    def tap(self, id):
        rect = self.js("const r = arguments[0].getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2];",
                       self.element(id))
        point = {"x": rect[0], "y": rect[1]}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.1)

    def test_menus_by_mouse(self):
        self.click("settingsMenuTitle")
        self.assertTrue(self.element("settingsMenu").is_displayed())
        # With a menu open, the pointer on another title opens that one.
        ActionChains(self.driver).move_to_element(self.element("actionMenuTitle")).perform()
        self.assertTrue(self.element("actionMenu").is_displayed(), "the pointer on アクション(A)")
        self.assertFalse(self.element("settingsMenu").is_displayed())

    def test_menus_by_finger(self):
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        try:
            self.tap("settingsMenuTitle")
            self.assertTrue(self.element("settingsMenu").is_displayed(), "a tap on 設定(O)")
            # From one open menu to another with one tap, as a mouse's hover does.
            self.tap("actionMenuTitle")
            self.assertTrue(self.element("actionMenu").is_displayed(), "then a tap on アクション(A)")
            self.assertFalse(self.element("settingsMenu").is_displayed())
            self.tap("actionMenuTitle")
            self.assertFalse(self.element("actionMenu").is_displayed(), "a second tap on アクション(A)")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def test_latin_text_in_a_proportional_face(self):
        # The face each text is drawn in, measured: a narrow letter as wide as a broad one is a
        # typewriter's face.
        widths = self.js("""
            const context = document.createElement("canvas").getContext("2d");
            return ["windowTitle", "okButton", "settingsMenuTitle"].map((id) => {
                context.font = getComputedStyle(document.getElementById(id)).font;
                return [context.measureText("iiiiiiii").width, context.measureText("MMMMMMMM").width];
            });""")
        for narrow, broad in widths:
            self.assertLess(narrow, broad * 0.6)

    def test_texts_in_the_definitions_faces(self):
        # The desktop's faces in its order, then the browser's own sans-serif face.
        for id in ("windowTitle", "settingsMenuTitle", "optionsAction", "speedHeading", "okButton", "errorText"):
            with self.subTest(id):
                shown = self.js("return getComputedStyle(document.getElementById(arguments[0])).fontFamily", id)
                self.assertEqual([face.strip().strip('"') for face in shown.split(",")],
                                 [*DEFINITION["fontFamilies"], "sans-serif"])

    def test_every_control_is_a_fingers_target(self):
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        try:
            self.load(PAGE.as_uri())
            self.assertTrue(self.js("return matchMedia('(pointer: coarse)').matches"))
            # The area around each control's centre where a tap reaches it, and the tap's centre.
            reach = """
                const element = document.getElementById(arguments[0]);
                const box = element.getBoundingClientRect();
                const hits = (x, y) => element.contains(document.elementFromPoint(x, y));
                const x = box.left + box.width / 2, y = box.top + box.height / 2;
                let left = x, right = x, top = y, bottom = y;
                while (hits(left - 1, y)) left -= 1;
                while (hits(right + 1, y)) right += 1;
                while (hits(x, top - 1)) top -= 1;
                while (hits(x, bottom + 1)) bottom += 1;
                return [right - left + 1, bottom - top + 1];"""

            # WCAG 2.5.8's 24 × 24 everywhere; in the menus, which open over the scene and move
            # nothing, the 44 that tablet guidelines ask for.
            def assertTargets(ids, least=24):
                for id in ids:
                    with self.subTest(control=id):
                        width, height = self.js(reach, id)
                        self.assertGreaterEqual(min(width, height), least, f"{id}: {width} × {height}")
            assertTargets(["fullWindowButton", "settingsMenuTitle", "actionMenuTitle", "resetButton",
                           "startPauseButton", "stepButton", "optionsButton"])
            self.tap("actionMenuTitle")
            assertTargets(["startAction", "pauseAction", "stepAction", "resetAction"], least=44)
            self.tap("actionMenuTitle")
            self.tap("settingsMenuTitle")
            assertTargets(["optionsAction", "exitAction"], least=44)
            self.tap("settingsMenuTitle")
            self.tap("optionsButton")
            assertTargets(["optionsClose", "speedSlider", "frameRateEdit", "upArrow", "downArrow", "okButton",
                           "cancelButton"])
            # Each arrow is as large as a finger's target where it shows, apart from the other, and a
            # tap on either steps by one.
            edit = self.element("frameRateEdit")
            arrows = self.js("return ['upArrow', 'downArrow'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON())")
            for box in arrows:
                self.assertGreaterEqual(min(box["width"], box["height"]), 24, box)
            up, down = arrows
            self.assertTrue(up["left"] >= down["right"] or up["right"] <= down["left"]
                            or up["top"] >= down["bottom"] or up["bottom"] <= down["top"], arrows)
            for box, shown in ((up, "17"), (up, "18"), (down, "17")):
                centre = {"x": (box["left"] + box["right"]) / 2, "y": (box["top"] + box["bottom"]) / 2}
                self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [centre]})
                self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
                self.assertEqual(edit.get_attribute("value"), shown)
        finally:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def lightRows(self, selectors):
        """Per element, per row of device pixels, how many are light on the screen as shown."""
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
        return self.driver.execute_async_script(WITH_SCREENSHOT + """
            const [shot, selectors, done] = arguments;
            withScreenshot(shot, (context) => {
                const scale = devicePixelRatio;
                done(selectors.map((selector) => {
                    const box = document.querySelector(selector).getBoundingClientRect();
                    const left = Math.round(box.left * scale), top = Math.round(box.top * scale);
                    const width = Math.round(box.width * scale), height = Math.round(box.height * scale);
                    const data = context.getImageData(left, top, width, height).data;
                    const rows = [];
                    for (let y = 0; y < height; y++) {
                        let light = 0;
                        for (let x = 0; x < width; x++) {
                            const i = 4 * (y * width + x);
                            if (data[i] + data[i + 1] + data[i + 2] > 3 * 160)
                                light++;
                        }
                        rows.push(light);
                    }
                    return rows;
                }));
            });""", shot, selectors)

    def test_contrast_theme_keeps_icons_arrows_and_ticks(self):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
            {"name": "forced-colors", "value": "active"}, {"name": "prefers-color-scheme", "value": "dark"}]})
        try:
            self.assertTrue(self.js("return matchMedia('(forced-colors: active)').matches"))
            icons = ["#resetButton img", "#startPauseButton img", "#stepButton img", "#optionsButton img"]
            for selector, rows in zip(icons, self.lightRows(icons)):
                self.assertGreater(sum(rows), 20, selector + " on the theme's dark face")
            self.click("optionsButton")
            up, down, ticks = self.lightRows(["#upArrow .arrow", "#downArrow .arrow", ".ticks"])
            # Triangles, not bars: the up arrow widens downwards, the down arrow narrows.
            self.assertLess(up[0], up[-1], "the up arrow's rows " + str(up))
            self.assertGreater(down[0], down[-1], "the down arrow's rows " + str(down))
            # The marks' rows above and below the slider's groove: about ten marks each.
            self.assertGreaterEqual(min(sum(ticks[:4]), sum(ticks[-4:])), 20, "the slider's ticks " + str(ticks))
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_cancel_keeps_the_applied_values(self):
        self.setOptions(15, "$10")
        self.setOptions(3, "7", closeWith="cancelButton")
        self.assertEqual(self.statusTexts()[1:4:2], ["1.5", "$10"])
        self.click("optionsButton")
        self.assertEqual((self.element("speedSlider").get_attribute("value"), self.element("frameRateEdit").get_attribute("value"),
                          self.element("ratioLabel").text), ("0.3", "7", "0.3"))
        self.element("speedSlider").send_keys(Keys.ESCAPE)
        self.assertFalse(self.element("optionsDialog").is_displayed())
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "optionsButton")

    def test_exit_ends_the_lesson(self):
        self.click("startPauseButton")
        self.click("settingsMenuTitle")
        self.click("exitAction")
        self.assertFalse(self.element("window").is_displayed())
        self.assertEqual(self.element("endedNote").text.splitlines()[0], "プログラムを終了しました。")
        self.js("timerLog.asked = 0; timerLog.ran = [];")
        time.sleep(0.5)
        self.assertEqual(self.js("return [timerLog.asked, timerLog.ran.length]"), [0, 0])

    def test_scene_is_described(self):
        cases = [
            (None, "コマ0。音源のアヒルは音速の0.2倍（1コマに1ピクセル、音は5ピクセル）で右へ進み、4コマごとに波面を出します。波面は1個。"
                   "波面は音源の前で詰まり、後ろで広がっています。"),
            ("stepButton", "コマ1。音源のアヒルは音速の0.2倍（1コマに1ピクセル、音は5ピクセル）で右へ進み、4コマごとに波面を出します。波面は1個。"
                           "波面は音源の前で詰まり、後ろで広がっています。"),
        ]
        for click, text in cases:
            with self.subTest(text[:4]):
                if click:
                    self.click(click)
                self.assertEqual(self.js("return document.getElementById('sceneDescription').textContent"), text)

    def test_the_users_decimal_separator(self):
        # Given to the core once the page has started: the status bar, the dialog and the scene's
        # description all write the ratio with it, as the desktop does with its locale's.
        self.driver.execute_cdp_cmd("Emulation.setLocaleOverride", {"locale": "de-DE"})
        try:
            self.load(PAGE.as_uri())
            self.assertEqual(self.statusTexts()[1], "0,2")
            self.assertIn("音速の0,2倍", self.js("return document.getElementById('sceneDescription').textContent"))
            self.click("optionsButton")
            self.assertEqual(self.element("ratioLabel").text, "0,5")
            # The slider's value text is the ratio as the label shows it. (Chromium here reads out
            # the value itself, with its full stop, over it; other engines take the text.)
            self.assertEqual(self.element("speedSlider").get_attribute("aria-valuetext"), "0,5")
            self.assertEqual(self.js("return document.getElementById('speedSliderDescription').textContent"),
                             "いまは音速の0,5倍。左右の矢印キーで0,1ずつ、0から2まで")
            self.click("cancelButton")
            self.assertEqual(self.setOptions(15, "16"), "1,5")
            self.assertEqual(self.statusTexts()[1], "1,5")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setLocaleOverride", {})

    def test_slider_keys(self):
        self.click("optionsButton")
        slider = self.element("speedSlider")
        cases = [(Keys.PAGE_DOWN, "0.3"), (Keys.ARROW_RIGHT, "0.4"), (Keys.PAGE_UP, "0.6"), (Keys.END, "2"),
                 (Keys.PAGE_UP, "2"), (Keys.HOME, "0")]
        for key, shown in cases:
            slider.send_keys(key)
            self.assertEqual(self.element("ratioLabel").text, shown)
            # What a screen reader hears as the slider's value is the ratio shown, not its position.
            self.assertEqual(self.heardValue("speedSlider"), shown)

    def heardValue(self, id):
        """The value text Chromium gives assistive technology for the element."""
        document = self.driver.execute_cdp_cmd("DOM.getDocument", {})
        node = self.driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": document["root"]["nodeId"], "selector": "#" + id})
        tree = self.driver.execute_cdp_cmd("Accessibility.getPartialAXTree", {"nodeId": node["nodeId"], "fetchRelatives": False})
        properties = {p["name"]: p["value"].get("value") for p in tree["nodes"][0].get("properties", [])}
        return properties.get("valuetext", str(tree["nodes"][0].get("value", {}).get("value")))

    def test_arrows_and_wheel_step_the_frame_rate(self):
        self.click("optionsButton")
        edit = self.element("frameRateEdit")
        cases = [(Keys.ARROW_UP, "17"), (Keys.ARROW_UP, "18"), (Keys.ARROW_DOWN, "17")]
        for key, shown in cases:
            edit.send_keys(key)
            self.assertEqual(edit.get_attribute("value"), shown)
        # The wheel, one notch up and two down, over the edit and over the arrows.
        for over, notches, shown in [("frameRateEdit", 1, "18"), ("frameRateUpDown", -2, "16")]:
            ActionChains(self.driver).scroll_from_origin(ScrollOrigin.from_element(self.element(over)), 0,
                                                         -100 * notches).perform()
            self.assertEqual(edit.get_attribute("value"), shown)
        edit.send_keys(Keys.ENTER)
        self.assertEqual(self.statusTexts()[3], "16")

    def test_menu_by_keyboard(self):
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.ALT, "a")
        self.assertTrue(self.element("actionMenu").is_displayed())
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "startAction")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertFalse(self.element("actionMenu").is_displayed())
        self.assertTrue(self.js("return (dopplerLesson.number(LessonProtocol.Word.Running) !== 0)"))
        body.send_keys(Keys.ALT, "a")
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "pauseAction")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertFalse(self.js("return (dopplerLesson.number(LessonProtocol.Word.Running) !== 0)"))
        body.send_keys(Keys.ALT, "o")
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertFalse(self.element("settingsMenu").is_displayed())

    def test_tick_interval(self):
        # Only the ticks: not whatever the page waited for while it started.
        self.js("timerLog.ran = [];")
        self.click("startPauseButton")
        time.sleep(1)
        # A hiccup shorter than half a tick: the schedule keeps its beat, so the rate holds.
        self.js("const end = performance.now() + 20; while (performance.now() < end) {}")
        time.sleep(1.5)
        ran = self.js("return timerLog.ran")
        self.click("startPauseButton")
        self.assertGreaterEqual(ran[-1] - ran[0], 2000)
        # The typical gap: a tick that a busy machine made late starts a fresh beat, and is no
        # measure of the interval.
        gaps = sorted(b - a for a, b in zip(ran, ran[1:]))
        self.assertAlmostEqual(gaps[len(gaps) // 2], 62, delta=0.62)

    def test_no_rush_of_frames_after_a_hidden_tab(self):
        self.click("startPauseButton")
        time.sleep(0.5)
        hide = """
            Object.defineProperty(document, "hidden", { configurable: true, get: () => arguments[0] });
            Object.defineProperty(document, "visibilityState", { configurable: true,
                get: () => arguments[0] ? "hidden" : "visible" });
            document.dispatchEvent(new Event("visibilitychange"));"""
        self.js(hide, True)
        # Hidden, the browser holds the ticks back, here for most of a second.
        self.js("const end = performance.now() + 900; while (performance.now() < end) {} timerLog.ran = [];")
        time.sleep(0.2)
        self.js(hide, False)
        time.sleep(1)
        ran = self.js("return timerLog.ran")
        self.click("startPauseButton")
        gaps = [b - a for a, b in zip(ran, ran[1:])]
        self.assertGreaterEqual(len(gaps), 10)
        # One frame a tick at the set rate, the missed ones dropped: never a burst, nor two frames
        # within half a period.
        self.assertGreaterEqual(min(gaps), 62 / 2, gaps)

    def test_no_two_frames_within_half_a_period_under_load(self):
        # At 20 frames a second on a busy machine: a worker spins in the same browser, and the page's
        # own thread stalls now and then for longer than a tick. Late ticks come late; none is made
        # up by two frames in a lurch.
        self.setOptions(5, "20")
        self.js("""
            window.spinner = new Worker(URL.createObjectURL(new Blob(["for (;;) {}"])));
            window.stalls = setInterval(() => { const end = performance.now() + 70; while (performance.now() < end) {} }, 230);
            window.tickTimes = [];
            const tick = dopplerLesson.tick;
            dopplerLesson.tick = () => { tickTimes.push(performance.now()); return tick(); };""")
        try:
            self.click("startPauseButton")
            time.sleep(3)
            self.click("startPauseButton")
        finally:
            self.js("clearInterval(stalls); spinner.terminate();")
        ticks = self.js("return tickTimes")
        gaps = [b - a for a, b in zip(ticks, ticks[1:])]
        self.assertGreaterEqual(len(gaps), 20)
        self.assertGreater(max(gaps), 60, "no tick came late: the load did not tell")
        self.assertGreaterEqual(min(gaps), 50 / 2, gaps)

    def test_paused_asks_for_no_callbacks(self):
        self.click("startPauseButton")
        time.sleep(0.3)
        self.click("startPauseButton")
        self.js("timerLog.asked = 0; timerLog.ran = [];")
        time.sleep(5)
        self.assertEqual(self.js("return [timerLog.asked, timerLog.ran.length]"), [0, 0])

    def test_frames_at_an_odd_width_match_the_desktop(self):
        # Rows then start at either parity, and so do the parts that change: the page converts
        # pixels in pairs.
        try:
            self.js(NO_FULLSCREEN)
            self.click("fullWindowButton")
            for windowWidth in (641, 642):
                self.driver.set_window_size(windowWidth, 480)
                time.sleep(0.3)
                width, height, shown = self.canvasFrame()
                if width % 2 == 1:
                    break
            self.assertEqual(width % 2, 1, "the client never took an odd width")
            frames = desktopFrames(width, height, -1, 6)
            for step in range(7):
                if step > 0:
                    self.click("stepButton")
                    width, height, shown = self.canvasFrame()
                differing = sum(1 for i in range(0, len(shown), 4) if shown[i:i + 4] != frames[step][i:i + 4])
                self.assertEqual(differing, 0, f"{differing} pixels differ from the desktop's after step {step}")
        finally:
            self.driver.set_window_size(800, 600)

    def test_full_window_follows_the_browser(self):
        self.js(NO_FULLSCREEN)
        self.click("fullWindowButton")
        client = self.js("const r = document.getElementById('client').getBoundingClientRect(); return [r.width, r.height]")
        width, height, shown = self.canvasFrame()
        self.assertEqual((width, height), (round(client[0]), round(client[1])))
        self.assertGreater(width, ClientWidth)
        self.assertEqual(shown, desktopFrames(width, height, -1, 0)[0])
        self.driver.set_window_size(640, 480)
        time.sleep(0.3)
        width2, height2, shown = self.canvasFrame()
        self.assertLess(width2, width)
        self.assertEqual(shown, desktopFrames(width2, height2, -1, 0)[0])

    def test_a_narrow_screen_shows_every_control(self):
        # An iPad's Slide Over or a phone: 320 CSS pixels across. The page starts in full window,
        # and every control, the dialog's and the error box's too, is on the screen, with nothing
        # to scroll sideways.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 320, "height": 568, "deviceScaleFactor": 2, "mobile": False})
        onScreen = """
            return arguments[0].map((id) => {
                const r = document.getElementById(id).getBoundingClientRect();
                return [id, r.left >= 0 && r.right <= innerWidth + 0.5 && r.top >= 0 && r.bottom <= innerHeight + 0.5];
            }).filter(([, shown]) => !shown).map(([id]) => id);"""
        try:
            self.load(PAGE.as_uri())
            self.assertEqual(self.element("fullWindowButton").get_attribute("aria-pressed"), "true")
            self.assertLessEqual(self.js("return document.scrollingElement.scrollWidth"), 320)
            boxes = self.js("""
                return Array.from(document.querySelectorAll('.panel, .toolbutton, .menutitle')).map((e) => {
                    const r = e.getBoundingClientRect();
                    return [e.id, r.left, r.right, e.scrollWidth, e.clientWidth, innerWidth];
                });""")
            for id, left, right, scrollWidth, clientWidth, screenWidth in boxes:
                self.assertEqual(screenWidth, 320)
                self.assertTrue(0 <= left and right <= screenWidth + 0.5, f"{id} lies at {left}-{right}")
            values = {id: scrollWidth <= clientWidth for id, _, _, scrollWidth, clientWidth, _ in boxes}
            self.assertTrue(values["speedValue"] and values["frameRateValue"], "the values shown whole")
            self.assertEqual(self.statusTexts(), ["音源の速さ（音速=1）", "0.2", "表示の速さ（コマ/秒）", "16"])
            self.assertEqual(self.js(onScreen, ["fullWindowButton", "client"]), [])
            self.click("optionsButton")
            self.assertEqual(self.js(onScreen, ["optionsClose", "speedSlider", "ratioLabel", "frameRateEdit",
                                                "frameRateUpDown", "okButton", "cancelButton"]), [])
            self.element("frameRateEdit").send_keys(Keys.CONTROL, "a")
            self.element("frameRateEdit").send_keys("x")
            self.click("okButton")
            self.assertEqual(self.js(onScreen, ["errorBox", "errorOkButton"]), [])
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_installed_app_fills_an_ipad_either_way_up(self):
        # Opened from an iPad's home screen or a Chromebook's shelf: the lesson fills the screen, its
        # scene follows the screen's size, and a finger reaches every control, held either way up.
        # Chromium emulates no display mode here: the page is told that it runs as an app.
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            const matchMediaBefore = window.matchMedia.bind(window);
            window.matchMedia = (query) => matchMediaBefore(/display-mode: standalone/.test(query) ? "all" : query);"""})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        try:
            for width, height in ((1180, 820), (820, 1180)):
                with self.subTest(f"{width} × {height}"):
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                                {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
                    self.load(PAGE.as_uri())
                    self.assertEqual(self.element("fullWindowButton").get_attribute("aria-pressed"), "true")
                    self.assertEqual(self.js("const r = document.getElementById('window').getBoundingClientRect();"
                                             "return [r.left, r.top, r.width, r.height]"), [0, 0, width, height])
                    canvas = self.canvasFrame()
                    self.assertEqual(canvas[2], desktopFrames(canvas[0], canvas[1], -1, 0)[0])
                    for id in ("fullWindowButton", "settingsMenuTitle", "actionMenuTitle", "resetButton",
                               "startPauseButton", "stepButton", "optionsButton"):
                        box = self.element(id).size
                        self.assertGreaterEqual(min(box["width"], box["height"]), 24, id)
                    self.tap("stepButton")
                    self.tap("stepButton")
                    self.assertEqual(self.canvasFrame()[2], desktopFrames(canvas[0], canvas[1], -1, 2)[2])
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", added)
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_full_window_asks_for_the_browsers_fullscreen(self):
        # On a projector: the browser's own fullscreen, without its tabs and address bar; Esc
        # leaves it, and full window with it.
        fullscreen = "return [document.body.classList.contains('full'), document.fullscreenElement !== null]"
        self.click("fullWindowButton")
        self.assertEqual(self.js(fullscreen), [True, True])
        self.assertEqual(self.element("fullWindowButton").get_attribute("aria-pressed"), "true")
        ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        self.waitFor(lambda: self.js(fullscreen) == [False, False], "Esc left neither")
        # Where the frame allows no fullscreen (a learning platform's), full window fills the frame,
        # and Esc still leaves it.
        self.js(NO_FULLSCREEN)
        self.click("fullWindowButton")
        self.assertEqual(self.js(fullscreen), [True, False])
        ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        self.assertEqual(self.js(fullscreen), [False, False])
        self.assertEqual(self.element("fullWindowButton").get_attribute("aria-pressed"), "false")

    def test_a_size_without_a_bitmap_is_tried_again(self):
        # Far more pixels than the core will take: no bitmap, a white scene, and the page lives on.
        self.js("dopplerLesson.resize(20000, 20000)")
        self.assertEqual(self.js("return [dopplerLesson.number(LessonProtocol.Word.FrameWidth), dopplerLesson.number(LessonProtocol.Word.FrameHeight)]"), [0, 0])
        self.js("window.dispatchEvent(new Event('resize'))")
        self.assertShowsDesktopFrame(desktopFrames(ClientWidth, ClientHeight, -1, 0)[0], "frame 0 after the next resize")
        self.click("stepButton")
        self.assertShowsDesktopFrame(desktopFrames(ClientWidth, ClientHeight, -1, 1)[1], "a step after it")

    def test_served_from_a_local_server(self):
        # Without a policy, under the least one that the README names for school servers, and under
        # the build's own with hashes, which allows nothing inline but the page's own: the window
        # at its designed size, and no note.
        self.assertNotIn("unsafe-inline", HashedPolicy)
        for policy in (None, StrictestPolicy, HashedPolicy):
            with self.subTest(policy):
                address, server = serve(policy)
                try:
                    self.load(address)
                    self.assertEqual(self.js("const r = document.getElementById('client').getBoundingClientRect();"
                                             "return [r.width, r.height]"), [ClientWidth, ClientHeight])
                    self.assertShowsDesktopFrame(desktopFrames(ClientWidth, ClientHeight, -1, 0)[0], "frame 0 over http")
                    self.assertEqual(self.js(SHOWN_NOTES), [])
                    self.click("stepButton")
                    self.assertShowsDesktopFrame(desktopFrames(ClientWidth, ClientHeight, -1, 1)[1], "a step over http")
                finally:
                    server.shutdown()
                    server.server_close()

    def test_a_served_page_shares_its_address(self):
        # A file has no address to share; a served page shows its own, as text and as a QR code a
        # phone reads, in a box that Esc and its button close, the focus back on the share button.
        self.assertFalse(self.element("shareButton").is_displayed())
        address, server = serve(HashedPolicy)
        try:
            self.load(address)
            share = self.element("shareButton")
            self.assertEqual(share.accessible_name, DEFINITION["controls"]["shareButton"]["name"])
            for opening, closing in ((lambda: self.click("shareButton"), Keys.ESCAPE),
                                     (lambda: ActionChains(self.driver).key_down(Keys.ALT).send_keys("l").key_up(Keys.ALT).perform(),
                                      "button")):
                opening()
                self.assertTrue(self.element("shareBox").is_displayed())
                self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "shareCloseButton")
                self.assertEqual(self.element("shareAddress").text, address)
                self.assertEqual(self.decodedShareCode(), address)
                self.assertAsDefined(["shareBox", "shareCloseButton", "shareTitleClose"])
                # Tab stays in the box.
                self.driver.switch_to.active_element.send_keys(Keys.TAB)
                self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "shareCloseButton")
                if closing == "button":
                    self.click("shareCloseButton")
                else:
                    self.driver.switch_to.active_element.send_keys(closing)
                self.assertFalse(self.element("shareBox").is_displayed())
                self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "shareButton")
            # On a projector, the code takes most of the screen's height.
            self.driver.set_window_size(1920, 1080)
            self.click("shareButton")
            self.assertGreaterEqual(self.element("shareCode").size["height"], 0.6 * self.js("return innerHeight"))
            self.assertEqual(self.decodedShareCode(), address)
        finally:
            self.driver.set_window_size(800, 600)
            server.shutdown()
            server.server_close()

    def decodedShareCode(self):
        """What zbarimg reads in a screenshot of the share box's code."""
        with tempfile.NamedTemporaryFile(suffix=".png") as shot:
            shot.write(self.element("shareCode").screenshot_as_png)
            shot.flush()
            read = subprocess.run(["zbarimg", "--raw", "-q", shot.name], capture_output=True, text=True)
        return read.stdout.strip()

    def test_a_policy_that_stops_the_lesson_is_named(self):
        # Each refusal ends in the note that names its cause; none advises a policy where the
        # policy is not the cause.
        cases = [
            ("scripts but no WebAssembly", StrictestPolicy.replace(" 'wasm-unsafe-eval'", ""), "wasmRefused"),
            ("nothing inline", "default-src 'self'", "noScript"),
            ("styles but no script", "default-src 'none'; style-src 'unsafe-inline'; img-src data:", "noScript"),
            ("scripts but no style", StrictestPolicy.replace(" style-src 'unsafe-inline';", ""), "stylesRefused"),
        ]
        for name, policy, cause in cases:
            with self.subTest(name):
                address, server = serve(policy)
                try:
                    self.driver.get(address)
                    assertShowsNote(self, self.js, cause)
                    if name != "nothing inline":
                        # Nothing of the lesson to press or to wait for: its bars and scene are out of sight.
                        for id in ("toolBar", "statusBar", "scene", "fullWindowButton"):
                            self.assertFalse(self.element(id).is_displayed(), id)
                finally:
                    server.shutdown()
                    server.server_close()

    def test_the_file_reads_as_a_lesson_before_its_code(self):
        # As a learning platform shows it: the note to a teacher first, then the window's markup
        # up to the scene, every note of why the lesson cannot run among it, and only then the
        # module's bytes.
        lines = PAGE.read_text(encoding="utf-8").splitlines()
        opening = "\n".join(lines[:30])
        for line in filter(None, DEFINITION["texts"]["sourceNote"]):
            self.assertIn(line, opening)
        payload = next(i for i, line in enumerate(lines) if len(line) > 20000)
        for cause in DEFINITION["pageNotes"]:
            self.assertLess(next(i for i, line in enumerate(lines) if 'id="%sNote"' % cause in line), payload, cause)
        self.assertLess(next(i for i, line in enumerate(lines) if "<canvas" in line), payload)

    @unittest.skipUnless(AXE, "axe-core not given")
    def test_axe_finds_nothing(self):
        source = pathlib.Path(AXE).read_text(encoding="utf-8")
        states = [
            ("the window", lambda: None),
            ("an open menu", lambda: self.click("actionMenuTitle")),
            ("the options dialog", lambda: (self.driver.switch_to.active_element.send_keys(Keys.ESCAPE),
                                            self.click("optionsButton"))),
            ("the error box", lambda: (self.element("frameRateEdit").send_keys("x"), self.click("okButton"))),
        ]
        for name, reach in states:
            with self.subTest(name):
                reach()
                self.js(source)
                result = self.driver.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "axe.run(document).then((r) => done(r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))));")
                self.assertEqual(result, [])


class InBrowsersSetOtherwise(unittest.TestCase):
    """The page where the browser itself is set against it or for a reader: no script, no
    WebAssembly, a large minimum font size."""

    def browser(self, arguments=(), prefs=None):
        driver = makeDriver(1, arguments, prefs)
        self.addCleanup(driver.quit)
        return driver

    def test_no_script_says_where_the_lesson_runs(self):
        # As an iPad's file preview shows the file, or a browser with script switched off.
        driver = self.browser(prefs={"profile.managed_default_content_settings.javascript": 2})
        driver.get(PAGE.as_uri())
        note = assertShowsNote(self, driver.execute_script, "noScript")
        self.assertTrue(any("iPad" in line and "Safari" in line for line in note["lines"]))
        for id in ("toolBar", "statusBar", "mainMenu"):
            self.assertFalse(driver.find_element(By.ID, id).is_displayed(), id)

    def test_no_webassembly_in_the_browser_is_named(self):
        # As a managed Chromebook's policy or a browser's strictest security mode leaves it.
        driver = self.browser(arguments=("--js-flags=--jitless",))
        driver.get(PAGE.as_uri())
        self.assertEqual(driver.execute_script("return typeof WebAssembly"), "undefined")
        note = assertShowsNote(self, driver.execute_script, "wasmMissing")
        self.assertFalse(any("Content-Security-Policy" in line for line in note["lines"]), "a policy is not the cause")

    def test_a_large_minimum_font_size_cuts_labels_short(self):
        driver = self.browser(prefs={"webkit": {"webprefs": {"minimum_font_size": 24}}})
        driver.get(PAGE.as_uri())
        deadline = time.monotonic() + 20
        while driver.execute_script("return document.documentElement.dataset.ready") != "true":
            self.assertLess(time.monotonic(), deadline, "the page never showed its first frame")
            time.sleep(0.05)
        self.assertGreaterEqual(driver.execute_script(
            "return parseFloat(getComputedStyle(document.getElementById('speedHeading')).fontSize)"), 24)
        driver.find_element(By.ID, "optionsButton").click()
        # Each text whole in height, and whole in width or cut with an ellipsis within its place.
        seen = driver.execute_script("""
            const dialog = document.getElementById("optionsDialog").getBoundingClientRect();
            return ["speedHeading", "frameRateHeading", "speedValue", "frameRateValue", "frameRateLabel", "speedLabel"]
                .map((id) => {
                    const element = document.getElementById(id);
                    const style = getComputedStyle(element);
                    const box = element.getBoundingClientRect();
                    const inDialog = element.closest("#optionsDialog") !== null;
                    return [id, element.scrollHeight <= element.clientHeight + 1,
                            element.scrollWidth <= element.clientWidth || style.textOverflow === "ellipsis",
                            !inDialog || box.right <= dialog.right];
                });""")
        for id, wholeInHeight, wholeOrCut, withinDialog in seen:
            with self.subTest(id):
                self.assertTrue(wholeInHeight, "cut off at the top or bottom")
                self.assertTrue(wholeOrCut, "cut off without an ellipsis")
                self.assertTrue(withinDialog, "past the dialog's edge")


if __name__ == "__main__":
    unittest.main(verbosity=2)
