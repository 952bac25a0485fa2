"""One measured run each: the program, its floor window or a bare widget ticking on a private X
server; the program paused; and the start-ups of the program, its floor window and a bare window
taking turns."""

import os
import subprocess
import threading
import time

from budgets import DESIGNED_SCREEN, RATES
from machine import (cpu_seconds, load_average, machine_busy_seconds, own_cpu_seconds, peak_resident_kib,
                     run_time_seconds, scheduled_count)
from results import RunResult, Startup
from xsession import Running, Xvfb, find_window, pause, set_rate_and_start, wait_for_size, window_geometry, xdotool


class Together:
    """Runs measured over the same seconds: what the machine does meanwhile falls on all alike."""

    def __init__(self, count):
        self.barrier = threading.Barrier(count)
        self.pids = [os.getpid()]

    def join(self, *pids):
        self.pids.extend(pids)
        self.barrier.wait(timeout=120)
        return tuple(self.pids)


def measure_running(running, server, env, seconds, interval_ms, label, size, watcher=None, settle_s=1.0,
                    together=None):
    """CPU time and ticks over the given time, once the program ticks steadily; and how busy the
    rest of the machine kept the cores meanwhile."""
    time.sleep(settle_s)
    pid = running.process.pid
    ours = together.join(pid, server.pid) if together else (pid, server.pid, os.getpid())
    load_before = load_average()
    start_ns = time.monotonic_ns()
    busy_start = machine_busy_seconds() - sum(cpu_seconds(p) for p in ours)
    cpu_start = cpu_seconds(pid)
    run_start = run_time_seconds(pid)
    outside = None
    if watcher:
        # A band across the source's line, where every frame changes pixels: a small poll keeps
        # the watcher's own load and jitter low.
        width, height = size
        band = [0, int(height * 0.75), width, max(1, int(height * 0.1))]
        outside = subprocess.Popen([watcher, "changes", str(pid), str(max(1, round(seconds))), *map(str, band)],
                                   env=env, stdout=subprocess.PIPE, text=True)
    time.sleep(seconds)
    cpu_end = cpu_seconds(pid)
    run_end = run_time_seconds(pid)
    end_ns = time.monotonic_ns()
    others = max(0.0, machine_busy_seconds() - sum(cpu_seconds(p) for p in ours) - busy_start)
    hwm = peak_resident_kib(pid)
    ticks = running.ticks_between(start_ns, end_ns)
    if len(ticks) < 3:
        raise RuntimeError(f"{label}: only {len(ticks)} ticks in {seconds} s")
    periods = [(b - a) / 1e6 for a, b in zip(ticks, ticks[1:])]
    outside_periods = []
    if outside:
        out, _ = outside.communicate()
        changes = [int(line.split()[1]) for line in out.splitlines() if line.startswith("change ")]
        outside_periods = [(b - a) / 1e6 for a, b in zip(changes, changes[1:])]
    return RunResult(label, interval_ms, size, cpu_end - cpu_start, run_end - run_start, hwm, periods,
                     load_before, load_average(), others / seconds, outside_periods)


def place(env, window, screen, fill):
    """Fills the screen when asked, as a teacher does on a projector; the outer size it then has."""
    if fill:
        xdotool(env, "windowmove", "--sync", window, "0", "0")
        xdotool(env, "windowsize", window, str(screen[0]), str(screen[1]))
        wait_for_size(env, window, screen)
    return window_geometry(env, window)


def wait_for_ticks(running, what, count=3, timeout_s=5):
    deadline = time.monotonic() + timeout_s
    while running.tick_count() < count:
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} did not tick: " + " | ".join(running.other_output[-5:]))
        time.sleep(0.05)


def run_program(paths, envs, screen, fill, fps, seconds, outside, together=None):
    """The program on a screen of that size, at its designed size or filling the screen."""
    interval = RATES[fps]
    with Xvfb(*screen) as x:
        env = envs.for_display(x.display, log_ticks=True)
        running = Running([paths.program], env)
        try:
            window = find_window(env, running.process.pid, "Doppler Effect")
            outer = place(env, window, screen, fill)
            set_rate_and_start(env, running, window, fps)
            result = measure_running(running, x.process, env, seconds, interval, "program", outer,
                                     paths.watcher if outside else None, together=together)
        finally:
            running.stop()
    return result


def run_floor(paths, envs, screen, fill, fps, seconds, together=None):
    """The program's own window whose scene only fills white, placed and ticking as the program."""
    interval = RATES[fps]
    with Xvfb(*screen) as x:
        env = envs.for_display(x.display, log_ticks=True)
        running = Running([paths.floor, str(interval)], env)
        try:
            window = find_window(env, running.process.pid, "Doppler Effect")
            outer = place(env, window, screen, fill)
            wait_for_ticks(running, "the floor window")
            result = measure_running(running, x.process, env, seconds, interval, "floor", outer,
                                     together=together)
        finally:
            running.stop()
    return result


def run_bare_widget(paths, envs, screen, size, fps, seconds):
    """A plain widget of the program's outer size that fills itself white at each tick."""
    interval = RATES[fps]
    with Xvfb(*screen) as x:
        env = envs.for_display(x.display, log_ticks=True)
        running = Running([paths.bare_widget, str(interval), str(size[0]), str(size[1])], env)
        try:
            window = find_window(env, running.process.pid, "Timing floor")
            if screen == size:
                xdotool(env, "windowmove", "--sync", window, "0", "0")
            wait_for_ticks(running, "the bare widget")
            result = measure_running(running, x.process, env, seconds, interval, "bare widget", size)
        finally:
            running.stop()
    return result


def run_pair(paths, envs, screen, fill, fps, seconds):
    """The program and its floor window, each on its own X server, measured over the same seconds:
    a tick costs a few tenths of a millisecond, and what the machine does from one moment to the
    next moves that by more than the budget's margin, so runs one after the other compare badly."""
    together = Together(2)
    results = {}
    failures = []

    def run(name, measure):
        try:
            results[name] = measure()
        except Exception as error:  # reported below, once both have ended
            failures.append(error)
            together.barrier.abort()

    threads = [threading.Thread(target=run, args=("program", lambda: run_program(
                   paths, envs, screen, fill, fps, seconds, outside=False, together=together))),
               threading.Thread(target=run, args=("floor", lambda: run_floor(
                   paths, envs, screen, fill, fps, seconds, together=together)))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if failures:
        raise failures[0]
    return results["program"], results["floor"]


def run_paused(paths, envs, fps, seconds):
    """The program started, run a moment and paused, as a teacher leaves it while explaining: how
    often any of its threads was scheduled while nothing happened."""
    with Xvfb(*DESIGNED_SCREEN) as x:
        env = envs.for_display(x.display, log_ticks=True)
        running = Running([paths.program], env)
        try:
            window = find_window(env, running.process.pid, "Doppler Effect")
            set_rate_and_start(env, running, window, fps)
            time.sleep(1)
            pause(env, running, window)
            time.sleep(1)  # the menu's closing and the last repaints
            pid = running.process.pid
            before = scheduled_count(pid)
            time.sleep(seconds)
            wakeups = scheduled_count(pid) - before
        finally:
            running.stop()
    return wakeups


def startup_once(paths, env, command):
    out = subprocess.run([paths.watcher, "start", "--settle", "700", "--", *command], env=env,
                         capture_output=True, text=True, timeout=90)
    if out.returncode != 0:
        raise RuntimeError(f"start-up of {command[0]} failed: {out.stderr.strip()}")
    values = dict(line.split() for line in out.stdout.splitlines())
    return float(values["first_frame"])


def measure_startup(paths, envs, window_size, count):
    """The program's start-up, its floor window's and a bare window's, taking turns."""
    with Xvfb(*DESIGNED_SCREEN) as x:
        env = envs.for_display(x.display)
        commands = {"program": [paths.program], "floor": [paths.floor, "0"],
                    "bare": [paths.bare_window, str(window_size[0]), str(window_size[1])]}
        # One launch of each first, so that all start from a warm file cache.
        for command in commands.values():
            startup_once(paths, env, command)
        started = time.monotonic()
        busy_start = machine_busy_seconds() - own_cpu_seconds() - cpu_seconds(x.process.pid)
        times = {name: [] for name in commands}
        for _ in range(count):  # interleaved, so a change of load falls on all alike
            for name, command in commands.items():
                times[name].append(startup_once(paths, env, command))
        others = machine_busy_seconds() - own_cpu_seconds() - cpu_seconds(x.process.pid) - busy_start
    return Startup(times["program"], times["floor"], times["bare"], max(0.0, others) / (time.monotonic() - started))
