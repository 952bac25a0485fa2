#!/usr/bin/python3
"""Drives the real program as a screen reader and a keyboard user would: through AT-SPI it
presses the commands, reads the status bar and the scene, and fills in the options dialog;
through X key events it reaches every command from the menus and works the dialog.

Runs inside a private D-Bus session (see run.sh) on an X display.
Usage: tst_atspi.py PATH-TO-doppler-effect
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared"))
from atspidriver import (TIMEOUT, Failure, check, expect_held, expect_running, find_all, find_one,  # noqa: E402
                         find_program, fresh, has_state, menu_items, passed, press, running, scene_description,
                         scene_frame, status_values, toolbar_buttons, walk, wait_for, x_window)

SKIP = 77
PROGRAM = sys.argv[1]
JAPANESE = re.compile("[\u3040-\u30ff\u4e00-\u9fff\uff00-\uffef]")


# ---------------------------------------------------------------------------------------------
# What the program shows, read through the accessibility tree.

def check_described(root, roles):
    """Every control shown has a Japanese name and a Japanese description."""
    controls = [a for role in roles for a in find_all(root, role)]
    check(bool(controls), "found the controls (%s)" % ", ".join(roles))
    for acc in controls:
        label = "%s %r" % (acc.getRoleName(), acc.name)
        if not (JAPANESE.search(acc.name or "") or acc.name in ("OK", "Cancel") or re.fullmatch(r"[\d.]+", acc.name or "")):
            raise Failure("%s has no Japanese name" % label)
        if not JAPANESE.search(acc.description or ""):
            raise Failure("%s has no Japanese description (%r)" % (label, acc.description))
    print("ok  %d controls have Japanese names and descriptions" % len(controls), flush=True)


# ---------------------------------------------------------------------------------------------
# Keyboard: real key events through the X server.

def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(keys), check=True)


def focus_window(title):
    subprocess.run(["xdotool", "windowfocus", "--sync", x_window(title)], check=True)


def choose_from_menu(frame, mnemonic, menu_title, item_name):
    """Opens a menu with its Alt mnemonic, moves with the arrow keys to the item, presses Enter."""
    import pyatspi
    key("alt+" + mnemonic)
    items = wait_for("menu %s to open" % menu_title,
                     lambda: [i for i in menu_items(frame, menu_title) if has_state(i, pyatspi.STATE_SHOWING)])
    for _ in range(len(items) + 1):
        selected = [i.name for i in items if has_state(i, pyatspi.STATE_SELECTED) or has_state(i, pyatspi.STATE_FOCUSED)]
        if selected == [item_name]:
            key("Return")
            return
        key("Down")
        previous = selected
        wait_for("the highlight to move in %s" % menu_title, lambda: [
            i.name for i in items if has_state(i, pyatspi.STATE_SELECTED) or has_state(i, pyatspi.STATE_FOCUSED)] != previous,
            timeout=3)
    raise Failure("%s is not reachable with the arrow keys in menu %s" % (item_name, menu_title))


def wait_for_event(kind, trigger, accept=lambda event: True):
    """Does trigger() and returns the first event of the kind that accept() takes, as a screen
    reader learns of it."""
    import pyatspi
    from gi.repository import GLib
    seen = []

    def listener(event):
        if accept(event):
            seen.append(event)
    pyatspi.Registry.registerEventListener(listener, kind)
    try:
        trigger()
        context = GLib.MainContext.default()
        deadline = time.monotonic() + TIMEOUT
        while not seen and time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.02)
    finally:
        pyatspi.Registry.deregisterEventListener(listener, kind)
    if not seen:
        raise Failure("no %s event" % kind)
    return seen[0]


def wait_for_focus(trigger):
    """Does trigger() and returns the first object that the focus then moves to."""
    return wait_for_event("object:state-changed:focused", trigger, lambda event: event.detail1).source


def focused_control(root):
    import pyatspi
    return [a for a in walk(root) if has_state(a, pyatspi.STATE_FOCUSED)]


def tab_to(dialog, role, name):
    for _ in range(8):
        if any(a.getRoleName() == role and a.name == name for a in focused_control(dialog)):
            return
        key("Tab")
        time.sleep(0.1)
    raise Failure("Tab never reached the %s %r" % (role, name))


# ---------------------------------------------------------------------------------------------

def run(bus, program):
    app, frame = find_program(program)
    passed("the main window 'Doppler Effect' is on the accessibility bus")

    # What a screen reader finds.
    check([b.name for b in toolbar_buttons(frame)] == ["リセット", "スタート", "１コマ進む", "設定"],
          "toolbar buttons are named after their actions")
    check_described(frame, ["push button", "label", "animation", "tool bar", "status bar", "menu bar"])
    check(status_values(frame) == ["音源の速さ（音速=1）", "0.2", "表示の速さ（コマ/秒）", "16"],
          "status bar reads 音源の速さ（音速=1） 0.2 表示の速さ（コマ/秒） 16")
    check(scene_frame(frame) == 0 and "音速の0.2倍" in scene_description(frame),
          "the scene describes frame 0 at 0.2 times the speed of sound")
    expect_running(frame, False)

    # Start and Pause through the accessibility interface.
    press(find_one(frame, "push button", "スタート"))
    expect_running(frame, True)
    wait_for("frames to advance while running", lambda: scene_frame(frame) >= 3)
    passed("the scene's frame advances while running")
    press(find_one(frame, "push button", "一時停止"))
    expect_running(frame, False)
    paused_at = scene_frame(frame)
    time.sleep(0.3)
    check(scene_frame(frame) == paused_at, "the frame stays at %d after Pause" % paused_at)

    # The options dialog, through the accessibility interface. The press is answered while the
    # dialog is open: a screen reader is not kept waiting for the user.
    started = time.monotonic()
    press(find_one(frame, "push button", "設定"))
    replied = time.monotonic() - started
    dialog = wait_for("the options dialog", lambda: find_one(app, "dialog", "設定"))
    check(True, "pressing 設定 was answered after %.2f s, with the dialog still open" % replied)
    check(scene_frame(frame) == 0, "opening the options resets the scene to frame 0")
    expect_held(frame)
    check_described(dialog, ["slider", "text", "spin button", "push button"])
    slider = find_one(dialog, "slider", "音源の速さ（音速=1）")
    edit = find_one(dialog, "text", "表示の速さ(コマ/秒)")
    check(slider.queryValue().currentValue == 5 and "音速の0.5倍" in slider.description,
          "the slider starts at 5 and describes 0.5")
    check(edit.queryText().getText(0, -1) == "16", "the frame-rate edit holds 16")
    slider.queryValue().currentValue = 20
    wait_for("the ratio label to show 2", lambda: find_all(dialog, "label", "2"))
    wait_for("the slider to describe 2", lambda: "音速の2倍" in fresh(slider).description)
    passed("setting the slider to 20 shows 2 beside it and in its description")
    edit.queryEditableText().setTextContents("10")
    wait_for("the edit to hold 10", lambda: fresh(edit).queryText().getText(0, -1) == "10")
    passed("the frame-rate edit takes 10")
    # The up-down, as a screen reader meets it: a spin button with its value, range, step and actions.
    spin = find_one(dialog, "spin button", "表示の速さの増減")
    value = spin.queryValue()
    action = spin.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    print("    spin button: value %g, minimum %g, maximum %g, step %g, actions %s" % (
        value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement, names), flush=True)
    check((value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement) == (10, 1, 20, 1),
          "the up-down is a spin button at 10, from 1 to 20 in steps of 1")
    check("表示の速さ" in spin.description, "the spin button keeps its Japanese description")
    for _ in range(2):
        event = wait_for_event("object:property-change:accessible-value",
                               lambda: action.doAction(names.index("Increase")),
                               lambda event: event.source == spin)
    wait_for("the edit to hold 12", lambda: fresh(edit).queryText().getText(0, -1) == "12")
    check(fresh(spin).queryValue().currentValue == 12, "Increase twice: the edit and the spin button read 12, announced")
    action.doAction(names.index("Decrease"))
    wait_for("the edit to hold 11", lambda: fresh(edit).queryText().getText(0, -1) == "11")
    fresh(spin).queryValue().currentValue = 10
    wait_for("the edit to hold 10 again", lambda: fresh(edit).queryText().getText(0, -1) == "10")
    passed("Decrease gives 11; setting the value to 10 writes 10 into the edit")
    press(find_one(dialog, "push button", "OK"))
    wait_for("the dialog to close", lambda: not find_all(app, "dialog", "設定"))
    wait_for("the status bar to show 2 and 10", lambda: status_values(frame)[1::2] == ["2", "10"])
    passed("after OK the status bar reads 2 and 10")
    expect_running(frame, False)
    check("音速の2倍" in scene_description(frame) and "1コマに10ピクセル" in scene_description(frame),
          "the scene describes a source at twice the speed of sound, 10 pixels a frame")
    check("衝撃波" in scene_description(frame), "the scene mentions the shock cone")

    # A rejected text: the error box holds the main window's commands until it closes, and then
    # every command returns as it was; nothing is applied.
    press(find_one(frame, "push button", "設定"))
    dialog = wait_for("the options dialog", lambda: find_one(app, "dialog", "設定"))
    find_one(dialog, "text", "表示の速さ(コマ/秒)").queryEditableText().setTextContents("abc")
    press(find_one(dialog, "push button", "OK"))
    box = wait_for("the error box", lambda: (find_all(app, "alert") or [None])[0])
    check(any("は整数ではありません" in (a.name or "") for a in walk(box)), "the error box says 'abc' is not an integer")
    expect_held(frame)
    for name in ("スタート", "１コマ進む", "設定"):
        # A screen reader offers no press on an unavailable button; any action it does offer is tried.
        action = find_one(frame, "push button", name).queryAction()
        for i in range(action.nActions):
            action.doAction(i)
    time.sleep(0.3)
    check(scene_frame(frame) == 0 and not find_all(app, "dialog", "設定") and find_all(app, "alert"),
          "pressing スタート, １コマ進む and 設定 behind the error box does nothing")
    press(find_one(box, "push button", "OK"))
    wait_for("the error box to close", lambda: not find_all(app, "alert"))
    expect_running(frame, False)
    check(status_values(frame)[1::2] == ["2", "10"], "the rejected text applied nothing: the status bar still reads 2 and 10")

    # Every command from the keyboard, through the menus, with the captions unchanged.
    check([i.name for i in menu_items(frame, "設定(O)")] == ["設定(O)...", "終了(X)"],
          "menu 設定(O) holds 設定(O)... and 終了(X)")
    check([i.name for i in menu_items(frame, "アクション(A)")] == ["スタート", "一時停止", "１コマ進む", "リセット"],
          "menu アクション(A) holds スタート, 一時停止, １コマ進む, リセット")
    focus_window("Doppler Effect")
    choose_from_menu(frame, "a", "アクション(A)", "スタート")
    expect_running(frame, True)
    choose_from_menu(frame, "a", "アクション(A)", "一時停止")
    expect_running(frame, False)
    choose_from_menu(frame, "a", "アクション(A)", "リセット")
    wait_for("frame 0 after リセット", lambda: scene_frame(frame) == 0)
    choose_from_menu(frame, "a", "アクション(A)", "１コマ進む")
    wait_for("frame 1 after １コマ進む", lambda: scene_frame(frame) == 1)
    passed("アクション(A): スタート, 一時停止, リセット and １コマ進む work from the keyboard")

    # The dialog with Tab, arrows, Enter and Esc.
    choose_from_menu(frame, "o", "設定(O)", "設定(O)...")
    dialog = wait_for("the options dialog", lambda: find_one(app, "dialog", "設定"))
    slider = find_one(dialog, "slider", "音源の速さ（音速=1）")
    edit = find_one(dialog, "text", "表示の速さ(コマ/秒)")
    tab_to(dialog, "slider", "音源の速さ（音速=1）")
    key(*["Left"] * 10)
    wait_for("the slider at 10", lambda: fresh(slider).queryValue().currentValue == 10)
    wait_for("the ratio label to show 1", lambda: find_all(dialog, "label", "1"))
    tab_to(dialog, "text", "表示の速さ(コマ/秒)")
    key("Up", "Up")
    wait_for("the edit to hold 12", lambda: fresh(edit).queryText().getText(0, -1) == "12")
    passed("Tab reaches the slider and the edit; arrows move them (1, 12)")
    # Qt's own menu for the edit speaks Japanese too. A popup menu is no child of the application
    # in the tree: a screen reader meets it through the focus moving onto its first item.
    key("Menu")
    item = wait_for_focus(lambda: key("Down"))
    popup = item.parent
    texts = [fresh(child).name.split("\t")[0] for child in (popup.getChildAtIndex(i) for i in range(popup.childCount))
             if child.getRoleName() == "menu item"]
    check(texts == ["元に戻す(U)", "やり直す(R)", "切り取り(T)", "コピー(C)", "貼り付け(P)", "削除", "すべてを選択"],
          "the edit's context menu reads %s" % ", ".join(texts))
    key("Escape")
    import pyatspi
    wait_for("the context menu to close", lambda: not has_state(popup, pyatspi.STATE_SHOWING))
    check(find_all(app, "dialog", "設定") and fresh(edit).queryText().getText(0, -1) == "12",
          "Esc closed only the menu: the dialog is open and the edit still holds 12")
    key("Escape")
    wait_for("Esc to close the dialog", lambda: not find_all(app, "dialog", "設定"))
    check(status_values(frame)[1::2] == ["2", "10"], "Esc applies nothing: the status bar still reads 2 and 10")

    choose_from_menu(frame, "o", "設定(O)", "設定(O)...")
    dialog = wait_for("the options dialog again", lambda: find_one(app, "dialog", "設定"))
    check(find_all(dialog, "label", "1") and find_one(dialog, "text").queryText().getText(0, -1) == "12",
          "the dialog kept 1 and 12 after Esc")
    key("Return")
    wait_for("Enter to close the dialog", lambda: not find_all(app, "dialog", "設定"))
    wait_for("the status bar to show 1 and 12", lambda: status_values(frame)[1::2] == ["1", "12"])
    passed("Enter presses OK: the status bar reads 1 and 12")

    choose_from_menu(frame, "o", "設定(O)", "終了(X)")
    code = program.wait(timeout=TIMEOUT)
    check(code == 0, "終了(X) from the keyboard ends the program (exit code 0)")


def main():
    if not os.environ.get("DISPLAY"):
        print("SKIP: no X display (run under xvfb-run)")
        return SKIP
    try:
        import dbus  # noqa: F401
        import gi  # noqa: F401
    except ImportError as error:
        print("SKIP: %s (Debian: python3-pyatspi, python3-dbus)" % error)
        return SKIP

    with running(PROGRAM) as (program, bus):
        try:
            run(bus, program)
            print("PASS")
            return 0
        except Failure as failure:
            print("FAIL: %s" % failure, flush=True)
            return 1


if __name__ == "__main__":
    sys.exit(main())
