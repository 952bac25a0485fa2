"""What a run measured, and how runs pair up and pool: the program beside its floor window at one
size and rate, and start-up beside the floor window and a bare window."""

import statistics
from dataclasses import dataclass, field

from budgets import CPU_BUDGETS, MAX_LOAD, MAX_OTHERS, MEAN_BUDGET, P95_BUDGET_MS
from machine import percentile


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


@dataclass
class Startup:
    program_ms: list
    floor_ms: list  # the program's window with a white scene
    bare_ms: list   # a plain window, for comparison
    others_cores: float

    @property
    def ratio(self):
        return statistics.median(self.program_ms) / statistics.median(self.floor_ms)

    @property
    def bare_ratio(self):
        return statistics.median(self.program_ms) / statistics.median(self.bare_ms)

    def line(self, tag):
        def spread(times):
            return f"{statistics.median(times):.1f} ms (range {min(times):.1f}-{max(times):.1f})"
        return (f"  program {spread(self.program_ms)}, floor window {spread(self.floor_ms)}: ratio {self.ratio:.2f}  "
                f"{tag}; bare window {spread(self.bare_ms)}, program / bare {self.bare_ratio:.2f} (reference); "
                f"others busy {self.others_cores:.2f} cores")


@dataclass
class Paths:
    program: str
    floor: str        # the program's window whose scene only fills white
    bare_widget: str  # a plain widget filling itself white on a timer
    bare_window: str  # a plain window, shown once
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

    def missed(self, timed, cpu_budget):
        return (timed and not timing_met(self.program)) or self.cpu_ratio > cpu_budget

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
    bare: RunResult = None  # a plain widget at the program's size, for comparison

    @property
    def program(self):
        return pooled([p.program for p in self.pairs])

    @property
    def floor(self):
        return pooled([p.floor for p in self.pairs])

    @property
    def cpu_ratio(self):
        """The median of the pairs' ratios: each pair ran over the same seconds, while the level of
        both moves from one pair to the next by more than the budget's margin."""
        return statistics.median(p.cpu_ratio for p in self.pairs)

    @property
    def cpu_budget(self):
        return CPU_BUDGETS[self.name]
