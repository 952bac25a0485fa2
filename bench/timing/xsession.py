"""A private X server per measurement, the program launched on it with its tick log read as it
runs, and a user's hands on it through xdotool."""

import os
import re
import subprocess
import threading
import time

from budgets import TICK_LOG_RULES


class Xvfb:
    """A private X server of the given size, for one measurement."""

    def __init__(self, width, height):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"

    def close(self):
        self.process.terminate()
        self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Environment:
    def __init__(self, runtime_dir):
        self.runtime_dir = runtime_dir

    def for_display(self, display, log_ticks=False):
        env = dict(os.environ)
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.runtime_dir)
        env.pop("WAYLAND_DISPLAY", None)
        if log_ticks:
            env["QT_LOGGING_RULES"] = TICK_LOG_RULES
        else:
            env.pop("QT_LOGGING_RULES", None)
        return env


class Running:
    """A launched program whose tick log is read as it runs."""

    TICK = re.compile(r"doppler\.ticks: tick (\d+)")

    def __init__(self, command, env):
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.ticks = []
        self.other_output = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stderr:
            match = self.TICK.search(line)
            with self.lock:
                if match:
                    self.ticks.append(int(match.group(1)))
                elif not line.startswith("QStandardPaths"):
                    self.other_output.append(line.rstrip())

    def ticks_between(self, start_ns, end_ns):
        with self.lock:
            return [t for t in self.ticks if start_ns <= t <= end_ns]

    def tick_count(self):
        with self.lock:
            return len(self.ticks)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.reader.join(2)


def xdotool(env, *args, check=True):
    result = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=30)
    if check and result.returncode != 0:
        raise RuntimeError(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def find_window(env, pid, title, timeout_s=20):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        out = xdotool(env, "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", f"^{title}$",
                      check=False).split()
        if out:
            return out[0]
        time.sleep(0.05)
    raise RuntimeError(f"no window '{title}' of process {pid}")


def wait_gone(env, pid, title, timeout_s=10):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        if not xdotool(env, "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", f"^{title}$",
                       check=False).split():
            return
        time.sleep(0.05)
    raise RuntimeError(f"window '{title}' did not close")


def window_geometry(env, window):
    out = xdotool(env, "getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["WIDTH"]), int(values["HEIGHT"])


def wait_for_size(env, window, size, timeout_s=10):
    deadline = time.monotonic() + timeout_s
    while window_geometry(env, window) != size:
        if time.monotonic() > deadline:
            raise RuntimeError(f"window did not take the size {size}")
        time.sleep(0.05)


def set_rate_and_start(env, running, window, fps):
    """As a user: Options from the menu, select the edit's text, type the rate, Enter, then Start."""
    pid = str(running.process.pid)
    xdotool(env, "windowfocus", "--sync", window)
    xdotool(env, "key", "--clearmodifiers", "alt+o")
    time.sleep(0.3)
    xdotool(env, "key", "Return")  # the menu opens on its first item, "設定(&O)..."
    dialog = find_window(env, pid, "設定")
    time.sleep(0.3)
    # The edit box sits at (32, 40), 41 x 20, in the dialog's client area.
    xdotool(env, "mousemove", "--window", dialog, "52", "50", "click", "1")
    xdotool(env, "key", "ctrl+a")
    xdotool(env, "type", "--delay", "50", str(fps))
    xdotool(env, "key", "Return")  # OK is the default button
    wait_gone(env, pid, "設定")
    # Park the pointer away from the window, so no tooltip or hover changes the picture.
    xdotool(env, "mousemove", "0", "0")
    xdotool(env, "windowfocus", "--sync", window)
    before = running.tick_count()
    xdotool(env, "key", "--clearmodifiers", "alt+a")
    time.sleep(0.3)
    xdotool(env, "key", "Return")  # the menu's first item is "スタート"
    deadline = time.monotonic() + 5
    while running.tick_count() <= before + 2:
        if time.monotonic() > deadline:
            raise RuntimeError("the program did not start ticking: " + " | ".join(running.other_output[-5:]))
        time.sleep(0.05)


def pause(env, running, window):
    """As a user: 一時停止 from the アクション menu, the first command offered there while running."""
    xdotool(env, "mousemove", "0", "0")
    xdotool(env, "windowfocus", "--sync", window)
    xdotool(env, "key", "--clearmodifiers", "alt+a")
    time.sleep(0.3)
    xdotool(env, "key", "Return")
    time.sleep(0.5)
    settled = running.tick_count()
    time.sleep(0.5)
    if running.tick_count() != settled:
        raise RuntimeError("the program did not pause")
