#!/usr/bin/python3
"""Takes the screenshots of docs/model.md from the real program: sets the speed in the options
dialog through AT-SPI, steps to a chosen frame with １コマ進む, and grabs the window.

    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \\
        /usr/bin/python3 docs/images/shoot.py build/release/shell/doppler-effect

Drives the program with tests/shared/atspidriver.py, as the accessibility test does, so it needs
the same packages (python3-pyatspi, at-spi2-core, dbus-daemon, xdotool) and ImageMagick.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "shared"))
import atspidriver as a11y  # noqa: E402

# file name, slider position (ratio × 10), frame to show
SHOTS = [
    ("screenshot.png", 5, 60),
    ("subsonic-0.5.png", 5, 140),
    ("sonic-1.0.png", 10, 60),
    ("supersonic-2.0.png", 20, 32),
]


def main():
    program_path = sys.argv[1]
    with a11y.running(program_path) as (program, bus):
        app, frame = a11y.find_program(program)
        window = a11y.x_window("Doppler Effect")
        for name, position, shown_frame in SHOTS:
            # The options command resets to frame 0; OK applies the new speed.
            a11y.press_without_waiting(bus, a11y.find_one(frame, "push button", "設定"))
            dialog = a11y.wait_for("the dialog", lambda: a11y.find_one(app, "dialog", "設定"))
            a11y.find_one(dialog, "slider").queryValue().currentValue = position
            a11y.press_without_waiting(bus, a11y.find_one(dialog, "push button", "OK"))
            a11y.wait_for("the dialog to close", lambda: not a11y.find_all(app, "dialog", "設定"))
            # The window shows each step's frame one step late: one more step brings it up.
            step = a11y.find_one(frame, "push button", "１コマ進む")
            for _ in range(shown_frame + 1):
                a11y.press(step)
            a11y.wait_for("frame %d" % (shown_frame + 1), lambda: a11y.scene_frame(frame) == shown_frame + 1)
            path = os.path.join(HERE, name)
            subprocess.run(["import", "-window", window, path], check=True)
            # No time stamps, so a rerun that draws the same pixels changes no file.
            subprocess.run(["mogrify", "-strip", "-define", "png:exclude-chunks=date,time", path], check=True)
            print("%s: position %d, frame %d" % (name, position, shown_frame))


if __name__ == "__main__":
    main()
