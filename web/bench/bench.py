#!/usr/bin/env python3
"""The page's cost in headless Chromium against a floor page that only puts a blank frame of the
same size on a canvas at the same rate: CPU time of all the browser's processes while animating
at 16 frames a second, and the time from navigation to the first frame on the canvas.

Usage: bench.py PAGE [--seconds 20] [--scale 1]"""
import argparse
import os
import pathlib
import statistics
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

# Nothing but the canvas and the timer: the least any page showing these frames must spend.
FLOOR = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>floor</title>
<style>body { margin: 0; } canvas { width: 490px; height: 338px; display: block; }</style></head>
<body><canvas id="scene"></canvas><button id="startPauseButton">start</button>
<script>
const ratio = window.devicePixelRatio || 1;
const canvas = document.getElementById("scene");
canvas.width = Math.round(490 * ratio);
canvas.height = Math.round(338 * ratio);
const context = canvas.getContext("2d", { alpha: false });
const frame = context.createImageData(canvas.width, canvas.height);
frame.data.fill(255);
const show = () => context.putImageData(frame, 0, 0);
show();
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

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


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


def cpuSeconds(pids):
    total = 0
    for pid in pids:
        try:
            fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / CLOCK_TICKS


def measure(url, seconds, scale):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=800,600",
                     f"--force-device-scale-factor={scale}"):
        options.add_argument(argument)
    service = Service("/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    try:
        loads = []
        for _ in range(5):
            driver.get(url)
            while driver.execute_script("return document.documentElement.dataset.ready") != "true":
                time.sleep(0.01)
            loads.append(driver.execute_script("return performance.getEntriesByName('first-frame')[0].startTime"))
        driver.find_element(By.ID, "startPauseButton").click()
        time.sleep(1)
        pids = descendants(service.process.pid)
        before = cpuSeconds(pids)
        time.sleep(seconds)
        used = cpuSeconds(pids) - before
        return used / seconds, statistics.median(loads)
    finally:
        driver.quit()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--scale", type=float, default=1)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        floor = pathlib.Path(folder) / "floor.html"
        floor.write_text(FLOOR, encoding="utf-8")
        floorCpu, floorLoad = measure(floor.as_uri(), args.seconds, args.scale)
        pageCpu, pageLoad = measure(args.page.resolve().as_uri(), args.seconds, args.scale)
    print(f"CPU while animating at 16 frames/s (all browser processes, {args.seconds:g} s, scale {args.scale:g}):")
    print(f"  floor {floorCpu * 100:.1f} %  page {pageCpu * 100:.1f} %  ratio {pageCpu / floorCpu:.2f}")
    print("Navigation to first frame (median of 5):")
    print(f"  floor {floorLoad:.0f} ms  page {pageLoad:.0f} ms  ratio {pageLoad / floorLoad:.2f}")


if __name__ == "__main__":
    main()
