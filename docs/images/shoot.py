#!/usr/bin/python3
"""Takes the screenshots of docs/model.md from the real program: sets the speed in the options
dialog through AT-SPI, steps to a chosen frame with １コマ進む, and grabs the window.

    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \\
        /usr/bin/python3 docs/images/shoot.py build/release/shell/doppler-effect

Uses the helpers of the accessibility test (tests/a11y), so it needs the same packages.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "a11y"))
import tst_atspi as a11y  # noqa: E402

# file name, slider position (ratio × 10), frame to show
SHOTS = [
    ("screenshot.png", 5, 60),
    ("subsonic-0.5.png", 5, 140),
    ("sonic-1.0.png", 10, 60),
    ("supersonic-2.0.png", 20, 32),
]


def main():
    program_path = sys.argv[1]
    launcher, bus = a11y.start_registry()
    import pyatspi
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               LANG="C.UTF-8", LC_ALL="C.UTF-8")
    program = subprocess.Popen([program_path], env=env)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = a11y.wait_for("the program", lambda: next(
            (a for a in desktop if a is not None and a.get_process_id() == program.pid), None))
        frame = a11y.wait_for("the main window", lambda: a11y.find_one(app, "frame", "Doppler Effect"))
        window = a11y.wait_for("the window id", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Doppler Effect$"],
            capture_output=True, text=True).stdout.split())[0]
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
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        launcher.terminate()
        launcher.wait()


if __name__ == "__main__":
    main()
