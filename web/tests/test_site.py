#!/usr/bin/env python3
"""The lesson's site (the folder script/web builds beside the page) served by Debian's nginx with
the project's own configuration: the folder's files and headers, installing in Chromium, the
worker's offline copy in Chromium, WebKitGTK and Firefox ESR, a new version reaching a pupil whose
browser keeps the old one, and the page under the older, smaller policy that allows no worker.

Environment: as test_engines.py. Needs nginx (nginx-light) and a display for WebKitGTK (xvfb-run)."""
import base64
import json
import pathlib
import re
import socket
import subprocess
import sys
import threading
import time
import unittest
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

import nginxsite
from nginxsite import ServedPolicy
from test_page import PAGE, ClientWidth, ClientHeight, HashedPolicy, READ_CANVAS, StrictestPolicy, desktopFrames
from test_engines import FIREFOX, PUPPETEER, WEBKIT_DRIVER, FirefoxEngine, SeleniumEngine, webkitDriver

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = PAGE.parent / "site"
MAKESITE = ROOT / "web" / "tools" / "makesite.py"
# The server's own files (configuration, logs, pid, temporary files) in the build tree.
STATE = PAGE.parent / "site-server"
LargestSite = 400 * 1024


class Nginx(nginxsite.Nginx):
    """The built site served."""

    def __init__(self, policy=None):
        super().__init__(SITE, STATE, policy)

    def rebuild(self, change):
        """A new version on the server, as a rebuild gives: the page changed by change(text), and
        the site made again from it, with its worker's new cache name."""
        page = self.folder / "changed.html"
        page.write_text(change(PAGE.read_text(encoding="utf-8")), encoding="utf-8")
        subprocess.run([sys.executable, str(MAKESITE), "site", "--page", str(page), "--icons", str(PAGE.parent / "site-icons"),
                        "--worker", str(ROOT / "web" / "site" / "sw.js"), "--output", str(self.site)], check=True)


CACHE_NAME = "doppler-effect / %s"


def workerVersion(site):
    return re.search(r'const CACHE = CACHE_PREFIX \+ "([0-9a-f]+)"', (site / "sw.js").read_text(encoding="utf-8")).group(1)


class TheFolder(unittest.TestCase):
    def test_folder_holds_the_page_and_stays_small(self):
        self.assertEqual((SITE / "index.html").read_bytes(), PAGE.read_bytes())
        self.assertEqual(sorted(path.name for path in SITE.iterdir()),
                         ["apple-touch-icon.png", "icon-192.png", "icon-512-maskable.png", "icon-512.png", "index.html",
                          "manifest.webmanifest", "sw.js"])
        self.assertLessEqual(sum(path.stat().st_size for path in SITE.iterdir()), LargestSite)

    def test_readme_names_the_policy_served(self):
        # What the README asks of school servers is what the tested configuration sends.
        readme = (ROOT / "README.md").read_text(encoding="utf-8")
        self.assertIn("\n" + ServedPolicy + "\n", readme)
        self.assertIn("\n" + StrictestPolicy + "\n", readme)

    def test_served_with_the_policy_and_types(self):
        server = Nginx().start()
        try:
            types = {"": "text/html", "index.html": "text/html", "sw.js": "application/javascript",
                     "manifest.webmanifest": "application/manifest+json", "icon-192.png": "image/png",
                     "icon-512.png": "image/png", "icon-512-maskable.png": "image/png", "apple-touch-icon.png": "image/png"}
            for name, kind in types.items():
                with self.subTest(name), urllib.request.urlopen(server.address + name) as response:
                    self.assertEqual(response.headers.get_content_type(), kind)
                    self.assertEqual(response.headers["Content-Security-Policy"], ServedPolicy)
                    body = response.read()
                    if name:
                        self.assertEqual(body, (SITE / name).read_bytes())
        finally:
            server.close()


# The icon as the browser decodes it: its size, whether every pixel is opaque, and the farthest
# pixel from the centre (as a fraction of the side) that is not the colour of the corner.
ICON_SHAPE = """
const done = arguments[arguments.length - 1];
const picture = new Image();
picture.onload = () => {
    const canvas = document.createElement("canvas");
    canvas.width = picture.width;
    canvas.height = picture.height;
    const context = canvas.getContext("2d");
    context.drawImage(picture, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let opaque = true, farthest = 0;
    const side = canvas.width;
    for (let y = 0; y < canvas.height; y++)
        for (let x = 0; x < side; x++) {
            const i = 4 * (y * side + x);
            opaque = opaque && data[i + 3] === 255;
            if (data[i] !== data[0] || data[i + 1] !== data[1] || data[i + 2] !== data[2] || data[i + 3] !== data[3])
                farthest = Math.max(farthest, Math.hypot(x + 0.5 - side / 2, y + 0.5 - side / 2) / side);
        }
    done([picture.width, picture.height, opaque, farthest]);
};
picture.onerror = () => done(null);
picture.src = arguments[0];
"""

# Answers once the page's worker is active and none other waits or installs: the names of the
# caches the site's origin has then.
WORKER_SETTLED = """
const done = arguments[arguments.length - 1];
(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (registration.installing || registration.waiting || registration.active.state !== "activated")
        await new Promise((resolve) => setTimeout(resolve, 50));
    done(await caches.keys());
})().catch((error) => done(String(error)));
"""


class Served:
    """The served site in one engine; each class below names it."""
    engine = None

    def setUp(self):
        self.server = Nginx().start()
        self.addCleanup(self.server.close)

    def js(self, body, *args):
        return self.engine.js(body, *args)

    def jsAsync(self, body, *args):
        return self.engine.jsAsync(body, *args)

    def load(self, address):
        self.engine.load(address)
        deadline = time.monotonic() + 30
        while self.js("return document.documentElement.dataset.ready") != "true":
            self.assertLess(time.monotonic(), deadline, "the page never showed its first frame")
            time.sleep(0.05)

    def assertShowsTheLesson(self, what, step=0):
        width, height, data = self.js(READ_CANVAS)
        self.assertEqual((width, height), (ClientWidth, ClientHeight), what)
        self.assertTrue(base64.b64decode(data) == desktopFrames(ClientWidth, ClientHeight, -1, step)[step],
                        f"{what}: the canvas shows another frame {step} than the desktop's")
        # The page's notes of why it cannot run (one, or one for each cause), none shown.
        self.assertFalse(self.js("return Array.from(document.querySelectorAll('#unavailableNote, .pagenote'))"
                                 ".some((note) => note.getClientRects().length > 0)"),
                         f"{what}: the page says it cannot run")

    def visitUntilControlled(self):
        """The first visit, and the reload after which the worker answers the page's requests."""
        self.load(self.server.address)
        caches = self.jsAsync(WORKER_SETTLED)
        self.assertIsInstance(caches, list, caches)
        self.load(self.server.address)
        self.assertTrue(self.js("return navigator.serviceWorker.controller !== null"), "no worker controls the page")
        return caches

    def test_runs_offline_after_a_visit(self):
        self.visitUntilControlled()
        self.server.stop()
        for name in ("", "index.html"):
            with self.subTest(address="./" + name):
                self.load(self.server.address + name)
                self.assertTrue(self.js("return navigator.serviceWorker.controller !== null"), "not from the worker")
                self.assertShowsTheLesson("offline")
                self.engine.click("stepButton")
                self.assertShowsTheLesson("a step offline", step=1)

    def test_runs_offline_under_the_policy_with_hashes(self):
        # The build's strictest policy allows the worker, the manifest and the icons too.
        self.server.close()
        self.server = Nginx(HashedPolicy).start()
        self.addCleanup(self.server.close)
        self.test_runs_offline_after_a_visit()

    def consoleMessages(self):
        """The browser's console messages since the last call, where the engine tells them."""
        return None

    def test_a_worker_that_may_not_fetch_is_dropped(self):
        # Allowed to start but not to fetch, the worker cannot keep the site's files: its install
        # fails, no worker stays, and the page runs as it does without one.
        server = Nginx(ServedPolicy.replace(" connect-src 'self';", "")).start()
        self.addCleanup(server.close)
        self.load(server.address)
        self.assertEqual(self.jsAsync("""
            const done = arguments[arguments.length - 1];
            (async () => {
                // Registered: the page then names its manifest.
                while (!document.querySelector("link[rel=manifest]"))
                    await new Promise((resolve) => setTimeout(resolve, 50));
                const registered = await navigator.serviceWorker.getRegistration();
                const worker = registered && (registered.installing || registered.waiting || registered.active);
                if (worker && worker.state !== "redundant" && worker.state !== "activated")
                    await new Promise((resolve) => worker.addEventListener("statechange", () => {
                        if (worker.state === "redundant" || worker.state === "activated")
                            resolve();
                    }));
                done((await navigator.serviceWorker.getRegistrations()).length);
            })().catch((error) => done(String(error)));"""), 0)
        self.load(server.address)
        self.assertFalse(self.js("return navigator.serviceWorker.controller !== null"))
        self.assertShowsTheLesson("with a worker that may not fetch")

    def test_under_the_smaller_policy_the_page_just_runs(self):
        server = Nginx(StrictestPolicy).start()
        self.addCleanup(server.close)
        self.consoleMessages()
        self.load(server.address)
        # Once the page has tried its worker: none is there and nothing is offered for installing.
        self.assertEqual(self.jsAsync(
            "const done = arguments[arguments.length - 1];"
            "const settled = () => setTimeout(() => navigator.serviceWorker.getRegistrations().then((r) => done(r.length)), 500);"
            "if (document.readyState === 'complete') settled(); else window.addEventListener('load', settled);"), 0)
        self.assertFalse(self.js("return document.querySelector('link[rel=manifest]') !== null"))
        # No message but the browser's own note that the policy refused the worker.
        messages = self.consoleMessages()
        if messages is not None:
            self.assertEqual(messages, [])
        self.assertShowsTheLesson("under the smaller policy")


class SeleniumSite(SeleniumEngine):
    def jsAsync(self, body, *args):
        return self.driver.execute_async_script(body, *args)


def chromiumDriver():
    """Chromium as test_page.py drives it, and keeping the page's console messages."""
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=800,600",
                     "--force-device-scale-factor=1", "--lang=ja"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class InChromium(Served, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.engine = SeleniumSite(chromiumDriver())
        cls.engine.driver.set_script_timeout(30)

    @classmethod
    def tearDownClass(cls):
        cls.engine.quit()

    def consoleMessages(self):
        # Not the browser's own: its report of what the policy refused (a security message), and its
        # asking the server's root for an icon before the page names one.
        return [entry["message"] for entry in self.engine.driver.get_log("browser")
                if not (entry["source"] == "security" and "sw.js" in entry["message"])
                and not re.match(r"http://127\.0\.0\.1:\d+/favicon\.ico ", entry["message"])]

    def cdp(self, command, **arguments):
        return self.engine.driver.execute_cdp_cmd(command, arguments)

    def test_offered_when_served_and_nothing_from_a_file(self):
        # Every registration the page asks for is noted, whether or not the browser allows one.
        noted = self.cdp("Page.addScriptToEvaluateOnNewDocument", source="""
            window.registrationsAsked = [];
            if (window.ServiceWorkerContainer) {
                const register = ServiceWorkerContainer.prototype.register;
                ServiceWorkerContainer.prototype.register = function (...args) {
                    registrationsAsked.push(String(args[0]));
                    return register.apply(this, args);
                };
            }""")
        try:
            for address, asked, links in ((PAGE.as_uri(), [], []),
                                          (self.server.address, ["sw.js"], ["manifest", "apple-touch-icon", "icon"])):
                with self.subTest(address):
                    self.consoleMessages()
                    self.load(address)
                    self.jsAsync("const done = arguments[0];"
                                 "const later = () => setTimeout(done, 500);"
                                 "if (document.readyState === 'complete') later(); else addEventListener('load', later);")
                    self.assertEqual(self.js("return registrationsAsked"), asked)
                    self.assertEqual(self.js("return Array.from(document.querySelectorAll('link[rel=manifest], "
                                             "link[rel=apple-touch-icon], link[rel=icon]'), (link) => link.rel)"), links)
                    self.assertEqual(self.consoleMessages(), [])
        finally:
            self.cdp("Page.removeScriptToEvaluateOnNewDocument", identifier=noted["identifier"])

    def test_installable_with_its_manifest_and_icons(self):
        self.load(self.server.address)
        self.jsAsync(WORKER_SETTLED)
        self.assertEqual(self.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = self.cdp("Page.getAppManifest")
        self.assertEqual(manifest["url"], self.server.address + "manifest.webmanifest")
        self.assertEqual(manifest["errors"], [])
        fields = json.loads(manifest["data"])
        self.assertEqual({key: fields[key] for key in ("name", "short_name", "lang", "start_url", "scope", "display")},
                         {"name": "ドップラー効果", "short_name": "ドップラー効果", "lang": "ja", "start_url": "./",
                          "scope": "./", "display": "standalone"})
        self.assertRegex(fields["background_color"], "^#[0-9a-f]{6}$")
        self.assertRegex(fields["theme_color"], "^#[0-9a-f]{6}$")
        icons = [(icon["src"], icon["sizes"], icon["purpose"]) for icon in fields["icons"]]
        self.assertEqual(sorted((sizes, purpose) for _, sizes, purpose in icons),
                         [("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")])
        touch = self.js("return document.querySelector('link[rel=apple-touch-icon]').href")
        # Where a launcher masks or rounds the icon, no transparency and nothing outside its safe circle.
        cases = [(src, int(sizes.split("x")[0]), purpose == "maskable") for src, sizes, purpose in icons] + [(touch, 180, True)]
        for src, side, opaque in cases:
            with self.subTest(src):
                width, height, isOpaque, farthest = self.jsAsync(ICON_SHAPE, src)
                self.assertEqual((width, height), (side, side))
                if opaque:
                    self.assertTrue(isOpaque, "transparent pixels")
                if src.endswith("maskable.png"):
                    self.assertLessEqual(farthest, 0.4)
                else:
                    self.assertGreater(farthest, 0.4, "the drawing fills the icon")

    def test_a_network_that_never_answers_is_no_network(self):
        self.visitUntilControlled()
        self.server.stop()
        # On the server's port, something that takes each connection and never answers.
        silent = socket.socket()
        silent.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        silent.bind(("127.0.0.1", self.server.port))
        silent.listen(16)
        held = []

        def hold():
            try:
                while True:
                    held.append(silent.accept()[0])
            except OSError:  # closed at the end of the test
                pass
        threading.Thread(target=hold, daemon=True).start()
        self.engine.driver.set_page_load_timeout(30)
        try:
            self.load(self.server.address)
            self.assertShowsTheLesson("from a network that never answers")
        finally:
            self.engine.driver.set_page_load_timeout(300)
            silent.shutdown(socket.SHUT_RDWR)  # wakes the accept waiting in hold()
            silent.close()
            for connection in held:
                connection.close()

    def test_a_new_version_reaches_the_page_and_stays_offline(self):
        first = self.visitUntilControlled()
        self.assertEqual(first, [CACHE_NAME % workerVersion(self.server.site)])
        self.server.rebuild(lambda text: text.replace("<title>", "<title>新版 ", 1))
        self.load(self.server.address)
        self.assertTrue(self.js("return document.title").startswith("新版 "), "the old version at the first visit online")
        # The new worker takes over in the background; then only its cache is left.
        expected = [CACHE_NAME % workerVersion(self.server.site)]
        deadline = time.monotonic() + 30
        while (caches := self.jsAsync(WORKER_SETTLED)) != expected:
            self.assertLess(time.monotonic(), deadline, f"the site's caches stay {caches}, not {expected}")
            time.sleep(0.2)
        self.server.stop()
        self.load(self.server.address)
        self.assertTrue(self.js("return document.title").startswith("新版 "), "the old version offline")
        self.assertShowsTheLesson("the new version offline")

@unittest.skipUnless(WEBKIT_DRIVER, "webkit2gtk-driver is not installed")
class InWebKit(Served, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.engine = SeleniumSite(webkitDriver())
        cls.engine.driver.set_script_timeout(30)

    @classmethod
    def tearDownClass(cls):
        cls.engine.quit()


@unittest.skipUnless(FIREFOX and PUPPETEER, "firefox-esr or puppeteer-core is not there")
class InFirefox(Served, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.engine = FirefoxEngine()

    @classmethod
    def tearDownClass(cls):
        cls.engine.quit()


if __name__ == "__main__":
    unittest.main(verbosity=2)
