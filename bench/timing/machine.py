"""What the machine and a process spent, read from /proc: CPU time, run time, load and memory."""

import os
import time

from budgets import MAX_LOAD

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


def schedstat_total(pid, field):
    """One field of the scheduler's statistics summed over the process's threads: 0, the time on a
    core in ns; 2, how many times a thread was put on a core."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[field])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total


def run_time_seconds(pid):
    """The same CPU time to the nanosecond: the scheduler's run time summed over the threads.
    utime+stime come in clock ticks (10 ms), too coarse for the few tenths of a second the
    program spends in a run at its designed size."""
    return schedstat_total(pid, 0) / 1e9


def scheduled_count(pid):
    """How many times the scheduler has run any thread of the process: each wake-up is one."""
    return schedstat_total(pid, 2)


def machine_busy_seconds():
    """CPU time the whole machine spent busy, all cores, stolen time included."""
    with open("/proc/stat") as f:
        fields = [int(v) for v in f.readline().split()[1:9]]
    user, nice, system, _idle, _iowait, irq, softirq, steal = fields
    return (user + nice + system + irq + softirq + steal) / CLOCK_TICKS


def own_cpu_seconds():
    """This script's CPU time and that of every process it started and waited for, theirs included."""
    t = os.times()
    return t.user + t.system + t.children_user + t.children_system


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
