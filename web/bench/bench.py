#!/usr/bin/env python3
"""The page's cost in headless Chromium against a floor page that only puts a blank frame of the
same size on a canvas at the same rate, each held to its budget: CPU time of all the browser's
processes while animating at 16 frames a second, and the time from navigation to the first frame
on the canvas. Exits non-zero when a figure misses its budget.

The floor and the page take turns, in the same browser, so that whatever else the machine does in
a moment falls on both alike: loads go page, floor, floor, page, page, floor…, each from a blank
page (so that no load pays for leaving the other page), and the animation is measured in short
windows, a floor window beside each page window. Each figure is the median of the turns' ratios.

Then the page in full window at projector sizes, 1920 × 1080 and 3840 × 2160, against two floors of
that size: a whole white frame put on the canvas each tick, and one pixel changed each tick.

Then the load from the worker's cache: the site folder built beside the page and the floor page in
a folder of its own with the same worker, both served by nginx, each visited until its worker
controls it; then the server is stopped, so that every load comes from the worker's cache.

Usage: bench.py PAGE [--seconds 20] [--windows 10] [--loads 25] [--scale 1] [--projector-only] [--offline-only]"""
import argparse
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

CpuBudget = 1.3
LoadBudget = 1.5

# Nothing but a canvas and the timer: the least any page showing frames of that size must spend.
# SIZE is the canvas's size in CSS pixels; each tick puts a whole white frame on it when WHOLE, else
# changes one pixel, which is what the browser itself spends to composite and show a changed canvas.
FLOOR = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>floor</title>
<style>body { margin: 0; overflow: hidden; } canvas { display: block; }
button { position: absolute; left: 0; top: 0; }</style></head>
<body><canvas id="scene"></canvas><button id="startPauseButton">start</button>
<script>
const ratio = window.devicePixelRatio || 1;
const [width, height] = SIZE;
const canvas = document.getElementById("scene");
canvas.style.width = width + "px";
canvas.style.height = height + "px";
canvas.width = Math.round(width * ratio);
canvas.height = Math.round(height * ratio);
const context = canvas.getContext("2d", { alpha: false });
const whole = WHOLE;
const frame = context.createImageData(whole ? canvas.width : 1, whole ? canvas.height : 1);
frame.data.fill(255);
let shade = 0;
const show = () => {
    if (!whole) {
        shade ^= 1;
        frame.data[0] = 255 - shade;
    }
    context.putImageData(frame, 0, 0);
};
if (whole) {
    show();
} else {
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, canvas.width, canvas.height);
}
performance.mark("first-frame");
document.documentElement.dataset.ready = "true";
let next = 0;
const tick = () => { show(); next += 62; setTimeout(tick, Math.max(0, next - performance.now())); };
document.getElementById("startPauseButton").addEventListener("click", () => {
    next = performance.now() + 62;
    setTimeout(tick, 62);
});
</script></body></html>
"""


ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "web" / "tests"))
import nginxsite  # noqa: E402  the site's server, as its tests run it

# The floor page's own registration of the worker, as the page's install script registers it.
REGISTER = """<script>addEventListener("load", () => navigator.serviceWorker.register("sw.js", { scope: "./" }));</script>"""

# Answers once the page's worker is active and controls the page, or false after 30 s.
WAIT_UNTIL_CONTROLLED = """
const done = arguments[arguments.length - 1];
const deadline = performance.now() + 30000;
(async function check() {
    const registration = await navigator.serviceWorker.getRegistration();
    if (navigator.serviceWorker.controller && registration && registration.active && registration.active.state === "activated"
        && !registration.installing && !registration.waiting)
        done(true);
    else if (performance.now() > deadline)
        done(false);
    else
        setTimeout(check, 100);
})();
"""


def floorPage(folder, name, size, whole):
    """The floor page written into the folder, as an address."""
    path = pathlib.Path(folder) / name
    path.write_text(FLOOR.replace("SIZE", size).replace("WHOLE", "true" if whole else "false"), encoding="utf-8")
    return path.as_uri()


ProjectorSizes = ((1920, 1080), (3840, 2160))
# The page at a projector's size: no dearer than putting the whole frame each tick, and not much
# dearer than the browser's own cost of showing a changed canvas.
ProjectorWholeFrameBudget = 1.0
ProjectorCompositingBudget = 1.5

# Answers once the page says it is ready (true), or after 30 s (false).
WAIT_UNTIL_READY = """
const done = arguments[arguments.length - 1];
const root = document.documentElement;
if (root.dataset.ready === "true") {
    done(true);
} else {
    const watch = new MutationObserver(() => {
        if (root.dataset.ready === "true") {
            watch.disconnect();
            done(true);
        }
    });
    watch.observe(root, { attributes: true, attributeFilter: ["data-ready"] });
    setTimeout(() => done(false), 30000);
}
"""

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# After the start, before a window opens: the first ticks compile and warm what they run.
SettleSeconds = 1


def descendants(root):
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry.name))
    found, stack = [], [root]
    while stack:
        pid = stack.pop()
        for child in children.get(pid, []):
            found.append(child)
            stack.append(child)
    return found


def cpuTimes(pids):
    """CPU seconds of each process that is still there."""
    times = {}
    for pid in pids:
        try:
            fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        times[pid] = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime
    return times


class Browser:
    def __init__(self, scale, width=800, height=600):
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", f"--window-size={width},{height}",
                         f"--force-device-scale-factor={scale}"):
            options.add_argument(argument)
        self.service = Service("/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=self.service, options=options)
        self.driver.set_script_timeout(40)

    def quit(self):
        self.driver.quit()

    def open(self, url):
        """Loads the page from a blank one, so that no load pays for leaving the page before it, and
        waits for it to be ready without asking again and again, which would cost the page time."""
        self.driver.get("about:blank")
        self.driver.get(url)
        if not self.driver.execute_async_script(WAIT_UNTIL_READY):
            raise SystemExit(f"bench: {url} never became ready")

    def loadTime(self, url):
        """Milliseconds from navigation to the first frame on the canvas."""
        self.open(url)
        return self.driver.execute_script("return performance.getEntriesByName('first-frame')[0].startTime")

    def cpuWhileAnimating(self, url, seconds, fullWindow=False):
        """Share of one core the browser's processes used over the window, the animation running."""
        self.open(url)
        if fullWindow:
            self.driver.find_element(By.ID, "fullWindowButton").click()
        self.driver.find_element(By.ID, "startPauseButton").click()
        time.sleep(SettleSeconds)
        pids = descendants(self.service.process.pid)
        before = cpuTimes(pids)
        start = time.monotonic()
        time.sleep(seconds)
        after = cpuTimes(pids)
        elapsed = time.monotonic() - start
        return sum(after[pid] - before[pid] for pid in after if pid in before) / elapsed


def turns(count, measure, *urls):
    """Measures the page and its floors in turns, each turn in the reverse order of the last, so that
    none always follows another."""
    results = {url: [] for url in urls}
    for turn in range(count):
        for url in urls if turn % 2 == 0 else reversed(urls):
            results[url].append(measure(url))
    return results


def projectorRows(page, folder, seconds, windows):
    """The page in full window at each projector size against its two floors; true when within budget."""
    wholeFloor = floorPage(folder, "whole.html", "[innerWidth, innerHeight]", True)
    compositingFloor = floorPage(folder, "onepixel.html", "[innerWidth, innerHeight]", False)
    passed = True
    for width, height in ProjectorSizes:
        browser = Browser(1, width, height)
        try:
            window = seconds / windows
            measure = lambda url: browser.cpuWhileAnimating(url, window, fullWindow=url == page)
            measure(page)  # the first run warms what later runs find running
            cpu = turns(windows, measure, page, wholeFloor, compositingFloor)
        finally:
            browser.quit()
        percent = {url: [c * 100 for c in values] for url, values in cpu.items()}
        title = f"CPU at {width} × {height} in full window, 16 frames/s ({windows} × {window:g} s each)"
        passed &= figure(title + ", against a whole frame each tick", "%", percent[wholeFloor], percent[page],
                         ProjectorWholeFrameBudget)
        passed &= figure(title + ", against one pixel changed each tick", "%", percent[compositingFloor], percent[page],
                         ProjectorCompositingBudget)
    return passed


def offlineRows(page, folder, loads, scale):
    """The page from its site folder and the floor from its own, each from its worker's cache with
    the server stopped; true when within budget."""
    root = pathlib.Path(folder) / "served"
    shutil.copytree(page.parent / "site", root / "site")
    (root / "floor").mkdir()
    floorFile = pathlib.Path(floorPage(folder, "offlinefloor.html", "[490, 338]", True)[len("file://"):])
    floorFile.write_text(floorFile.read_text(encoding="utf-8").replace("</body>", REGISTER + "</body>"), encoding="utf-8")
    (root / "floor" / "index.html").write_bytes(floorFile.read_bytes())
    # The same worker as the site's, keeping the floor's one page.
    worker = (ROOT / "web" / "site" / "sw.js").read_text(encoding="utf-8")
    (root / "floor" / "sw.js").write_text(worker.replace("{{version}}", "floor").replace("{{files}}", '["index.html"]'),
                                          encoding="utf-8")
    server = nginxsite.Nginx(root, page.parent / "bench-server").start()
    browser = Browser(scale)
    try:
        site, floor = server.address + "site/", server.address + "floor/"
        for url in (site, floor):
            browser.open(url)
            if not browser.driver.execute_async_script(WAIT_UNTIL_CONTROLLED):
                browser.open(url)
                if not browser.driver.execute_async_script(WAIT_UNTIL_CONTROLLED):
                    raise SystemExit(f"bench: no worker controls {url}")
        server.stop()
        browser.loadTime(site)
        browser.loadTime(floor)
        times = turns(loads, lambda url: browser.loadTime(url), site, floor)
    finally:
        browser.quit()
        server.close()
    return figure(f"Navigation to first frame from the worker's cache, server stopped ({loads} loads each)", "ms",
                  times[floor], times[site], LoadBudget)


def figure(name, unit, floors, pages, budget):
    """Prints the medians, the median ratio of the turns and its spread; true when within budget."""
    ratios = sorted(page / floor for floor, page in zip(floors, pages))
    ratio = statistics.median(ratios)
    passed = ratio <= budget
    print(f"{name}:")
    print(f"  floor {statistics.median(floors):.1f} {unit}  page {statistics.median(pages):.1f} {unit}  "
          f"ratio {ratio:.2f} ({ratios[0]:.2f}–{ratios[-1]:.2f} over {len(ratios)} turns)  "
          f"budget {budget:.2f}  {'ok' if passed else 'MISSED'}")
    return passed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("--seconds", type=float, default=20, help="animation measured for each page, in all")
    parser.add_argument("--windows", type=int, default=10, help="turns the animation's seconds are split into: ten, as the median of five moved with one busy moment")
    parser.add_argument("--loads", type=int, default=25, help="loads of each page")
    parser.add_argument("--scale", type=float, default=1)
    parser.add_argument("--projector-only", action="store_true", help="only the rows at projector sizes")
    parser.add_argument("--offline-only", action="store_true", help="only the load from the worker's cache")
    args = parser.parse_args()
    loadBefore = os.getloadavg()[0]
    with tempfile.TemporaryDirectory() as folder:
        floor = floorPage(folder, "floor.html", "[490, 338]", True)
        page = args.page.resolve().as_uri()
        if args.projector_only:
            sys.exit(0 if projectorRows(page, folder, args.seconds, args.windows) else 1)
        if args.offline_only:
            sys.exit(0 if offlineRows(args.page.resolve(), folder, args.loads, args.scale) else 1)
        browser = Browser(args.scale)
        try:
            # The first load of each starts what later loads find running (the renderer, ICU, fonts).
            browser.loadTime(page)
            browser.loadTime(floor)
            loads = turns(args.loads, lambda url: browser.loadTime(url), page, floor)
            window = args.seconds / args.windows
            cpu = turns(args.windows, lambda url: browser.cpuWhileAnimating(url, window), page, floor)
        finally:
            browser.quit()
    print(f"Scale {args.scale:g}; load average {loadBefore:.2f} before, {os.getloadavg()[0]:.2f} after, on {os.cpu_count()} cores")
    cpuPassed = figure(f"CPU while animating at 16 frames/s (all browser processes, {args.windows} × {window:g} s each)", "%",
                       [c * 100 for c in cpu[floor]], [c * 100 for c in cpu[page]], CpuBudget)
    loadPassed = figure(f"Navigation to first frame ({args.loads} loads each)", "ms", loads[floor], loads[page], LoadBudget)
    with tempfile.TemporaryDirectory() as folder:
        projectorPassed = projectorRows(page, folder, args.seconds, args.windows)
    with tempfile.TemporaryDirectory() as folder:
        offlinePassed = offlineRows(args.page.resolve(), folder, args.loads, args.scale)
    sys.exit(0 if cpuPassed and loadPassed and projectorPassed and offlinePassed else 1)


if __name__ == "__main__":
    main()
