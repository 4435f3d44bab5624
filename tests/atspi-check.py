#!/usr/bin/python3
"""What a screen reader finds in the running kiosk, asked over AT-SPI as Orca asks it.

    atspi-check.py PROGRAM ASSETS SEED_DB

Starts the program in a fresh working folder (1.mp3 and 1.gif from ASSETS, the seed price
list) on the accessibility bus that tests/accessibility-bus.sh provides, and goes through it as a person with a screen
reader does: on the main menu, the price list (opened with "Прайс", left with "<<<<<") and
the bill (opened with "Счет", left with its picture "Меню", through the picture's press
action) every object reads in Russian (the price list's caption "Form11" and its label
"Price" stand as the screen shows them), every button has a press action, and the price
list's row indicators read as their rows; "Выход" then ends the program with status 0.
Only screens on view are there to read.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

program, assets, seed = (os.path.abspath(a) for a in sys.argv[1:4])
workdir = tempfile.mkdtemp()
for name in ("1.mp3", "1.gif"):
    shutil.copy(os.path.join(assets, name), workdir)
shutil.copy(seed, os.path.join(workdir, "tavum.mdb"))
failures = []
LATIN = re.compile("[A-Za-z]")
SHOWN_IN_LATIN = {"Form11", "Price"}  # what the price list screen itself shows


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr, flush=True)


def pump(seconds):
    """Lets the bus's events in for this long."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(what, predicate, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = predicate()
        except Exception:  # an object that went away while it was asked
            value = None
        if value:
            return value
        pump(0.1)
    fail("timed out waiting for " + what)
    return None


# What a screen reader would announce of its own accord: where the focus goes. Only a screen
# on view may take it.
announced = []


def focus_moved(event):
    if event.type.startswith("object:state-changed:focused") and not event.detail1:
        return
    try:
        window = event.source
        while window is not None and window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_FILLER,
                                                               pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG):
            window = window.parent
        announced.append((event.type, event.source.name, window.name if window else "",
                          bool(window) and showing(window)))
    except Exception as error:  # gone before it could be asked
        announced.append((event.type, "?", str(error), True))


pyatspi.Registry.registerEventListener(focus_moved, "focus:", "object:state-changed:focused")


def descendants(obj):
    """The object and everything under it, depth first."""
    found = [obj]
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            found.extend(descendants(child))
    return found


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def actions(obj):
    """The names of its actions, in lower case ("press")."""
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i).lower() for i in range(action.nActions)]


def press(obj):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = [n.lower() for n in names].index("press")
    action.doAction(index)


kiosk = subprocess.Popen([program], cwd=workdir)
try:
    def application():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == kiosk.pid:
                return app
        return None

    app = wait_for("the kiosk on the accessibility bus", application)
    if app is None:
        sys.exit(1)

    def frame(title):
        for i in range(app.childCount):
            f = app.getChildAtIndex(i)
            if f is not None and f.name == title:
                return f
        return None

    def button(screen, name):
        for obj in descendants(screen):
            if obj.getRole() == pyatspi.ROLE_PUSH_BUTTON and obj.name == name:
                return obj
        return None

    def on_view(title):
        return lambda: frame(title) if showing(frame(title)) else None

    # Only the screens on view are there for a screen reader; start-up has ended once the
    # main menu is.
    menu = wait_for("the main menu on view", on_view("ЛАВЕНТИРА"))
    if menu is None:
        sys.exit(1)

    objects = 0

    def read(screen):
        """Every object of a screen reads in Russian; every button can be pressed."""
        global objects
        indicators = []
        for obj in descendants(screen):
            objects += 1
            name, description, role = obj.name or "", obj.description or "", obj.getRole()
            where = "%s / %s %r" % (screen.name, obj.getRoleName(), name)
            if (LATIN.search(name) and name not in SHOWN_IN_LATIN) or LATIN.search(description):
                fail("%s reads in English (%r)" % (where, description))
            if role == pyatspi.ROLE_PUSH_BUTTON and "press" not in actions(obj):
                fail(where + " is a button without a press action")
            if role == pyatspi.ROLE_TABLE_ROW_HEADER:
                indicators.append(name)
        return indicators

    pump(1)
    for kind, name, window, window_showing in announced:
        if not window_showing:
            fail("%s of %r on the hidden screen %r" % (kind, name, window))
    read(menu)
    music = button(menu, "Музыка")
    if music is None or "press" not in actions(music):
        fail("the main menu's picture \"Музыка\" is no button with a press action")

    # The price list, and back with its button "<<<<<".
    press(button(menu, "Прайс"))
    prices = wait_for("the price list on view", on_view("Form11"))
    if prices is not None:
        indicators = read(prices)
        if len(indicators) != 39 or indicators[:2] != ["Строка 1, текущая", "Строка 2"]:
            fail("the price list's row indicators read %r" % indicators[:3])
        press(button(prices, "<<<<<"))
        wait_for("the main menu back on view after \"<<<<<\"", on_view("ЛАВЕНТИРА"))

    # "Счет" opens the bill; the bill's picture "Меню" goes back to the main menu.
    press(button(menu, "Счет"))
    bill = wait_for("the bill on view", on_view("Есептеу Бөлімі"))
    if bill is not None:
        read(bill)
        back = button(bill, "Меню")
        if back is None or "press" not in actions(back):
            fail("the bill's picture \"Меню\" is no button with a press action")
        else:
            press(back)
            wait_for("the main menu back on view after \"Меню\"",
                     lambda: on_view("ЛАВЕНТИРА")() and not on_view("Есептеу Бөлімі")())
    if objects < 300:
        fail("only %d objects read on the three screens" % objects)

    press(button(menu, "Выход"))
    try:
        status = kiosk.wait(30)
        if status != 0:
            fail("the program ended with status %d after \"Выход\"" % status)
    except subprocess.TimeoutExpired:
        fail("the program did not end after \"Выход\"")
    print("%d objects read, %d failures" % (objects, len(failures)))
finally:
    if kiosk.poll() is None:
        kiosk.kill()
        kiosk.wait()
    shutil.rmtree(workdir, ignore_errors=True)
sys.exit(1 if failures else 0)
