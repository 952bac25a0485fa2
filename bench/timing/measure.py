#!/usr/bin/env python3
"""Measures the program as its user experiences it, each figure against a floor measured in the
same run: the timer's tick period, the whole process's CPU time and peak memory while it runs, the
time from launch to the first frame on screen, and its wake-ups while paused. The floor is the
program's own window, bars, texts and fonts included, whose scene only fills white: the least any
window with this interface spends. A bare widget and a bare window are shown beside it for
comparison. Prints each budget and whether it is met; exits 1 when one is missed.

The program is driven as a user drives it, under Xvfb with xdotool: the options from the menu, the
frame rate typed into the edit box, OK, then Start. Its tick times come from its "doppler.ticks"
logging category (off unless QT_LOGGING_RULES turns it on); with --outside they are also read from
the screen, as the moments the window's pixels change.

Measuring lives in runs.py (one run each) and results.py (how runs pair and pool), reporting in
report.py; this file only decides what to measure, in which order, and what to measure again.
"""

import argparse
import os
import shutil
import sys
import tempfile

from budgets import DESIGNED_CLIENT, DESIGNED_SCREEN, MAX_OTHERS, PAUSED_SECONDS, RATES, STARTUP_BUDGET, UHD
from machine import load_average, wait_for_low_load
from report import report_cost, report_paused, report_startup, report_timing
from results import Pair, Paths, Setting
from runs import measure_startup, run_bare_widget, run_pair, run_paused, run_program
from xsession import Environment


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "release"))
    parser.add_argument("--seconds", type=float, default=20.0, help="length of each timed run")
    parser.add_argument("--startups", type=int, default=10, help="launches of each for the start-up median")
    parser.add_argument("--max-wait", type=float, default=600.0, help="longest wait for a low load, in s")
    parser.add_argument("--pairs", type=int, default=5,
                        help="program-and-floor pairs at each size and rate; the budget holds on their median")
    parser.add_argument("--tries", type=int, default=3,
                        help="runs at most of a pair that misses a budget while other processes keep the cores busy")
    parser.add_argument("--outside", action="store_true",
                        help="also read the tick times off the screen (adds load: its own runs)")
    parser.add_argument("--only", choices=["timing", "cost", "startup", "paused"], action="append",
                        help="measure only this (may be repeated)")
    return parser.parse_args()


def built_paths(build_dir):
    """The program and the floors, or an exit naming what is missing."""
    build = os.path.abspath(build_dir)
    bench = os.path.join(build, "bench")
    paths = Paths(os.path.join(build, "shell", "doppler-effect"), os.path.join(bench, "floorwindow"),
                  os.path.join(bench, "floorwidget"), os.path.join(bench, "barewindow"),
                  os.path.join(bench, "screenwatch"))
    for path in (paths.program, paths.floor, paths.bare_widget, paths.bare_window, paths.watcher):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build the release preset first")
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            sys.exit(f"missing {tool}")
    return paths


def measure_setting(args, paths, envs, size_name, screen, pairs, fps):
    """The program and its floor window over the same seconds, until enough pairs are kept. Late
    ticks and slow instructions while other processes hold the cores say nothing of the program:
    such a miss is measured again, and shown."""
    fill = size_name == "4K"
    setting = Setting(size_name, fps, timed=not fill)
    while len(setting.pairs) < pairs:
        load = wait_for_low_load(args.max_wait)
        print(f"- {size_name}, {fps} fps, pair {len(setting.pairs) + 1} of {pairs} (load {load:.2f})", flush=True)
        pair = Pair(*run_pair(paths, envs, screen, fill, fps, args.seconds))
        program = pair.program
        if pair.missed(setting.timed, setting.cpu_budget) and pair.busy() and len(setting.given_up) + 1 < args.tries:
            print(f"  missed while others kept {program.others_cores:.2f} / "
                  f"{pair.floor.others_cores:.2f} cores busy: again", flush=True)
            setting.given_up.append(pair)
            continue
        setting.pairs.append(pair)
    wait_for_low_load(args.max_wait)
    setting.bare = run_bare_widget(paths, envs, screen, setting.pairs[0].program.size, fps, args.seconds)
    if size_name == "designed" and args.outside:
        setting.outside = run_program(paths, envs, screen, False, fps, args.seconds, outside=True)
    return setting


def measure_settings(args, paths, envs, wanted):
    """Timing and running cost share their runs: the program and its floor at each size and rate."""
    sizes = [("designed", DESIGNED_SCREEN, args.pairs)]
    if "cost" in wanted:
        sizes.append(("4K", UHD, args.pairs))
    return [measure_setting(args, paths, envs, name, screen, pairs, fps)
            for name, screen, pairs in sizes for fps in RATES]


def measure_startup_until_quiet(args, paths, envs, window_size):
    """Start-up, measured again (up to --tries) when it missed while others kept the cores busy."""
    earlier = []
    while True:
        load = wait_for_low_load(args.max_wait)
        print(f"- start-up (load {load:.2f})", flush=True)
        startup = measure_startup(paths, envs, window_size, args.startups)
        if (startup.ratio <= STARTUP_BUDGET or startup.others_cores <= MAX_OTHERS
                or len(earlier) + 1 >= args.tries):
            return startup, earlier, (load, load_average())
        print(f"  missed while others kept {startup.others_cores:.2f} cores busy: again", flush=True)
        earlier.append(startup)


def main():
    args = parse_args()
    paths = built_paths(args.build_dir)
    wanted = set(args.only or ["timing", "cost", "startup", "paused"])
    all_met = True
    with tempfile.TemporaryDirectory(prefix="doppler-measure-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        envs = Environment(runtime_dir)
        print(f"Machine: {os.cpu_count()} cores; load (1-minute average) at the start {load_average():.2f}")
        settings = measure_settings(args, paths, envs, wanted) if wanted & {"timing", "cost"} else []
        if "timing" in wanted:
            all_met &= report_timing(settings, args.seconds)
        if "cost" in wanted:
            all_met &= report_cost(settings, args.seconds)
        if "startup" in wanted:
            # The bare window takes the program's own outer size when a run has shown it.
            window = settings[0].pairs[0].program.size if settings else (DESIGNED_CLIENT[0], DESIGNED_CLIENT[1] + 18)
            startup, earlier, loads = measure_startup_until_quiet(args, paths, envs, window)
            all_met &= report_startup(startup, earlier, args.startups, loads)
        if "paused" in wanted:
            wait_for_low_load(args.max_wait)
            fps = max(RATES)
            all_met &= report_paused(run_paused(paths, envs, fps, PAUSED_SECONDS), fps, PAUSED_SECONDS)
        print(f"\nLoad at the end {load_average():.2f}. " + ("All budgets met." if all_met else "Some budget MISSED."))
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
