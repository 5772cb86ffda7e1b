#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program heard through Orca.

Starts a private X server, the accessibility bus on a private D-Bus session
(this script runs under dbus-run-session), Orca with its debug log in a file,
and the program over a small catalogue made for the run. Then it presses keys
as a person at the keyboard would, one step at a time, and after each step
prints what Orca said: the lines its log records as SPEECH OUTPUT. Nothing is
checked; the transcript is for a person to read (or to compare with an earlier
one).

Usage (under dbus-run-session, with Debian's own Python, which has the Atspi
bindings):

    dbus-run-session -- /usr/bin/python3 tests/screenreader/orca_session.py PROGRAM \
        [--keys FILE] [--log FILE] [--events] [--keep]

Steps, one a line, the way xdotool's own subcommands are written:

    key Tab             keys or key combinations, several on a line
    key ctrl+f
    type москва         text typed into whatever has the focus
    sleep 2             a pause, in seconds
    click Поиск         a mouse click on the middle of the visible object of
                        the program with that accessible name (a toolbar
                        button has no keyboard route of its own)
    press Записи/Добавить
                        the object's action (press, click, toggle) done
                        through the accessibility bus, for commands that no
                        key reaches (the names lead down from the window:
                        a menu, then its item; hidden ones too)
    focus Поиск         the keyboard focus given to the program's window of
                        that title
    # a comment         blank lines and comments are skipped

Debian packages it needs: orca (brings speech-dispatcher, python3-pyatspi,
gir1.2-atspi-2.0 and gir1.2-gtk-3.0), xvfb, xdotool, at-spi2-core, dbus,
python3-gi, gir1.2-atspi-2.0, locales (the Russian locale is made from its
sources when the system has not generated it), openbox (the window manager;
apt-get install --no-install-recommends is enough):

    apt-get install orca xvfb xdotool at-spi2-core dbus python3-gi gir1.2-atspi-2.0 locales
    apt-get install --no-install-recommends openbox
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from accessibility_client import atspi, find_application
from private_desktop import end_with_this_script, start_accessibility_bus, start_x_server
from session_catalogue import make_catalogue

WORK = None  # the run's temporary folder

# What Orca's debug log writes for each utterance: the quoted text, then the
# voice's name unless it is the default one, then the voice's settings (a
# Python dict, quotes and all).
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*(?:\{.*\})?\s*$", re.MULTILINE)

# A step is over once Orca's log has not grown for this long; an event that
# Orca handles late still lands in the step that caused it.
QUIET_SECONDS = 1.5
STEP_LIMIT_SECONDS = 10

DEFAULT_STEPS = """\
# The main window opens with the focus on the list. Into the tree, back into
# the list and a row down, into the tree again.
key Tab
key Tab
key Down
key Tab
# Казань, opened; its types: Общество, Центр and the one left empty.
key Down
key Right
key Down
key Down
key Down
# Back to the city, which Left then closes.
key Left
key Left
# Москва opened and closed on its own node.
key Up
key Right
key Left
# Enter on Казань narrows the list to it.
key Down
key Return
key Tab
key Tab
# The search window, its field, its criteria, the nationality drop-down: a
# step down in it, its list opened and closed with Escape. The search window
# asked for again (it is brought forward if still open), then closed with
# Escape.
key ctrl+f
type каз
key Tab
key Tab
key Down
key alt+Down
key Escape
key ctrl+f
key Escape
# The record editor's menu stays hidden: its item is pressed through the
# accessibility bus, which no keyboard user can do. Its fields lead to the
# nationality drop-down; Отмена has no keyboard route.
press Записи/Добавить
key Tab
key Tab
key Tab
key Tab
key Tab
click Отмена
# Выход through the menu bar, which Alt opens.
key alt
key Down
key Return
sleep 2
"""

RECORDS = [
    ("Армянская община", "Общество", "Акопян А. А.", "Москва", "ул. Тверская, 1", "Армяне"),
    ("Татарский культурный центр", "Центр", "Галиев Р. Р.", "Москва", "пр. Мира, 5", "Татары"),
    ("Региональная общественная организация «Союз народов Поволжья и Приуралья»", "Общество",
     "Иванов И. И.", "Москва", "ул. Арбат, 10", "Чуваши"),
    ("Азербайджанская диаспора", "Землячество", "Алиев Р. Р.", "Москва", "ул. Садовая, 3", "Азербайджанцы"),
    ("Дом дружбы народов", "Общество", "Иванова О. П.", "Казань", "ул. Баумана, 2", "Татары"),
    ("Ансамбль «Кавказ»", "Центр", "Алиев М. М.", "Казань", "ул. Пушкина, 3", "Армяне"),
    ("Марийское землячество", "", "Ямбаев С. С.", "Казань", "ул. Кремлёвская, 9", "Марийцы"),
    ("Грузинское землячество", "Землячество", "Беридзе Г. Г.", "Самара", "ул. Ленина, 7", "Грузины"),
    ("Немецкая национально-культурная автономия городского округа Самара", "Автономия",
     "Шмидт А. Ф.", "Самара", "ул. Фрунзе, 12", "Немцы"),
    ("Мордовский центр", "Центр", "Кузькин В. В.", "Самара", "ул. Мичурина, 4", "Мордва"),
    ("Украинская община", "Общество", "Шевчук Т. Г.", "Уфа", "пр. Октября, 20", "Украинцы"),
    ("Башкирский курултай", "Центр", "Хасанов Ф. Ф.", "Уфа", "ул. Ленина, 14", "Башкиры"),
]

NATIONALITIES = [
    "Абхазы", "Азербайджанцы", "Армяне", "Башкиры", "Белорусы", "Буряты", "Греки", "Грузины",
    "Евреи", "Казахи", "Корейцы", "Марийцы", "Мордва", "Немцы", "Осетины", "Поляки", "Татары",
    "Удмурты", "Узбеки", "Украинцы", "Чуваши", "Якуты",
]


# -- the X server, the buses, the locale ---------------------------------------------

# The window manager's settings: windows get the focus when they appear and
# when clicked, and no key is the window manager's, so every key of a step
# reaches the program.
WINDOW_MANAGER_SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
"""


def start_window_manager():
    """A window manager, as a desktop has: without one, a window that closes
    (a drop-down's list among them) leaves the keyboard focus nowhere, and
    the next key of a step is lost. None where openbox is not installed."""
    if shutil.which("openbox") is None:
        print("note: openbox is not installed; no window manager: the focus is lost whenever a window closes",
              flush=True)
        return None
    settings = os.path.join(WORK, "openbox.xml")
    with open(settings, "w") as file:
        file.write(WINDOW_MANAGER_SETTINGS)
    ready = os.path.join(WORK, "openbox.ready")
    manager = subprocess.Popen(["openbox", "--sm-disable", "--config-file", settings,
                                "--startup", "touch " + ready],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=end_with_this_script)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and manager.poll() is None:
        if os.path.exists(ready):
            return manager
        time.sleep(0.1)
    sys.exit("openbox did not start")


def russian_locale():
    """Environment for a Russian session: Orca takes its own messages and the
    role names it speaks (ATK's, from at-spi2-core's catalogue) from the
    locale, and gettext ignores a locale the C library cannot load. A system
    without ru_RU.UTF-8 generated gets one made from the locales package's
    sources into the run's folder."""
    available = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout.split()
    if any(name.lower().replace("-", "") == "ru_ru.utf8" for name in available):
        return {"LANG": "ru_RU.UTF-8", "LANGUAGE": "ru"}, "ru_RU.UTF-8 (the system's)"
    folder = os.path.join(WORK, "locale")
    os.makedirs(folder, exist_ok=True)
    made = subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(folder, "ru_RU.UTF-8")],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if os.path.isdir(os.path.join(folder, "ru_RU.UTF-8", "LC_MESSAGES")):
        return ({"LANG": "ru_RU.UTF-8", "LANGUAGE": "ru", "LOCPATH": folder},
                "ru_RU.UTF-8 (made by localedef for this run)")
    print("note: no ru_RU.UTF-8 locale ({}); Orca speaks English role names".format(made.stdout.strip()),
          flush=True)
    return {"LANG": "C.UTF-8", "LANGUAGE": "ru"}, "C.UTF-8 (no Russian locale could be had)"


# -- the catalogue -------------------------------------------------------------------

def make_fixture(program):
    return make_catalogue(WORK, program, RECORDS, NATIONALITIES)


# -- Orca ------------------------------------------------------------------------------

def orca_preferences():
    """Orca's settings folder for the run. A settings file that is already
    there is what keeps Orca from treating the start as its first; speech goes
    to no speech server (the log still records every utterance, and the
    machine needs no sound device), braille and sound are off."""
    folder = os.path.join(WORK, "orca")
    os.makedirs(folder)
    general = {
        "speechServerFactory": "",
        "enableSpeech": True,
        "enableBraille": False,
        "enableSound": False,
        "enableMouseReview": False,
        "firstStart": False,
        # Orca's defaults, spelled out because the transcript depends on them.
        "verbalizePunctuationStyle": 1,
        "speechVerbosityLevel": 1,
        "enableTutorialMessages": False,
        "enablePositionSpeaking": False,
        "enableMnemonicSpeaking": False,
    }
    settings = {"general": general,
                "profiles": {"default": {"profile": ["Default", "default"]}},
                "pronunciations": {}, "keybindings": {}}
    with open(os.path.join(folder, "user-settings.conf"), "w") as file:
        json.dump(settings, file, indent=4)
    # Orca writes its debug log through a block buffer, and a step's speech
    # would reach the file only with a later step's (or at Orca's end): the
    # customizations Orca loads from the settings folder make it line by line.
    with open(os.path.join(folder, "orca-customizations.py"), "w") as file:
        file.write("from orca import debug\n"
                   "if debug.debugFile is not None:\n"
                   "    debug.debugFile.reconfigure(line_buffering=True)\n")
    return folder


def other_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], stdout=subprocess.PIPE, text=True)
    return found.stdout.split()


def start_orca(environment, log):
    if other_orcas():
        # Orca refuses to start beside another one of the same user, and its
        # --replace would kill that one, wherever it runs.
        sys.exit("another Orca of this user is running (pids {}); end it first".format(" ".join(other_orcas())))
    orca = subprocess.Popen(["orca", "--user-prefs", orca_preferences(), "--debug-file", log],
                            env=environment, cwd=WORK, stdout=open(os.path.join(WORK, "orca.out"), "w"),
                            stderr=subprocess.STDOUT, preexec_fn=end_with_this_script)
    # Ready once it listens to the registry; its greeting is spoken just before.
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if orca.poll() is not None:
            break
        if "ORCA: Starting ATSPI registry." in read_log(log):
            return orca
        time.sleep(0.2)
    with open(os.path.join(WORK, "orca.out"), errors="replace") as out:
        sys.exit("Orca did not start:\n" + out.read()[-3000:])


def read_log(log, start=0):
    try:
        with open(log, "rb") as file:
            file.seek(start)
            return file.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return ""


def log_size(log):
    try:
        return os.path.getsize(log)
    except FileNotFoundError:
        return 0


def wait_for_quiet(log, start):
    """Waits until Orca's log has not grown for QUIET_SECONDS (at most
    STEP_LIMIT_SECONDS) and returns what was written since start."""
    deadline = time.monotonic() + STEP_LIMIT_SECONDS
    size = log_size(log)
    quiet_since = time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = log_size(log)
        if now != size:
            size, quiet_since = now, time.monotonic()
        elif time.monotonic() - quiet_since >= QUIET_SECONDS:
            break
    return read_log(log, start), size


def utterances(text):
    return [match.group(1) for match in SPEECH_LINE.finditer(text)]


# Orca's log lines that tell what happened around the speech: the events the
# program sent, the ones Orca passed over, where Orca put its focus.
EVENT_LINE = re.compile(r"(OBJECT EVENT: .*|SCRIPT: Skipping .*|ORCA: Changing locusOfFocus .*)")


def event_lines(text):
    return [match.group(1) for match in EVENT_LINE.finditer(text)]


# -- the program -----------------------------------------------------------------------

def start_program(program, folder, environment):
    env = dict(environment)
    env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    env.pop("QT_LOGGING_RULES", None)
    return subprocess.Popen([program], cwd=folder, env=env, preexec_fn=end_with_this_script,
                            stdout=subprocess.DEVNULL, stderr=open(os.path.join(WORK, "program.err"), "w"))


def visible_window(title, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^{}$".format(re.escape(title))],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    return None


def find_named(Atspi, root, name, depth=0):
    """The first showing object with the name under root, depth first; the
    insides of lists and trees are not searched (their rows are not controls)."""
    if depth > 40 or root is None:
        return None
    try:
        if root.get_name() == name and root.get_state_set().contains(Atspi.StateType.SHOWING):
            return root
        if root.get_role_name() in ("table", "tree", "tree table", "list"):
            return None
        count = root.get_child_count()
    except Exception:
        return None
    for index in range(count):
        hit = find_named(Atspi, root.get_child_at_index(index), name, depth + 1)
        if hit is not None:
            return hit
    return None


def find_path(Atspi, root, names, depth=0):
    """The object reached by the names, each searched for under the one
    before, showing or not."""
    if not names:
        return root
    if depth > 40 or root is None:
        return None
    try:
        count = root.get_child_count()
        if root.get_role_name() in ("table", "tree", "tree table"):
            return None
    except Exception:
        return None
    for index in range(count):
        child = root.get_child_at_index(index)
        try:
            if child is not None and child.get_name() == names[0]:
                hit = find_path(Atspi, child, names[1:])
                if hit is not None:
                    return hit
        except Exception:
            continue
        hit = find_path(Atspi, child, names, depth + 1)
        if hit is not None:
            return hit
    return None


def press(Atspi, pid, path):
    application = find_application(Atspi, pid)
    names = [name.strip() for name in path.split("/")]
    target = find_path(Atspi, application, names) if application is not None else None
    if target is None:
        return "nothing at «{}»".format(path)
    if "Action" not in target.get_interfaces() or target.get_n_actions() == 0:
        return "{} «{}» has no action".format(target.get_role_name(), path)
    actions = [target.get_action_name(index).lower() for index in range(target.get_n_actions())]
    chosen = next((index for index, name in enumerate(actions) if name in ("press", "click", "toggle", "activate")), 0)
    target.do_action(chosen)
    return "{} «{}»: {}".format(target.get_role_name(), path, actions[chosen])


def focus_window(title):
    window = visible_window(title, 5)
    if window is None:
        return "no window «{}»".format(title)
    # windowactivate asks the window manager; windowfocus does without one.
    activated = subprocess.run(["xdotool", "windowactivate", "--sync", window],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if activated.returncode != 0:
        subprocess.run(["xdotool", "windowfocus", "--sync", window])
    return None


def click(Atspi, pid, name):
    application = find_application(Atspi, pid)
    target = None
    if application is not None:
        for index in range(application.get_child_count()):
            target = find_named(Atspi, application.get_child_at_index(index), name)
            if target is not None:
                break
    if target is None:
        return "no visible object named «{}»".format(name)
    rect = target.get_extents(Atspi.CoordType.SCREEN)
    x, y = rect.x + rect.width // 2, rect.y + rect.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])
    return "{} «{}» at {},{}".format(target.get_role_name(), name, x, y)


# -- the steps -------------------------------------------------------------------------

def read_steps(path):
    if path is None:
        text = DEFAULT_STEPS
    else:
        with open(path, encoding="utf-8") as file:
            text = file.read()
    steps = []
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        verb = line.split(None, 1)[0]
        if verb not in ("key", "type", "sleep", "click", "press", "focus", "keydown", "keyup"):
            sys.exit("a step this script cannot take: " + line)
        steps.append(line)
    return steps


def take_step(step, Atspi, pid):
    """Does the step; returns a note on what it did, if there is one."""
    verb, _, rest = step.partition(" ")
    rest = rest.strip()
    if verb == "sleep":
        time.sleep(float(rest))
    elif verb == "type":
        # Cyrillic letters have no key on the server's keyboard map: xdotool
        # maps each onto a spare keycode for the moment it types it; the delay
        # gives the program time to see the map change.
        subprocess.run(["xdotool", "type", "--delay", "120", rest])
    elif verb == "click":
        return click(Atspi, pid, rest)
    elif verb == "press":
        return press(Atspi, pid, rest)
    elif verb == "focus":
        return focus_window(rest)
    else:
        subprocess.run(["xdotool", verb, "--delay", "80"] + rest.split())
    return None


NEEDED_COMMANDS = [("Xvfb", "xvfb"), ("orca", "orca"), ("xdotool", "xdotool"), ("dbus-send", "dbus"),
                   ("localedef", "libc-bin"), ("pgrep", "procps")]


def main():
    global WORK
    parser = argparse.ArgumentParser(description="The program heard through Orca.")
    parser.add_argument("program")
    parser.add_argument("--keys", help="a file of steps, one a line (default: a walk through the main window)")
    parser.add_argument("--log", help="keep Orca's whole debug log in this file")
    parser.add_argument("--events", action="store_true",
                        help="print, beside the speech, the events Orca received in each step")
    parser.add_argument("--keep", action="store_true", help="keep the run's temporary folder")
    parser.add_argument("--no-window-manager", action="store_true",
                        help="run without openbox (the focus is then lost whenever a window closes)")
    args = parser.parse_args()
    missing = [command for command, package in NEEDED_COMMANDS if shutil.which(command) is None]
    if missing:
        sys.exit("not installed: {} (Debian packages {})".format(
            ", ".join(missing), ", ".join(package for command, package in NEEDED_COMMANDS if command in missing)))
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit("run under dbus-run-session: the buses of this run must be its own")
    steps = read_steps(args.keys)
    program = os.path.abspath(args.program)
    # A program file being linked is there but empty or not yet executable.
    if not (os.path.isfile(program) and os.access(program, os.X_OK) and os.path.getsize(program) > 0):
        sys.exit("{} is not a finished program (being rebuilt? copy it elsewhere first)".format(program))

    WORK = tempfile.mkdtemp(prefix="tarmelon-orca-")
    log = os.path.join(WORK, "orca-debug.out")
    children = []
    status = 1
    try:
        children.append(("Xvfb", start_x_server()))
        manager = start_window_manager() if not args.no_window_manager else None
        if manager is not None:
            children.append(("openbox", manager))
        children.append(("the accessibility bus", start_accessibility_bus()))
        locale_environment, locale_note = russian_locale()
        home = os.path.join(WORK, "home")
        runtime = os.path.join(WORK, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        environment = dict(os.environ)
        for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE", "LOCPATH"):
            environment.pop(name, None)
        # A home of the run's own: neither Orca nor the program reads or leaves
        # settings of the person running this.
        environment.update(locale_environment, HOME=home, XDG_RUNTIME_DIR=runtime,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                           XDG_CACHE_HOME=os.path.join(home, ".cache"),
                           GSETTINGS_BACKEND="memory")
        print("locale: " + locale_note, flush=True)
        orca = start_orca(environment, log)
        children.append(("Orca", orca))
        program_copy, data_folder = make_fixture(program)
        Atspi = atspi()
        start = log_size(log)
        app = start_program(program_copy, data_folder, environment)
        children.append(("the program", app))
        window = visible_window("Тармелон")
        if window is None:
            sys.exit("the program's main window did not show")
        # The window manager gives a new window the focus; without one, this does.
        if manager is None:
            subprocess.run(["xdotool", "windowfocus", "--sync", window])
        text, start = wait_for_quiet(log, start)
        print("== start", flush=True)
        report(text, args.events)

        for step in steps:
            if app.poll() is not None:
                print("== the program has ended (status {}); the remaining steps are not taken".format(
                    app.returncode), flush=True)
                break
            before = log_size(log)
            note = take_step(step, Atspi, app.pid)
            text, _ = wait_for_quiet(log, before)
            print("== " + step + ("   [{}]".format(note) if note else ""), flush=True)
            report(text, args.events)
        status = 0
        if app.poll() is None:
            print("== the program is still running after the last step", flush=True)
        else:
            print("== the program ended with status {}".format(app.returncode), flush=True)
    finally:
        end(children)
        if args.log and os.path.exists(log):
            shutil.copyfile(log, args.log)
        errors = read_log(os.path.join(WORK, "program.err")) if WORK else ""
        if errors.strip():
            print("-- the program's standard error:")
            for line in errors.splitlines():
                print("   " + line)
        if args.keep:
            print("kept: " + WORK)
        else:
            shutil.rmtree(WORK, ignore_errors=True)
    return status


def x_focus():
    """The title of the X window that has the keyboard focus."""
    found = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return found.stdout.strip() or "(none)"


def report(text, events):
    if events:
        for line in event_lines(text):
            print("   . " + line.strip())
        print("   . X focus: " + x_focus())
    said = utterances(text)
    if not said:
        print("   (silence)")
    for line in said:
        print("   » " + line)
    sys.stdout.flush()


def end(children):
    """Ends what this script started, the last started first: each is asked,
    then made, to stop."""
    for name, process in reversed(children):
        if process.poll() is not None:
            continue
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            # Orca runs its handler of SIGTERM only when GLib's main loop
            # hands control back to Python, which an idle Orca never does.
            if name != "Orca":
                print("{} did not end when asked; killed".format(name), flush=True)
            process.kill()
            process.wait()


if __name__ == "__main__":
    sys.exit(main())
