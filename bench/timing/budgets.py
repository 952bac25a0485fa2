"""The sizes and rates measured, the budgets each figure is held to, and when the machine counts
as too busy to say anything of the program."""

DESIGNED_CLIENT = (490, 338)
DESIGNED_SCREEN = (1280, 1024)  # room for the window at its designed size and place
UHD = (3840, 2160)
RATES = {16: 62, 20: 50}  # frames per second -> the interval the program sets, in ms
TICK_LOG_RULES = "doppler.ticks.debug=true"

MEAN_BUDGET = 0.01       # mean tick period within 1 % of the set interval
P95_BUDGET_MS = 2.0      # 95th percentile of |period - interval|
# The floor is the program's own window, bars, texts and fonts included, whose scene only fills
# white. Program CPU time / floor CPU time, by size: at 4K the program shows only what changed while
# the floor repaints everything.
CPU_BUDGETS = {"designed": 1.15, "4K": 0.5}
STARTUP_BUDGET = 1.2     # program start-up / floor window start-up, launch to first frame on screen
PAUSED_WAKEUPS_BUDGET = 0  # times any thread of the paused program is scheduled while nothing happens
PAUSED_SECONDS = 10.0
MAX_LOAD = 1.0           # 1-minute load average above which measuring waits
MAX_OTHERS = 0.15        # other processes' average use of the cores above which a miss is measured again
