"""Drives the real program through AT-SPI, as a screen reader would: starts it with accessibility
on, finds its main window on the accessibility bus, reads its tree and presses its controls.
Shared by the accessibility test (tests/a11y) and the screenshot script (docs/images/shoot.py).

Needs a private D-Bus session and an X display; pyatspi is imported only once the accessibility
bus is up (start_registry), since it looks for the bus when first imported.
"""

import contextlib
import os
import re
import subprocess
import time

TIMEOUT = 15.0   # seconds for anything the program has to do in answer to us


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it returns something true; fails with `what` on timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # an object may vanish between two calls while the tree changes
            last_error = error
        time.sleep(0.05)
    raise Failure("timed out waiting for %s%s" % (what, " (last error: %s)" % last_error if last_error else ""))


def start_registry():
    """The accessibility bus and its registry, inside this D-Bus session."""
    import dbus
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session = dbus.SessionBus()
    wait_for("the accessibility bus", lambda: session.name_has_owner("org.a11y.Bus"))
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    a11y_bus = dbus.bus.BusConnection(address)
    # The registry is activated on the accessibility bus; ask for it now rather than at first use.
    a11y_bus.activate_name_owner("org.a11y.atspi.Registry")
    # pyatspi finds the accessibility bus when it is first imported, so only now.
    import pyatspi  # noqa: F401
    return launcher, a11y_bus


def start_program(path):
    """The program on X with its accessibility on, in a UTF-8 locale."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               LANG="C.UTF-8", LC_ALL="C.UTF-8")
    return subprocess.Popen([path], env=env)


@contextlib.contextmanager
def running(path):
    """The accessibility bus with its registry, and the program at `path` on it: yields
    (program, accessibility bus). However the block ends, a program still running is killed and
    the bus launcher ended, so neither outlives the D-Bus session."""
    launcher, bus = start_registry()
    try:
        program = start_program(path)
        try:
            yield program, bus
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
    finally:
        launcher.terminate()
        launcher.wait()


def find_program(program):
    """The started program's application and main window on the accessibility bus."""
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the program on the accessibility bus", lambda: next(
        (a for a in desktop if a is not None and a.get_process_id() == program.pid), None))
    frame = wait_for("the main window", lambda: find_one(app, "frame", "Doppler Effect"))
    return app, frame


def x_window(title):
    """The X window id of the shown window with this exact title."""
    return wait_for("window %r" % title, lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
        capture_output=True, text=True).stdout.split())[0]


# ---------------------------------------------------------------------------------------------
# Reading the program's accessibility tree. Nothing is cached: every read asks the program.

def fresh(acc):
    acc.clearCache()
    return acc


def walk(acc):
    fresh(acc)
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def has_state(acc, state):
    return fresh(acc).getState().contains(state)


def find_all(root, role, name=None, showing=True):
    import pyatspi
    return [a for a in walk(root)
            if a.getRoleName() == role and (name is None or a.name == name)
            and (not showing or has_state(a, pyatspi.STATE_SHOWING))]


def find_one(root, role, name=None, showing=True):
    found = find_all(root, role, name, showing)
    if len(found) != 1:
        raise Failure("expected one %s named %r, found %d" % (role, name, len(found)))
    return found[0]


def scene_description(frame):
    return find_one(frame, "animation").description


def scene_frame(frame):
    """The frame the scene shows, as its description says."""
    match = re.match(r"コマ(-?\d+)。", scene_description(frame))
    if not match:
        raise Failure("the scene's description does not start with its frame: %r" % scene_description(frame))
    return int(match.group(1))


# ---------------------------------------------------------------------------------------------
# Pressing controls.

def press(acc):
    """Presses through the Action interface and waits for the answer."""
    action = acc.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    action.doAction(names.index("press"))


def press_without_waiting(bus, acc):
    """Sends the press as a message that expects no reply, for a caller that watches for its
    effect instead (a window that opens, a program that ends before it could answer)."""
    import dbus
    message = dbus.lowlevel.MethodCallMessage(acc.app.bus_name, acc.path, "org.a11y.atspi.Action", "DoAction")
    message.append(dbus.Int32(0), signature="i")
    message.set_no_reply(True)
    bus.send_message(message)
    bus.flush()


def check(condition, message):
    if not condition:
        raise Failure(message)
    passed(message)


def passed(message):
    """Reports a step that the waits and checks before it have already proved."""
    print("ok  " + message, flush=True)


def status_values(frame):
    bar = find_one(frame, "status bar")
    labels = find_all(bar, "label")
    return [label.name for label in labels]


def toolbar_buttons(frame):
    return find_all(find_one(frame, "tool bar"), "push button")


def menu_items(frame, menu_title):
    menu_bar = find_one(frame, "menu bar")
    title = find_one(menu_bar, "menu item", menu_title)
    return [a for a in walk(title) if a.getRoleName() == "menu item" and a is not title and a.name != menu_title]


def sensitive(acc):
    import pyatspi
    return has_state(acc, pyatspi.STATE_SENSITIVE) and has_state(acc, pyatspi.STATE_ENABLED)


def expect_held(frame):
    """While a modal window of the program is open, no command of the main window is available."""
    def all_held():
        controls = toolbar_buttons(frame) + menu_items(frame, "アクション(A)") + menu_items(frame, "設定(O)")
        return controls and not any(sensitive(c) for c in controls)
    wait_for("every command of the main window to be unavailable", all_held)
    passed("behind the modal window every command of the main window reads as unavailable")


def expect_running(frame, running):
    """The command states of Running or Stopped, as assistive technology sees them."""
    def states_match():
        buttons = {b.name: sensitive(b) for b in toolbar_buttons(frame)}
        actions = {i.name: sensitive(i) for i in menu_items(frame, "アクション(A)")}
        options = {i.name: sensitive(i) for i in menu_items(frame, "設定(O)")}
        stopped = not running
        want_buttons = {"リセット": stopped, "一時停止" if running else "スタート": True,
                        "１コマ進む": stopped, "設定": stopped}
        want_actions = {"スタート": stopped, "一時停止": True, "１コマ進む": stopped, "リセット": stopped}
        want_options = {"設定(O)...": stopped, "終了(X)": True}
        return buttons == want_buttons and actions == want_actions and options == want_options
    wait_for("the %s state of every command" % ("Running" if running else "Stopped"), states_match)
    passed("commands enabled and disabled as in the %s state" % ("Running" if running else "Stopped"))
