#!/usr/bin/env python3
"""The page's main flows in each engine a school's devices use: Chromium (Chromebooks, most
Windows laptops), WebKitGTK (the engine of an iPad's Safari) and Firefox ESR. Frame 0 and steps
equal to the desktop's, run and pause, the options and a rejected text, and the keyboard's routes.

Environment: as test_page.py, and DOPPLER_PUPPETEER (the folder that holds node_modules/puppeteer-core;
Firefox is skipped without it). WebKitGTK needs a display: run under xvfb-run."""
import json
import shutil
import subprocess
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from test_page import (DEFINITION, PAGE, SHOWN_NOTES, SHOWN_UNLIKE_BITMAP, ClientWidth, ClientHeight, HashedPolicy, READ_CANVAS,
                       StrictestPolicy, assertShowsNote, desktopFrames, makeDriver, notAnIntegerMessage,
                       serve)
import base64
import os
import pathlib

FIREFOX = shutil.which("firefox-esr")
WEBKIT_DRIVER = shutil.which("WebKitWebDriver")
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
PUPPETEER = os.environ.get("DOPPLER_PUPPETEER")
BRIDGE = pathlib.Path(__file__).with_name("firefoxbridge.js")

SELENIUM_KEYS = {"Alt": Keys.ALT, "Control": Keys.CONTROL, "Shift": Keys.SHIFT, "Enter": Keys.ENTER, "Escape": Keys.ESCAPE,
                 "ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN, "ArrowLeft": Keys.ARROW_LEFT,
                 "ArrowRight": Keys.ARROW_RIGHT, "Delete": Keys.DELETE, "Tab": Keys.TAB}


class SeleniumEngine:
    """Chromium and WebKitGTK, through their WebDriver servers."""

    def __init__(self, driver):
        self.driver = driver

    def js(self, body, *args):
        return self.driver.execute_script(body, *args)

    def load(self, url):
        self.driver.get(url)

    def click(self, id):
        self.driver.find_element(By.ID, id).click()

    def press(self, *chords):
        for chord in chords:
            self.driver.switch_to.active_element.send_keys(*[SELENIUM_KEYS.get(key, key) for key in chord.split("+")])

    def type(self, text):
        self.driver.switch_to.active_element.send_keys(text)

    def quit(self):
        self.driver.quit()


class FirefoxEngine:
    """Firefox ESR over WebDriver BiDi, through the bridge script."""

    def __init__(self):
        self.bridge = subprocess.Popen(["node", str(BRIDGE), PUPPETEER, FIREFOX], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True, encoding="utf-8")

    def ask(self, op, **request):
        self.bridge.stdin.write(json.dumps(dict(request, op=op)) + "\n")
        self.bridge.stdin.flush()
        line = self.bridge.stdout.readline()
        if not line:
            raise RuntimeError("the Firefox bridge ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(answer["error"])
        return answer["value"]

    def js(self, body, *args):
        return self.ask("js", body=body, args=list(args))

    def load(self, url):
        self.ask("load", url=url)

    def click(self, id):
        self.ask("click", id=id)

    def press(self, *chords):
        self.ask("press", keys=list(chords))

    def type(self, text):
        self.ask("type", text=text)

    def jsAsync(self, body, *args):
        return self.ask("jsAsync", body=body, args=list(args))

    def setScale(self, scale):
        self.ask("scale", scale=scale)

    def screenshot(self):
        return self.ask("screenshot")

    def quit(self):
        try:
            self.ask("quit")
        except RuntimeError:
            pass
        self.bridge.wait(timeout=30)
        self.bridge.stdin.close()
        self.bridge.stdout.close()


def webkitDriver():
    options = webdriver.WebKitGTKOptions()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    return webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)


class Flows:
    """The flows, for one engine; each test class below names its engine."""
    engine = None

    @classmethod
    def tearDownClass(cls):
        cls.engine.quit()

    def setUp(self):
        self.load(PAGE.as_uri())

    def load(self, address):
        self.engine.load(address)
        deadline = time.monotonic() + 20
        while self.engine.js("return document.documentElement.dataset.ready") != "true":
            self.assertLess(time.monotonic(), deadline, "the page never showed its first frame")
            time.sleep(0.05)

    def js(self, body, *args):
        return self.engine.js(body, *args)

    def text(self, id):
        return self.js("return document.getElementById(arguments[0]).textContent", id)

    def shown(self, id):
        return self.js("return document.getElementById(arguments[0]).getClientRects().length > 0", id)

    def focus(self, id):
        self.js("document.getElementById(arguments[0]).focus()", id)

    def statusValues(self):
        return [self.text("speedValue"), self.text("frameRateValue")]

    def assertShowsDesktopFrame(self, expected, what):
        width, height, data = self.js(READ_CANVAS)
        self.assertEqual((width, height), (ClientWidth, ClientHeight), what)
        shown = base64.b64decode(data)
        if shown != expected:
            differing = sum(1 for i in range(0, len(shown), 4) if shown[i:i + 4] != expected[i:i + 4])
            self.fail(f"{what}: {differing} pixels differ from the desktop's")

    def test_frames_match_the_desktop(self):
        frames = desktopFrames(ClientWidth, ClientHeight, -1, 8)
        self.assertShowsDesktopFrame(frames[0], "frame 0")
        for step in range(1, 9):
            self.engine.click("stepButton")
            if step in (1, 2, 3, 8):
                self.assertShowsDesktopFrame(frames[step], f"after step {step}")

    def shownPicture(self):
        """A digest of the scene as the canvas shows it."""
        return self.js("""
            const scene = document.getElementById("scene");
            const data = scene.getContext("2d").getImageData(0, 0, scene.width, scene.height).data;
            let digest = 0;
            for (let i = 0; i < data.length; i += 4)
                digest = (digest * 31 + data[i] + 7 * data[i + 1] + 13 * data[i + 2] + i) | 0;
            return digest;""")

    def test_run_and_pause(self):
        still = self.shownPicture()
        self.engine.click("startPauseButton")
        self.assertTrue(self.js("return document.getElementById('stepButton').disabled"))
        deadline = time.monotonic() + 10
        while self.shownPicture() == still:
            self.assertLess(time.monotonic(), deadline, "the scene never moved while running")
            time.sleep(0.1)
        self.engine.click("startPauseButton")
        self.assertTrue(self.js("return document.getElementById('stepButton').disabled === false"))
        paused = self.shownPicture()
        time.sleep(0.4)
        self.assertEqual(self.shownPicture(), paused, "the scene moved after the pause")

    def test_options_then_a_rejected_text(self):
        self.engine.click("optionsButton")
        self.assertTrue(self.shown("optionsDialog"))
        self.focus("speedSlider")
        self.engine.press(*["ArrowRight"] * 10)
        self.assertEqual(self.text("ratioLabel"), "1.5")
        self.focus("frameRateEdit")
        self.engine.press("Control+a", "Delete")
        self.engine.type("8")
        self.engine.press("Enter")
        self.assertFalse(self.shown("optionsDialog"))
        self.assertEqual(self.statusValues(), ["1.5", "8"])
        self.assertEqual(self.js("return dopplerLesson.number(LessonProtocol.Word.IntervalMs)"), 125)

        self.engine.click("optionsButton")
        self.focus("frameRateEdit")
        self.engine.press("Control+a", "Delete")
        self.engine.type("abc")
        self.engine.press("Enter")
        self.assertTrue(self.shown("errorBox"))
        self.assertEqual(self.text("errorText"), notAnIntegerMessage("abc"))
        self.assertTrue(self.js("return document.getElementById('stepButton').disabled"))
        # The box has the focus: Enter closes it, and the values stay as they were.
        self.engine.press("Enter")
        self.assertFalse(self.shown("errorBox"))
        self.assertEqual(self.statusValues(), ["1.5", "8"])
        self.assertTrue(self.js("return document.getElementById('stepButton').disabled === false"))

    def test_keyboard_routes(self):
        # The menus by their access keys, then Enter and the arrows.
        self.engine.press("Alt+a")
        self.assertTrue(self.shown("actionMenu"))
        self.assertEqual(self.js("return document.activeElement.id"), "startAction")
        self.engine.press("Enter")
        self.assertFalse(self.shown("actionMenu"))
        self.assertTrue(self.js("return (dopplerLesson.number(LessonProtocol.Word.Running) !== 0)"))
        # The focus back on the menu's title, then the menu again on its first item, each settled
        # before the next key.
        self.assertEqual(self.js("return document.activeElement.id"), "actionMenuTitle")
        self.engine.press("Alt+a")
        self.assertEqual(self.js("return document.activeElement.id"), "startAction")
        self.engine.press("ArrowDown")
        self.assertEqual(self.js("return document.activeElement.id"), "pauseAction")
        self.engine.press("Enter")
        self.assertFalse(self.js("return (dopplerLesson.number(LessonProtocol.Word.Running) !== 0)"))
        # The dialog: arrows step the frame rate in its edit, Esc cancels.
        self.engine.press("Alt+o")
        self.assertTrue(self.shown("settingsMenu"))
        self.engine.press("Escape")
        self.assertFalse(self.shown("settingsMenu"))
        self.engine.click("optionsButton")
        self.focus("frameRateEdit")
        self.engine.press("ArrowUp", "ArrowUp", "ArrowDown")
        self.assertEqual(self.js("return document.getElementById('frameRateEdit').value"), "17")
        self.engine.press("Escape")
        self.assertFalse(self.shown("optionsDialog"))
        self.assertEqual(self.statusValues(), ["0.2", "16"])


    def test_tab_goes_round_each_box(self):
        # Tab and Shift+Tab go round the dialog's controls in the defined order and never leave it;
        # in the error box, the one button keeps the focus.
        active = "return document.activeElement.id"
        order = DEFINITION["dialogTabOrder"]
        self.engine.click("optionsButton")
        self.focus(order[0])
        for expected in order[1:] + order[:2]:
            self.engine.press("Tab")
            self.assertEqual(self.js(active), expected)
        # From the second control back past the first, round to it again.
        for expected in [order[0], *reversed(order)]:
            self.engine.press("Shift+Tab")
            self.assertEqual(self.js(active), expected)
        self.focus("frameRateEdit")
        self.engine.press("Control+a", "Delete")
        self.engine.type("x")
        self.engine.press("Enter")
        self.assertTrue(self.shown("errorBox"))
        for chord in ("Tab", "Shift+Tab", "Tab"):
            self.engine.press(chord)
            self.assertEqual(self.js(active), "errorOkButton")

    def test_served_under_content_policies(self):
        # The build's strictest policy runs the lesson at its designed size; a policy that refuses
        # WebAssembly (WebKit refuses only the instance) or the page's style is named in the window.
        for policy, cause in ((HashedPolicy, None),
                              (StrictestPolicy.replace(" 'wasm-unsafe-eval'", ""), "wasmRefused"),
                              (StrictestPolicy.replace(" style-src 'unsafe-inline';", ""), "stylesRefused")):
            with self.subTest(cause or "hashes"):
                address, server = serve(policy)
                try:
                    if cause is None:
                        self.load(address)
                        self.assertEqual(self.js(SHOWN_NOTES), [])
                        self.assertShowsDesktopFrame(desktopFrames(ClientWidth, ClientHeight, -1, 0)[0], "frame 0")
                    else:
                        self.engine.load(address)
                        assertShowsNote(self, self.js, cause)
                finally:
                    server.shutdown()
                    server.server_close()


class InChromium(Flows, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.engine = SeleniumEngine(makeDriver(1))


@unittest.skipUnless(WEBKIT_DRIVER, "webkit2gtk-driver is not installed")
class InWebKit(Flows, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.engine = SeleniumEngine(webkitDriver())


@unittest.skipUnless(FIREFOX and PUPPETEER, "firefox-esr or puppeteer-core is not there")
class InFirefox(Flows, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.engine = FirefoxEngine()

    def test_each_bitmap_pixel_is_one_device_pixel(self):
        # Firefox draws at the scale it is given (a Windows laptop at 125 %), where a bitmap a pixel
        # wider than its box would be resampled.
        try:
            for scale in (1.25, 1.75):
                with self.subTest(scale=scale):
                    self.engine.setScale(scale)
                    self.setUp()
                    for _ in range(6):
                        self.engine.click("stepButton")
                    differing, compared, width, _ = self.engine.jsAsync(SHOWN_UNLIKE_BITMAP, self.engine.screenshot())
                    self.assertGreater(compared, 100 * width)
                    self.assertEqual(differing, 0, f"{differing} of {compared} pixels not shown as the bitmap has them")
        finally:
            self.engine.setScale(1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
