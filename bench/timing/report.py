"""The printed figures: each beside its floor and its budget, and whether it is met."""

import statistics

from budgets import CPU_BUDGETS, MEAN_BUDGET, P95_BUDGET_MS, PAUSED_WAKEUPS_BUDGET, STARTUP_BUDGET
from machine import percentile
from results import timing_met


def verdict(met):
    return "met" if met else "MISSED"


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
            f"{statistics.median(p.cpu_ratio for p in pairs):.2f} (median; each pair: {each})  {tag}; "
            f"utime+stime {program.cpu_s:.2f} s / "
            f"{floor.cpu_s:.2f} s ({tick_ratio:.2f} x); VmHWM program {program.hwm_kib / 1024:.1f} MiB, "
            f"floor {floor.hwm_kib / 1024:.1f} MiB")


def report_timing(settings, seconds):
    """Tick timing per size and rate, pooled over the pairs; True when every budget is met."""
    all_met = True
    print(f"\nTiming as the user sees it: tick period from the tick log, runs of {seconds:g} s "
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
        if setting.bare:
            print(timing_line(f"{head} bare   ", setting.bare, [setting.bare], "(reference)"))
        for pair in setting.given_up:
            print(timing_line(f"{head} given up", pair.program, [pair.program], "(machine busy: measured again)"))
        if setting.outside and setting.outside.outside_periods_ms:
            print(outside_line(head, setting.outside))
    return all_met


def outside_line(head, seen):
    # Only changes count: a still scene shows none.
    periods = [p for p in seen.outside_periods_ms if p < 3 * seen.interval_ms]
    mean = statistics.fmean(periods)
    p95 = percentile([abs(p - seen.interval_ms) for p in periods], 0.95)
    return (f"  {head} on screen: mean {mean:.3f} ms, p95 |dev| {p95:.2f} ms ({len(periods)} "
            "changes of the window's pixels, polled from outside; the poll adds its own jitter)")


def report_cost(settings, seconds):
    """Whole-process CPU time and memory per size and rate; True when every budget is met."""
    all_met = True
    print(f"\nWhole-process cost over runs of {seconds:g} s, the program and its floor window measured over "
          "the same seconds: CPU time of all threads (from the scheduler, to the nanosecond; "
          "utime+stime beside it), summed over the pairs, the median of the pairs' ratios, and peak "
          "resident memory (budget: CPU <= " + ", ".join(f"{b:g} x the floor {n}" for n, b in CPU_BUDGETS.items()) + ")")
    for setting in settings:
        met = setting.cpu_ratio <= setting.cpu_budget
        all_met &= met
        w, h = setting.pairs[0].program.size
        head = f"{setting.name:8} {w}x{h} {setting.fps:2} fps"
        print(cost_line(head, setting.program, setting.floor, setting.pairs, f"budget {setting.cpu_budget:g}: {verdict(met)}"))
        if setting.bare:
            print(f"  {head} beside a bare widget: run time {setting.bare.run_s:.3f} s over one run, program "
                  f"per run / bare {setting.program.run_s / len(setting.pairs) / setting.bare.run_s:.2f}; "
                  f"VmHWM {setting.bare.hwm_kib / 1024:.1f} MiB  (reference)")
        for pair in setting.given_up:
            print(cost_line(f"{head} given up", pair.program, pair.floor, [pair], "(machine busy: measured again)"))
    return all_met


def report_startup(startup, earlier, count, loads):
    """Start-up against the bare window, and the tries given up on a busy machine; True when met."""
    met = startup.ratio <= STARTUP_BUDGET
    print(f"\nStart-up: launch to the first frame on screen, median of {count}, interleaved "
          f"(budget: <= {STARTUP_BUDGET:g} x the floor window; load {loads[0]:.2f}-{loads[1]:.2f})")
    print(startup.line(verdict(met)))
    for try_ in earlier:
        print(try_.line("(machine busy: measured again)"))
    return met


def report_paused(wakeups, fps, seconds):
    """Wake-ups of the paused program; True when within the budget."""
    met = wakeups <= PAUSED_WAKEUPS_BUDGET
    print(f"\nPaused after running at {fps} fps: the program's threads were scheduled {wakeups} times in "
          f"{seconds:g} s (budget: {PAUSED_WAKEUPS_BUDGET})  {verdict(met)}")
    return met
