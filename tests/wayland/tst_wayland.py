#!/usr/bin/python3
"""The real program on Wayland, as Debian 12's default desktop session runs it: a native client
(QT_QPA_PLATFORM=wayland, no X display at all) of a headless Weston. It starts and shows the
first frame, runs, opens the options dialog, applies a frame rate and exits cleanly. Commands go
through AT-SPI (Wayland lets no client send another's input); what a person sees is read from
Weston's screenshots. Window positions are the compositor's, so the scene is found on the screen.

Runs inside a private D-Bus session (see run.sh).
Usage: tst_wayland.py PATH-TO-doppler-effect
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared"))
import atspidriver as atspi  # noqa: E402
from atspidriver import Failure, check, passed, wait_for  # noqa: E402

PROGRAM = sys.argv[1]
SOCKET = "doppler-wayland-test"
# The designed client area and its bars, in pixels (scale 1), and the source's start point.
CLIENT_WIDTH, CLIENT_HEIGHT, TOOLBAR_HEIGHT, STATUSBAR_HEIGHT = 490, 338, 26, 19
XS0, YS0 = 98, 270


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("%s is not a PNG" % path)
    position, idat = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise Failure("unexpected PNG layout (depth %d, colour %d)" % (depth, colour))
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def white(pixel):
    return pixel == (255, 255, 255)


def black(pixel):
    return max(pixel) < 40


class Screen:
    def __init__(self, environment, folder):
        self.environment = environment
        self.folder = folder

    def shot(self):
        for old in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, old))
        subprocess.run(["weston-screenshooter"], cwd=self.folder, env=self.environment, timeout=20, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        names = [n for n in os.listdir(self.folder) if n.endswith(".png")]
        if len(names) != 1:
            raise Failure("weston-screenshooter wrote %s" % names)
        return read_png(os.path.join(self.folder, names[0]))


def find_scene(shot):
    """The visible part of the scene: rows of the screen white for exactly the client width, all
    starting at the same x. Returns (left, top of the client area) or None."""
    width, height, rows = shot
    found = {}
    for y in range(height):
        row, x = rows[y], 0
        while x < width:
            if white(row[x]):
                start = x
                while x < width and white(row[x]):
                    x += 1
                if x - start == CLIENT_WIDTH:
                    found.setdefault(start, []).append(y)
            else:
                x += 1
    if not found:
        return None
    left, ys = max(found.items(), key=lambda item: len(item[1]))
    # The longest block of such rows starts right below the toolbar: at frame 0 it runs down to
    # the wave fronts' and the duck's tops, about 230 rows.
    best_start, best_length, start, length = 0, 0, ys[0], 0
    for previous, y in zip([None] + ys, ys):
        if previous is not None and y == previous + 1:
            length += 1
        else:
            start, length = y, 1
        if length > best_length:
            best_start, best_length = start, length
    if best_length < 150:
        return None
    return left, best_start - TOOLBAR_HEIGHT


def duck_box(shot, scene):
    """Bounding box of what is neither white nor black in the visible scene: the duck."""
    _, _, rows = shot
    left, top = scene
    box = None
    for y in range(TOOLBAR_HEIGHT, CLIENT_HEIGHT - STATUSBAR_HEIGHT):
        for x in range(CLIENT_WIDTH):
            pixel = rows[top + y][left + x]
            if not white(pixel) and not black(pixel):
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    return box


def ink_centre(shot, scene, panel_left, panel_right):
    """The middle of the dark pixels in a stretch of the status bar, or None."""
    _, _, rows = shot
    left, top = scene
    xs = [x for y in range(CLIENT_HEIGHT - STATUSBAR_HEIGHT + 2, CLIENT_HEIGHT - 2)
          for x in range(panel_left + 2, panel_right - 2) if sum(rows[top + y][left + x]) < 330]
    return (min(xs) + max(xs) + 1) / 2 if xs else None


def run(bus, program, screen):
    import pyatspi

    # Natively on Wayland: Qt loaded its Wayland platform plugin and never the X one.
    def plugins():
        maps = open("/proc/%d/maps" % program.pid).read()
        return "libqwayland" in maps, "libqxcb" in maps
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the program on the accessibility bus", lambda: next(
        (a for a in desktop if a is not None and a.get_process_id() == program.pid), None))
    frame = wait_for("the main window", lambda: atspi.find_one(app, "frame", "Doppler Effect"))
    check(plugins() == (True, False), "the program runs as a native Wayland client, without X")

    # The first frame: the white scene with the duck at the start point, the status bar filled in.
    first = wait_for("the first frame on the screen", lambda: (lambda shot: (shot, find_scene(shot))
                                                               if find_scene(shot) else None)(screen.shot()))
    shot, scene = first
    passed("the scene is on the screen, 490 pixels wide, at %s (placed by the compositor)" % (scene,))
    first_duck = duck_box(shot, scene)
    check(first_duck is not None and XS0 - 6 <= first_duck[2] <= XS0 and YS0 - 20 < first_duck[1] < first_duck[3] < YS0 + 20,
          "frame 0: the duck ends at the start point x %d, on its line (box %s)" % (XS0, first_duck))
    for panel in ((150, 225), (345, CLIENT_WIDTH)):
        centre = ink_centre(shot, scene, *panel)
        check(centre is not None and abs(centre - sum(panel) / 2) <= 3,
              "the status panel at %d shows its number in its middle (%s)" % (panel[0], centre))
    check(atspi.status_values(frame) == ["音源の速さ（音速=1）", "0.2", "表示の速さ（コマ/秒）", "16"],
          "the status bar reads 0.2 and 16")

    # Runs, then stands still after Pause, the duck as far on as the frames say.
    atspi.press(atspi.find_one(frame, "push button", "スタート"))
    wait_for("frames to advance while running", lambda: atspi.scene_frame(frame) >= 5)
    atspi.press(atspi.find_one(frame, "push button", "一時停止"))
    atspi.expect_running(frame, False)
    paused_at = atspi.scene_frame(frame)
    time.sleep(0.3)
    check(atspi.scene_frame(frame) == paused_at, "it ran to frame %d and stays there after Pause" % paused_at)
    # The window shows the last frame or, after a repaint, the one composed after it; at 0.2 the
    # source moves one pixel a frame, and the duck's picture ends up to 6 pixels before it.
    wanted = (XS0 + paused_at - 7, XS0 + paused_at + 1)
    def duck_moved():
        box = duck_box(screen.shot(), scene)
        return box if box and box != first_duck and wanted[0] <= box[2] <= wanted[1] else None
    duck = wait_for("the duck at x %d-%d on the screen" % wanted, duck_moved)
    passed("the duck moved on to x %d on the screen (frame %d)" % (duck[2], paused_at))

    # The options dialog: a frame rate of 5 applied.
    atspi.press_without_waiting(bus, atspi.find_one(frame, "push button", "設定"))
    dialog = wait_for("the options dialog", lambda: atspi.find_one(app, "dialog", "設定"))
    check(atspi.scene_frame(frame) == 0, "the options dialog opened, the scene back at frame 0")
    edit = atspi.find_one(dialog, "text", "表示の速さ(コマ/秒)")
    spin = atspi.find_one(dialog, "spin button", "表示の速さの増減")
    spin.queryValue().currentValue = 5
    wait_for("the edit to hold 5", lambda: atspi.fresh(edit).queryText().getText(0, -1) == "5")
    atspi.press_without_waiting(bus, atspi.find_one(dialog, "push button", "OK"))
    wait_for("the dialog to close", lambda: not atspi.find_all(app, "dialog", "設定"))
    wait_for("the status bar to show 0.5 and 5", lambda: atspi.status_values(frame)[1::2] == ["0.5", "5"])
    passed("OK applied: the status bar reads 0.5 and 5")
    def panel_shows_new_rate():
        shot = screen.shot()
        centre = ink_centre(shot, scene, 345, CLIENT_WIDTH)
        return shot if centre is not None and abs(centre - (345 + CLIENT_WIDTH) / 2) <= 3 else None
    wait_for("the frame-rate panel on the screen", panel_shows_new_rate)
    atspi.press(atspi.find_one(frame, "push button", "スタート"))
    wait_for("frames to advance at the new rate", lambda: atspi.scene_frame(frame) >= 2)
    atspi.press(atspi.find_one(frame, "push button", "一時停止"))
    passed("it runs again after the new settings")

    # Exits through its menu, cleanly.
    exit_item = next(i for i in atspi.menu_items(frame, "設定(O)") if i.name == "終了(X)")
    atspi.press_without_waiting(bus, exit_item)
    code = program.wait(timeout=atspi.TIMEOUT)
    check(code == 0, "終了(X) ends the program with exit code 0")


def main():
    runtime = tempfile.mkdtemp(prefix="doppler-wayland-")
    os.chmod(runtime, 0o700)
    shots = os.path.join(runtime, "shots")
    os.mkdir(shots)
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    environment.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET)
    # Pixman renders, so that screenshots exist; --debug lets the screenshooter in.
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config",
                               "--socket=" + SOCKET, "--idle-time=0", "--width=1024", "--height=768", "--debug"],
                              env=environment, stdout=subprocess.DEVNULL, stderr=open(os.path.join(runtime, "weston.log"), "w"))
    launcher = program = None
    try:
        wait_for("Weston's socket", lambda: os.path.exists(os.path.join(runtime, SOCKET)))
        launcher, bus = atspi.start_registry()
        import pyatspi  # noqa: F401  (finds the accessibility bus when first imported)
        program_environment = dict(environment, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                   LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for scaling in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"):
            program_environment.pop(scaling, None)
        program = subprocess.Popen([PROGRAM], env=program_environment)
        run(bus, program, Screen(environment, shots))
        print("PASS")
        return 0
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAIL: %s" % failure, flush=True)
        print(open(os.path.join(runtime, "weston.log")).read()[-2000:])
        return 1
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        if launcher is not None:
            launcher.terminate()
            launcher.wait()
        weston.terminate()
        try:
            weston.wait(timeout=10)
        except subprocess.TimeoutExpired:
            weston.kill()
            weston.wait()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
