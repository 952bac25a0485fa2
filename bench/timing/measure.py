#!/usr/bin/env python3
"""Measures the program as its user experiences it, each figure against a bare Qt floor measured
in the same run: the timer's tick period, the whole process's CPU time and peak memory while it
runs, and the time from launch to the first frame on screen. Prints each budget and whether it is
met; exits 1 when one is missed.

The program is driven as a user drives it, under Xvfb with xdotool: the options from the menu, the
frame rate typed into the edit box, OK, then Start. Its tick times come from its "doppler.ticks"
logging category (off unless QT_LOGGING_RULES turns it on); with --outside they are also read from
the screen, as the moments the window's pixels change.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field

DESIGNED_CLIENT = (490, 338)
DESIGNED_SCREEN = (1280, 1024)  # room for the window at its designed size and place
UHD = (3840, 2160)
RATES = {16: 62, 20: 50}  # frames per second -> the interval the program sets, in ms
TICK_LOG_RULES = "doppler.ticks.debug=true"

MEAN_BUDGET = 0.01       # mean tick period within 1 % of the set interval
P95_BUDGET_MS = 2.0      # 95th percentile of |period - interval|
CPU_BUDGET = 1.3         # program CPU time / floor CPU time
STARTUP_BUDGET = 1.5     # program start-up / bare window start-up
MAX_LOAD = 1.0           # 1-minute load average above which measuring waits
MAX_OTHERS = 0.15        # other processes' average use of the cores above which a miss is measured again

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def wait_for_low_load(max_wait_s):
    """Others build on the same two cores: wait for a quiet moment, but not for ever."""
    deadline = time.monotonic() + max_wait_s
    load = load_average()
    while load > MAX_LOAD and time.monotonic() < deadline:
        print(f"  load {load:.2f} > {MAX_LOAD}: waiting", flush=True)
        time.sleep(30)
        load = load_average()
    return load


def cpu_seconds(pid):
    """utime + stime of the whole process (all its threads), in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def run_time_seconds(pid):
    """The same CPU time to the nanosecond: the scheduler's run time summed over the threads.
    utime+stime come in clock ticks (10 ms), too coarse for the few tenths of a second the
    program spends in a run at its designed size."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def machine_busy_seconds():
    """CPU time the whole machine spent busy, all cores, stolen time included."""
    with open("/proc/stat") as f:
        fields = [int(v) for v in f.readline().split()[1:9]]
    user, nice, system, _idle, _iowait, irq, softirq, steal = fields
    return (user + nice + system + irq + softirq + steal) / CLOCK_TICKS


def peak_resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def percentile(values, fraction):
    """Nearest-rank percentile."""
    ordered = sorted(values)
    rank = max(1, -(-len(ordered) * fraction // 1))
    return ordered[int(rank) - 1]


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


@dataclass
class RunResult:
    label: str
    interval_ms: int
    size: tuple
    cpu_s: float
    run_s: float
    hwm_kib: int
    periods_ms: list
    load_before: float
    load_after: float
    others_cores: float  # other processes' average use of the cores during the run
    outside_periods_ms: list = field(default_factory=list)

    @property
    def mean_ms(self):
        return statistics.fmean(self.periods_ms)

    @property
    def p95_dev_ms(self):
        return percentile([abs(p - self.interval_ms) for p in self.periods_ms], 0.95)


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


@dataclass
class Startup:
    program_ms: list
    bare_ms: list
    others_cores: float

    @property
    def ratio(self):
        return statistics.median(self.program_ms) / statistics.median(self.bare_ms)

    def line(self, tag):
        p, b = self.program_ms, self.bare_ms
        return (f"  program {statistics.median(p):.1f} ms (range {min(p):.1f}-{max(p):.1f}), bare window "
                f"{statistics.median(b):.1f} ms (range {min(b):.1f}-{max(b):.1f}), ratio {self.ratio:.2f}  {tag}; "
                f"others busy {self.others_cores:.2f} cores")


def own_cpu_seconds():
    """This script's CPU time and that of every process it started and waited for, theirs included."""
    t = os.times()
    return t.user + t.system + t.children_user + t.children_system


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


def verdict(met):
    return "met" if met else "MISSED"


@dataclass
class Paths:
    program: str
    floor: str
    bare: str
    watcher: str


def pooled(runs):
    """The periods of several runs of one kind, as one run."""
    first = runs[0]
    return RunResult(first.label, first.interval_ms, first.size, sum(r.cpu_s for r in runs),
                     sum(r.run_s for r in runs), max(r.hwm_kib for r in runs),
                     [p for r in runs for p in r.periods_ms], min(r.load_before for r in runs),
                     max(r.load_after for r in runs), max(r.others_cores for r in runs))


def timing_met(run):
    error = (run.mean_ms - run.interval_ms) / run.interval_ms
    return abs(error) <= MEAN_BUDGET and run.p95_dev_ms <= P95_BUDGET_MS


@dataclass
class Pair:
    """The program and its floor, run one after the other at the same size and rate."""
    program: RunResult
    floor: RunResult

    @property
    def cpu_ratio(self):
        return self.program.run_s / self.floor.run_s if self.floor.run_s > 0 else float("inf")

    def missed(self, timed):
        return (timed and not timing_met(self.program)) or self.cpu_ratio > CPU_BUDGET

    def busy(self):
        runs = (self.program, self.floor)
        return (max(r.others_cores for r in runs) > MAX_OTHERS
                or max(max(r.load_before, r.load_after) for r in runs) > MAX_LOAD)


@dataclass
class Setting:
    """Every run at one size and rate: the pairs kept, and those measured again because other
    processes kept the cores busy while they missed a budget."""
    name: str
    fps: int
    timed: bool  # whether the timing budget applies
    pairs: list = field(default_factory=list)
    given_up: list = field(default_factory=list)
    outside: RunResult = None

    @property
    def program(self):
        return pooled([p.program for p in self.pairs])

    @property
    def floor(self):
        return pooled([p.floor for p in self.pairs])

    @property
    def cpu_ratio(self):
        return Pair(self.program, self.floor).cpu_ratio


def timing_line(name, run, runs, tag):
    error = (run.mean_ms - run.interval_ms) / run.interval_ms
    worst = max(abs(p - run.interval_ms) for p in run.periods_ms)
    each = ", ".join(f"{r.p95_dev_ms:.2f}" for r in runs)
    busy = ", ".join(f"{r.others_cores:.2f}" for r in runs)
    return (f"  {name}: set {run.interval_ms} ms, mean {run.mean_ms:.3f} ms ({error:+.2%}), "
            f"p95 |dev| {run.p95_dev_ms:.2f} ms (each run: {each}), max |dev| {worst:.2f} ms, "
            f"{len(run.periods_ms)} periods; others busy {busy} cores  {tag}")


def cost_line(head, program, floor, pairs, tag):
    tick_ratio = program.cpu_s / floor.cpu_s if floor.cpu_s > 0 else float("inf")
    each = ", ".join(f"{p.cpu_ratio:.2f}" for p in pairs)
    return (f"  {head}: run time program {program.run_s:.3f} s, floor {floor.run_s:.3f} s, ratio "
            f"{Pair(program, floor).cpu_ratio:.2f} (each pair: {each})  {tag}; utime+stime {program.cpu_s:.2f} s / "
            f"{floor.cpu_s:.2f} s ({tick_ratio:.2f} x); VmHWM program {program.hwm_kib / 1024:.1f} MiB, "
            f"floor {floor.hwm_kib / 1024:.1f} MiB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "release"))
    parser.add_argument("--seconds", type=float, default=20.0, help="length of each timed run")
    parser.add_argument("--startups", type=int, default=10, help="launches of each for the start-up median")
    parser.add_argument("--max-wait", type=float, default=600.0, help="longest wait for a low load, in s")
    parser.add_argument("--pairs", type=int, default=3,
                        help="program-and-floor pairs at the designed size, where the cost lies near its budget")
    parser.add_argument("--tries", type=int, default=3,
                        help="runs at most of a pair that misses a budget while other processes keep the cores busy")
    parser.add_argument("--outside", action="store_true",
                        help="also read the tick times off the screen (adds load: its own runs)")
    parser.add_argument("--only", choices=["timing", "cost", "startup"], action="append",
                        help="measure only this (may be repeated)")
    args = parser.parse_args()

    build = os.path.abspath(args.build_dir)
    paths = Paths(os.path.join(build, "shell", "doppler-effect"), os.path.join(build, "bench", "floorwidget"),
                  os.path.join(build, "bench", "barewindow"), os.path.join(build, "bench", "screenwatch"))
    for path in (paths.program, paths.floor, paths.bare, paths.watcher):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build the release preset first")
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            sys.exit(f"missing {tool}")
    wanted = set(args.only or ["timing", "cost", "startup"])

    all_met = True
    with tempfile.TemporaryDirectory(prefix="doppler-measure-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        envs = Environment(runtime_dir)
        print(f"Machine: {os.cpu_count()} cores; load (1-minute average) at the start {load_average():.2f}")

        # Timing and running cost share their runs: the program and its floor at each size and rate,
        # one after the other, several pairs where the cost lies near its budget.
        designed_window = None
        settings = []
        if wanted & {"timing", "cost"}:
            sizes = [("designed", DESIGNED_SCREEN, args.pairs)]
            if "cost" in wanted:
                sizes.append(("4K", UHD, 1))
            for size_name, screen, pairs in sizes:
                fill = size_name == "4K"
                for fps in RATES:
                    setting = Setting(size_name, fps, timed=not fill)
                    while len(setting.pairs) < pairs:
                        load = wait_for_low_load(args.max_wait)
                        print(f"- {size_name}, {fps} fps, pair {len(setting.pairs) + 1} of {pairs} "
                              f"(load {load:.2f})", flush=True)
                        program = run_program(paths, envs, screen, fill, fps, args.seconds, outside=False)
                        pair = Pair(program, run_floor(paths, envs, screen, program.size, fps, args.seconds))
                        # Late ticks and slow instructions while other processes hold the cores say
                        # nothing of the program: such a miss is measured again, and shown.
                        if pair.missed(setting.timed) and pair.busy() and len(setting.given_up) + 1 < args.tries:
                            print(f"  missed while others kept {program.others_cores:.2f} / "
                                  f"{pair.floor.others_cores:.2f} cores busy: again", flush=True)
                            setting.given_up.append(pair)
                            continue
                        setting.pairs.append(pair)
                    if size_name == "designed":
                        designed_window = setting.pairs[0].program.size
                        if args.outside:
                            setting.outside = run_program(paths, envs, screen, False, fps, args.seconds, outside=True)
                    settings.append(setting)

        if "timing" in wanted:
            print(f"\nTiming as the user sees it: tick period from the tick log, runs of {args.seconds:g} s "
                  f"(budget at the designed size: mean within {MEAN_BUDGET:.0%} of the set interval, "
                  f"p95 |deviation| <= {P95_BUDGET_MS:g} ms)")
            for setting in settings:
                program = setting.program
                met = timing_met(program)
                if setting.timed:
                    all_met &= met
                head = f"{setting.name:8} {setting.fps:2} fps"
                runs = [p.program for p in setting.pairs]
                print(timing_line(f"{head} program", program, runs, verdict(met) if setting.timed else "(reference)"))
                print(timing_line(f"{head} floor  ", setting.floor, [p.floor for p in setting.pairs], "(reference)"))
                for pair in setting.given_up:
                    print(timing_line(f"{head} given up", pair.program, [pair.program],
                                      "(machine busy: measured again)"))
                seen = setting.outside
                if seen and seen.outside_periods_ms:
                    # Only changes count: a still scene shows none.
                    periods = [p for p in seen.outside_periods_ms if p < 3 * seen.interval_ms]
                    mean = statistics.fmean(periods)
                    p95 = percentile([abs(p - seen.interval_ms) for p in periods], 0.95)
                    print(f"  {head} on screen: mean {mean:.3f} ms, p95 |dev| {p95:.2f} ms ({len(periods)} "
                          "changes of the window's pixels, polled from outside; the poll adds its own jitter)")

        if "cost" in wanted:
            print(f"\nWhole-process cost over runs of {args.seconds:g} s: CPU time of all threads (from the "
                  "scheduler, to the nanosecond; utime+stime beside it), summed over the pairs, and peak "
                  f"resident memory (budget: CPU <= {CPU_BUDGET:g} x the floor)")
            for setting in settings:
                met = setting.cpu_ratio <= CPU_BUDGET
                all_met &= met
                w, h = setting.pairs[0].program.size
                head = f"{setting.name:8} {w}x{h} {setting.fps:2} fps"
                print(cost_line(head, setting.program, setting.floor, setting.pairs, verdict(met)))
                for pair in setting.given_up:
                    print(cost_line(f"{head} given up", pair.program, pair.floor, [pair],
                                    "(machine busy: measured again)"))

        if "startup" in wanted:
            if designed_window is None:
                designed_window = (DESIGNED_CLIENT[0], DESIGNED_CLIENT[1] + 18)
            earlier = []
            while True:
                load = wait_for_low_load(args.max_wait)
                print(f"- start-up (load {load:.2f})", flush=True)
                startup = measure_startup(paths, envs, designed_window, args.startups)
                met = startup.ratio <= STARTUP_BUDGET
                if met or startup.others_cores <= MAX_OTHERS or len(earlier) + 1 >= args.tries:
                    break
                print(f"  missed while others kept {startup.others_cores:.2f} cores busy: again", flush=True)
                earlier.append(startup)
            all_met &= met
            print(f"\nStart-up: launch to the first frame on screen, median of {args.startups}, interleaved "
                  f"(budget: <= {STARTUP_BUDGET:g} x the bare window; load {load:.2f}-{load_average():.2f})")
            print(startup.line(verdict(met)))
            for try_ in earlier:
                print(try_.line("(machine busy: measured again)"))

        print(f"\nLoad at the end {load_average():.2f}. " + ("All budgets met." if all_met else "Some budget MISSED."))
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
