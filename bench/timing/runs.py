"""One measured run each: the program or its floor ticking on a private X server, and the
program's and a bare window's start-ups taking turns."""

import os
import subprocess
import time

from budgets import DESIGNED_SCREEN, RATES
from machine import cpu_seconds, load_average, machine_busy_seconds, own_cpu_seconds, peak_resident_kib, run_time_seconds
from results import RunResult, Startup
from xsession import Running, Xvfb, find_window, set_rate_and_start, wait_for_size, window_geometry, xdotool


def measure_running(running, server, env, seconds, interval_ms, label, size, watcher=None, settle_s=1.0):
    """CPU time and ticks over the given time, once the program ticks steadily; and how busy the
    rest of the machine kept the cores meanwhile."""
    time.sleep(settle_s)
    pid = running.process.pid
    ours = (pid, server.pid, os.getpid())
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


def run_program(paths, envs, screen, fill, fps, seconds, outside):
    """The program on a screen of that size, at its designed size or filling the screen."""
    interval = RATES[fps]
    with Xvfb(*screen) as x:
        env = envs.for_display(x.display, log_ticks=True)
        running = Running([paths.program], env)
        try:
            window = find_window(env, running.process.pid, "Doppler Effect")
            if fill:
                xdotool(env, "windowmove", "--sync", window, "0", "0")
                xdotool(env, "windowsize", window, str(screen[0]), str(screen[1]))
                wait_for_size(env, window, screen)
            outer = window_geometry(env, window)
            set_rate_and_start(env, running, window, fps)
            result = measure_running(running, x.process, env, seconds, interval, "program", outer,
                                     paths.watcher if outside else None)
        finally:
            running.stop()
    return result


def run_floor(paths, envs, screen, size, fps, seconds):
    interval = RATES[fps]
    with Xvfb(*screen) as x:
        env = envs.for_display(x.display, log_ticks=True)
        running = Running([paths.floor, str(interval), str(size[0]), str(size[1])], env)
        try:
            window = find_window(env, running.process.pid, "Timing floor")
            if screen == size:
                xdotool(env, "windowmove", "--sync", window, "0", "0")
            deadline = time.monotonic() + 5
            while running.tick_count() < 3:
                if time.monotonic() > deadline:
                    raise RuntimeError("the floor did not tick")
                time.sleep(0.05)
            result = measure_running(running, x.process, env, seconds, interval, "floor", size)
        finally:
            running.stop()
    return result


def startup_once(paths, env, command):
    out = subprocess.run([paths.watcher, "start", "--settle", "700", "--", *command], env=env,
                         capture_output=True, text=True, timeout=90)
    if out.returncode != 0:
        raise RuntimeError(f"start-up of {command[0]} failed: {out.stderr.strip()}")
    values = dict(line.split() for line in out.stdout.splitlines())
    return float(values["first_frame"])


def measure_startup(paths, envs, window_size, count):
    with Xvfb(*DESIGNED_SCREEN) as x:
        env = envs.for_display(x.display)
        bare_cmd = [paths.bare, str(window_size[0]), str(window_size[1])]
        # One launch of each first, so both start from a warm file cache.
        startup_once(paths, env, [paths.program])
        startup_once(paths, env, bare_cmd)
        started = time.monotonic()
        busy_start = machine_busy_seconds() - own_cpu_seconds() - cpu_seconds(x.process.pid)
        program, bare = [], []
        for _ in range(count):  # interleaved, so a change of load falls on both alike
            program.append(startup_once(paths, env, [paths.program]))
            bare.append(startup_once(paths, env, bare_cmd))
        others = machine_busy_seconds() - own_cpu_seconds() - cpu_seconds(x.process.pid) - busy_start
    return Startup(program, bare, max(0.0, others) / (time.monotonic() - started))
