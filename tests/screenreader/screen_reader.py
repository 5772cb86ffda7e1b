#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's session with the program.

Starts a private X server, the accessibility bus on a private D-Bus session
(this script runs under dbus-run-session) and the program with Qt's AT-SPI
bridge forced on, then acts as a screen reader would over AT-SPI: walks every
object of every window, reads every cell of the list and every node of the
tree, moves the focus through the controls, searches through the search
window's button, narrows the list with a click on a tree node, does a whole
search with the keys alone, listening to what the program says as the focus
moves, and ends the program with its "Выход" button. Fails on a crash, on an object that does not
answer, on a control without a name, and on any warning of Qt's accessibility
code on the program's standard error.

Usage: screen_reader.py <program>    (under dbus-run-session)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from accessibility_client import atspi, find_application
from close_window import WindowNotFound, close_window
from private_desktop import end_with_this_script, start_accessibility_bus, start_x_server
from session_catalogue import make_catalogue

PROGRAM = sys.argv[1]
WORK = None  # the test's temporary folder

# Lines of the program's standard error that come from Qt's accessibility code
# ("QAccessibleTable::cellAt: invalid index", "Cannot create accessible child
# interface", "Invalid child in QAccessibleEvent"), its AT-SPI bridge
# ("AtSpiAdaptor", category qt.accessibility.atspi) or its D-Bus connection;
# any of them fails the test.
ACCESSIBILITY_WARNING = re.compile(r"QAccessible|accessib|AtSpi|org\.a11y|QDBus", re.IGNORECASE)

failures = []
VERBOSE = bool(os.environ.get("SCREEN_READER_VERBOSE"))


def fail(text):
    failures.append(text)
    print("FAIL: " + text, flush=True)


def check(condition, text):
    if not condition:
        fail(text)
    return condition


# -- the X server, the accessibility bus and the program ------------------------

def make_fixture():
    """The test's catalogue, in a temporary folder of its own."""
    global WORK
    WORK = tempfile.mkdtemp(prefix="tarmelon-screen-reader-")
    return make_catalogue(WORK, PROGRAM, RECORDS, NATIONALITIES, reference_lists=True)


RECORDS = [
    ("Армянская община", "Общество", "Акопян А. А.", "Москва", "ул. Тверская, 1", "Армяне"),
    ("Татарский центр", "Центр", "Галиев Р. Р.", "Москва", "пр. Мира, 5", "Татары"),
    ("Дом дружбы", "Общество", "Иванов И. И.", "Казань", "ул. Баумана, 2", "Татары"),
    ("Грузинское землячество", "Землячество", "Беридзе Г. Г.", "Самара", "ул. Ленина, 7", "Грузины"),
    ("Ансамбль «Кавказ»", "Центр", "Алиев М. М.", "Казань", "ул. Пушкина, 3", "Армяне"),
    ("Клуб без типа", "", "Петров П. П.", "Самара", "ул. Садовая, 9", "Армяне"),
]

# What a screen reader reads for a tree node: its text, or this for none.
EMPTY_NODE = "(пусто)"


NATIONALITIES = ["Армяне", "Грузины", "Татары"]


class Program:
    def __init__(self, program, folder):
        env = dict(os.environ)
        runtime = os.path.join(WORK, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   LC_ALL="C.UTF-8")
        env.pop("QT_LOGGING_RULES", None)
        self.process = subprocess.Popen([program], cwd=folder, env=env, preexec_fn=end_with_this_script,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.stderr = []
        self.reader = threading.Thread(target=self._read_stderr, daemon=True)
        self.reader.start()

    def _read_stderr(self):
        for line in self.process.stderr:
            self.stderr.append(line.decode("utf-8", "replace").rstrip("\n"))


# -- the screen reader -----------------------------------------------------------

def wait_for(condition, seconds=20, what="a condition"):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = condition()
        except Exception:  # the object may not be there yet
            value = None
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)
    return None


def states(Atspi, accessible):
    state_set = accessible.get_state_set()
    return {state for state in Atspi.StateType.__enum_values__.values() if state_set.contains(state)}


def describe(accessible):
    return "{} «{}»".format(accessible.get_role_name(), accessible.get_name())


# Controls a person works with: each must have a name to be read out.
NAMED_ROLES = {"push button", "toggle button", "radio button", "check box", "table", "tree",
               "tree table", "list", "menu item", "menu", "page tab", "slider"}
LABELLED_ROLES = {"text", "entry", "combo box", "spin button"}


class Walk:
    """What one walk over a window's objects found."""

    def __init__(self):
        self.objects = 0
        self.cells = []     # the texts of every cell of tables, in reading order
        self.nodes = []     # the texts of every node of trees
        self.focusable = []


def walk(Atspi, accessible, found, path, depth=0):
    found.objects += 1
    role = accessible.get_role_name()
    name = accessible.get_name()
    here = path + "/" + "{}«{}»".format(role, name)
    if VERBOSE:
        print(here, action_names(accessible), flush=True)
    object_states = states(Atspi, accessible)
    interfaces = set(accessible.get_interfaces())
    visible = Atspi.StateType.SHOWING in object_states
    if visible and role in LABELLED_ROLES:
        # A field is named by its label (on this platform a drop-down list's
        # name is its current item).
        relations = accessible.get_relation_set()
        labels = [r.get_target(t).get_name() for r in relations
                  if r.get_relation_type() == Atspi.RelationType.LABELLED_BY
                  for t in range(r.get_n_targets())]
        check(any(labels), "a field without a label: " + here)
    elif visible and role in NAMED_ROLES and not name:
        fail("a control without a name: " + here)
    if "Text" in interfaces:
        accessible.get_text(0, -1)
    if "Action" in interfaces:
        action_names(accessible)
    if "Component" in interfaces:
        accessible.get_extents(Atspi.CoordType.SCREEN)
    if visible and Atspi.StateType.FOCUSABLE in object_states and role not in ("table cell", "list item"):
        found.focusable.append(accessible)
    if "Table" in interfaces and role == "table":
        read_table(Atspi, accessible, found, here)
        return  # its children are the cells just read
    if role in ("tree", "tree table"):
        read_tree(Atspi, accessible, found, here)
        return
    count = accessible.get_child_count()
    for index in range(count):
        child = accessible.get_child_at_index(index)
        if not check(child is not None, "child {} of {} does not answer".format(index, here)):
            continue
        check(child.get_index_in_parent() == index,
              "child {} of {} says it is child {}".format(index, here, child.get_index_in_parent()))
        walk(Atspi, child, found, here, depth + 1)


def read_table(Atspi, table, found, path):
    rows, columns = table.get_n_rows(), table.get_n_columns()
    for column in range(columns):
        # Qt 6.4 finds a column's header through the column's cell in the first
        # row, and an empty table has none: it answers that there is no header
        # and warns. A screen reader asks for the header of a cell it reads, so
        # it asks only when there are rows.
        if rows > 0:
            header = table.get_column_header(column)
            check(header is not None and header.get_name() != "",
                  "column {} of {} has no header".format(column, path))
        table.get_column_description(column)
    for row in range(rows):
        cells = []
        for column in range(columns):
            cell = table.get_accessible_at(row, column)
            if not check(cell is not None, "cell {},{} of {} does not answer".format(row, column, path)):
                continue
            cells.append(cell.get_name())
            states(Atspi, cell)
            index = table.get_index_at(row, column)
            check(table.get_row_at_index(index) == row and table.get_column_at_index(index) == column,
                  "cell {},{} of {} has index {} that maps back elsewhere".format(row, column, path, index))
        found.cells.append(cells)
    # What a screen reader asks on entering a table: the selection, the
    # children one by one.
    table.get_selected_rows()
    table.get_n_selected_rows()
    for index in range(table.get_child_count()):
        child = table.get_child_at_index(index)
        check(child is not None, "child {} of {} does not answer".format(index, path))


def read_tree(Atspi, tree, found, path):
    # Every node is read, those under a collapsed city too: the way a person
    # opens them, with the arrow keys (Right opens a node, Down goes on to the
    # next one). The nodes say they can be opened; their one action, Toggle,
    # selects them.
    def collapsed():
        nodes = (tree.get_child_at_index(i) for i in range(tree.get_child_count()))
        return [n for n in nodes if n is not None
                and Atspi.StateType.EXPANDABLE in states(Atspi, n) and Atspi.StateType.EXPANDED not in states(Atspi, n)]
    if collapsed():
        activate(Atspi, found.window, "the window of " + path)
        tab_to(Atspi, tree, path, 8)
        press_key(Atspi, HOME)
        for _ in range(4 * tree.get_child_count()):
            if not collapsed():
                break
            press_key(Atspi, RIGHT)
            press_key(Atspi, DOWN)
        wait_for(lambda: not collapsed(), 5, "the arrow keys to open every node of " + path)
    count = tree.get_child_count()
    for index in range(count):
        node = tree.get_child_at_index(index)
        if not check(node is not None, "node {} of {} does not answer".format(index, path)):
            continue
        if node.get_role_name() in ("column header", "row header", "table column header", "table row header"):
            continue  # the tree's header, hidden
        found.nodes.append((node.get_name(), node))
        if VERBOSE:
            print("  node", node.get_role_name(), node.get_name(), sorted(x.value_nick for x in states(Atspi, node)),
                  action_names(node),
                  node.get_interfaces(), flush=True)
        check(node.get_index_in_parent() == index,
              "node {} of {} says it is child {}".format(index, path, node.get_index_in_parent()))
    if "Table" in tree.get_interfaces():
        for row in range(tree.get_n_rows()):
            cell = tree.get_accessible_at(row, 0)
            check(cell is not None, "row {} of {} does not answer".format(row, path))


def windows(application):
    return [application.get_child_at_index(i) for i in range(application.get_child_count())]


def window_named(application, title):
    for window in windows(application):
        if window is not None and window.get_name() == title:
            return window
    return None


def find(Atspi, root, role, name=None):
    """The first object of the role (and name) under root, depth first."""
    if root.get_role_name() == role and (name is None or root.get_name() == name):
        return root
    if root.get_role_name() in ("table", "tree", "tree table"):
        return None
    for index in range(root.get_child_count()):
        child = root.get_child_at_index(index)
        if child is not None:
            hit = find(Atspi, child, role, name)
            if hit is not None:
                return hit
    return None


def descendants(root):
    for index in range(root.get_child_count()):
        child = root.get_child_at_index(index)
        if child is not None:
            yield child
            yield from descendants(child)


def activate(Atspi, window, title):
    """Makes the window the active one with a click on its status bar or, having
    none, its top left corner: there is no window manager to do it."""
    if Atspi.StateType.ACTIVE in states(Atspi, window):
        return
    bar = find(Atspi, window, "status bar")
    x, y, width, height = extents(Atspi, bar if bar is not None else window)
    Atspi.generate_mouse_event(x + width // 2 if bar is not None else x + 2, y + height // 2 if bar is not None else y + 2, "b1c")
    wait_for(lambda: Atspi.StateType.ACTIVE in states(Atspi, window), 5, "«{}» to become active".format(title))


def press(accessible, what):
    for action, name in enumerate(action_names(accessible)):
        if name.lower() in ("press", "toggle"):
            return accessible.do_action(action)
    fail(what + " has no press action")
    return False


def walk_window(Atspi, window, title):
    found = Walk()
    found.window = window
    walk(Atspi, window, found, "")
    print("{}: {} objects, {} list rows, {} tree nodes, {} focusable".format(
        title, found.objects, len(found.cells), len(found.nodes), len(found.focusable)), flush=True)
    return found


def move_focus(Atspi, found, title):
    """Gives the focus to every focusable control in turn, as a screen reader's
    user does: through the control's own focus action where it has one, else
    with the Tab key."""
    activate(Atspi, found.window, title)
    for accessible in found.focusable:
        what = "{} in «{}»".format(describe(accessible), title)
        focused = lambda: Atspi.StateType.FOCUSED in states(Atspi, accessible)
        if has_action(accessible, "setfocus"):
            check(accessible.grab_focus(), "the focus cannot be given to " + what)
            wait_for(focused, 5, "the focus on " + what)
            continue
        tab_to(Atspi, accessible, what, len(found.focusable) + 2)


# Keysyms.
TAB, HOME, RIGHT, DOWN = 0xff09, 0xff50, 0xff53, 0xff54


def press_key(Atspi, keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
    time.sleep(0.1)


def has_action(accessible, name):
    return any(action.lower() == name for action in action_names(accessible))


def action_names(accessible):
    if "Action" not in accessible.get_interfaces():
        return []
    return [accessible.get_action_name(a) for a in range(accessible.get_n_actions())]


def main():
    x_server = start_x_server()
    bus = start_accessibility_bus()
    program_path, data_folder = make_fixture()
    Atspi = atspi()
    program = Program(program_path, data_folder)
    try:
        run(Atspi, program)
    except Exception as error:  # an object that stopped answering, among others
        import traceback
        traceback.print_exc()
        fail("the session broke off: {}".format(error))
    finally:
        if program.process.poll() is None:
            program.process.kill()
            fail("the program did not end")
        program.process.wait()
        program.reader.join(5)
        bus.terminate()
        x_server.terminate()
        bus.wait()
        x_server.wait()
        shutil.rmtree(WORK, ignore_errors=True)

    print("-- the program's standard error:")
    for line in program.stderr:
        print("   " + line)
        if ACCESSIBILITY_WARNING.search(line):
            fail("a warning of the accessibility code: " + line)
    status = program.process.returncode
    check(status == 0, "the program ended with status {}".format(status))
    if failures:
        print("{} failure(s)".format(len(failures)))
        return 1
    print("PASS")
    return 0


def run(Atspi, program):
    pid = program.process.pid
    application = wait_for(lambda: find_application(Atspi, pid), 30, "the program on the accessibility bus")
    if application is None:
        return
    main_window = wait_for(lambda: window_named(application, "Тармелон"), 20, "the main window")
    if main_window is None:
        return

    # Start-up: every record listed, the tree built, the focus moved through
    # the controls.
    found = walk_window(Atspi, main_window, "main window")
    check(sorted(found.cells) == sorted(list(r) for r in RECORDS),
          "the list read out {} instead of every record".format(found.cells))
    want_nodes = sorted({r[3] for r in RECORDS}) + sorted(t or EMPTY_NODE for _, t in {(r[3], r[1]) for r in RECORDS})
    check(sorted(name for name, _ in found.nodes) == sorted(want_nodes),
          "the tree read out {}".format([name for name, _ in found.nodes]))
    move_focus(Atspi, found, "main window")

    # The list, holding the focus, is emptied and refilled by "Показать все":
    # the screen reader still finds the cell the focus is on.
    table = find(Atspi, main_window, "table")
    if check(table is not None, "no list in the main window"):
        tab_to(Atspi, table, "the list", len(found.focusable) + 2)
        show_all = find(Atspi, main_window, "push button", "Показать все")
        if check(show_all is not None, "no toolbar button «Показать все»"):
            press(show_all, "the toolbar button «Показать все»")
            cell = wait_for(lambda: focused_cell(Atspi, table), 5, "a focused cell in the refilled list")
            if cell is not None:
                check(cell.get_name() == RECORDS[0][0], "the focused cell reads «{}»".format(cell.get_name()))

    # Searching: the search window from the toolbar, a fragment typed into its
    # field, the column "Город", its button.
    toolbar_search = find(Atspi, main_window, "push button", "Поиск")
    if check(toolbar_search is not None, "no toolbar button «Поиск»"):
        press(toolbar_search, "the toolbar button «Поиск»")
    search = wait_for(lambda: window_named(application, "Поиск"), 10, "the search window")
    if search is not None:
        found = walk_window(Atspi, search, "search window")
        move_focus(Atspi, found, "search window")
        field = find(Atspi, search, "text")
        city = find(Atspi, search, "radio button", "Город")
        button = find(Atspi, search, "push button", "Поиск")
        if (check(field is not None, "no text field in the search window")
                and check(city is not None, "no radio button «Город»")
                and check(button is not None, "no search button in the search window")):
            press(city, "the radio button «Город»")
            wait_for(lambda: Atspi.StateType.CHECKED in states(Atspi, city), 5, "«Город» to be checked")
            for fragment in ("Каз", "нет такого города", "а"):
                field.set_text_contents(fragment)
                press(button, "the search button")
                want = sorted(list(r) for r in RECORDS if fragment.lower() in r[3].lower())
                wait_for(lambda: sorted(walk_window(Atspi, main_window, "main window").cells) == want, 10,
                         "the list to hold the records whose city holds «{}»".format(fragment))
            # The list, empty or not, with the focus on it.
            field.set_text_contents("нет такого города")
            press(button, "the search button")
            wait_for(lambda: table.get_n_rows() == 0, 5, "the list to be empty")
            found = walk_window(Atspi, main_window, "main window")
            move_focus(Atspi, found, "main window")
            found = walk_window(Atspi, search, "search window")

    # Narrowing by the tree: a click on the node of one city, routed through the
    # accessibility bus the way a screen reader clicks.
    found = walk_window(Atspi, main_window, "main window")
    for city, type_ in (("Самара", None), ("Казань", "Центр")):
        nodes = dict(found.nodes)
        node = nodes.get(type_ if type_ else city)
        if not check(node is not None, "no tree node «{}»".format(type_ or city)):
            continue
        x, y, width, height = extents(Atspi, node)
        Atspi.generate_mouse_event(x + min(width // 2, 20), y + height // 2, "b1c")
        want = sorted(list(r) for r in RECORDS if r[3] == city and (type_ is None or r[1] == type_))
        wait_for(lambda: sorted(walk_window(Atspi, main_window, "main window").cells) == want, 10,
                 "the list to hold the records of «{} {}»".format(city, type_ or ""))
        found = walk_window(Atspi, main_window, "main window")

    # The about window, through the menu.
    help_menu = find(Atspi, main_window, "menu item", "Справка")
    if check(help_menu is not None, "no menu «Справка»"):
        about = next((child for child in descendants(help_menu) if child.get_role_name() == "menu item"), None)
        if check(about is not None, "no item in the menu «Справка»"):
            press(about, "the menu item " + about.get_name())
            about_window = wait_for(lambda: window_named(application, "О программе"), 10, "the about window")
            if about_window is not None:
                found = walk_window(Atspi, about_window, "about window")
                move_focus(Atspi, found, "about window")

    # The editors sit behind hidden menus that no one can open, yet the
    # accessibility bus offers their items' actions: through them the editors'
    # windows are walked too.
    for menu_title, item_title, window_title in (("Записи", "Добавить", "Добавить запись"),
                                                 ("Справочники", "Города", "Города")):
        menu = find(Atspi, main_window, "menu item", menu_title)
        item = next((child for child in descendants(menu) if child.get_name() == item_title), None) if menu else None
        if check(item is not None, "no menu item «{}» under «{}»".format(item_title, menu_title)):
            press(item, "the menu item «{}»".format(item_title))
            editor = wait_for(lambda: window_named(application, window_title), 10,
                              "the window «{}»".format(window_title))
            if editor is not None:
                found = walk_window(Atspi, editor, "window «{}»".format(window_title))
                move_focus(Atspi, found, window_title)
                # Each editor holds the main window disabled until it is closed
                # (there is no window manager to offer a close button).
                try:
                    close_window(window_title)
                except WindowNotFound as error:
                    fail(str(error))
                wait_for(lambda: Atspi.StateType.ENABLED in states(Atspi, main_window), 5,
                         "the main window to be enabled again after «{}»".format(window_title))

    keyboard_search(Atspi, application, main_window)

    # Once more over every window, then the end through "Выход".
    for window in windows(application):
        if check(window is not None, "a window of the program does not answer"):
            walk_window(Atspi, window, "window «{}»".format(window.get_name()))
    exit_button = find(Atspi, main_window, "push button", "Выход")
    if check(exit_button is not None, "no toolbar button «Выход»"):
        try:
            press(exit_button, "the toolbar button «Выход»")
        except Exception:
            pass  # the program may end before it answers
    try:
        program.process.wait(20)
    except subprocess.TimeoutExpired:
        pass


class FocusMoves:
    """What the program tells a screen reader of the focus: every object that
    says it has taken it, as (role, name, the role of its parent), in order. A
    screen reader speaks the latest of those that reach it together."""

    def __init__(self, Atspi):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.moves = []
        self.listener = Atspi.EventListener.new(self._heard)
        self.listener.register("object:state-changed:focused")

    def _heard(self, event):
        if event.detail1 != 1:
            return
        try:
            source = event.source
            parent = source.get_parent()
            self.moves.append((source.get_role_name(), source.get_name(),
                               parent.get_role_name() if parent is not None else ""))
        except Exception:  # gone by now
            self.moves.append(("?", "?", "?"))

    def settle(self, seconds=1.0):
        """Takes in what has been told until nothing more comes for a while."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while self.context.iteration(False):
                deadline = time.monotonic() + seconds
            time.sleep(0.02)

    def since(self, step):
        """The moves told while the step ran."""
        self.settle()
        start = len(self.moves)
        step()
        self.settle()
        return self.moves[start:]


def keys(*names):
    """Presses keys as a person does, through the X server (xdotool)."""
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=False)
        time.sleep(0.15)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=False)
    time.sleep(0.2)


def keyboard_search(Atspi, application, main_window):
    """A whole search with the keys alone, listening to the focus as a screen
    reader does: entering the list and the tree says their current item,
    opening and closing a city is heard, Enter on a node narrows the list
    without pulling the focus there, Ctrl+F opens the search window with the
    focus in its text, Enter searches, Tab reaches the nationality list by its
    caption, Down on it is heard with its new item, Enter shows that
    nationality, Escape closes the window."""
    heard = FocusMoves(Atspi)
    activate(Atspi, main_window, "the main window")
    table = find(Atspi, main_window, "table")
    tree = find(Atspi, main_window, "tree") or find(Atspi, main_window, "tree table")
    if not (check(table is not None, "no list in the main window") and check(tree is not None, "no tree")):
        return
    print("-- keyboard alone", flush=True)
    tab_to(Atspi, tree, "the tree", 8)
    moves = heard.since(lambda: keys("Tab"))
    current = table.get_accessible_at(0, 0) if table.get_n_rows() > 0 else None
    check(current is not None and moves and moves[-1][:2] == ("table cell", current.get_name()),
          "entering the list says {} instead of its current row".format(moves[-1:] if moves else "nothing"))

    # The tree: its current node on entering; Home goes to the first city.
    moves = heard.since(lambda: keys("Tab"))
    check(moves and moves[-1][2] in ("tree", "tree table"),
          "entering the tree says {} instead of its current node".format(moves[-1:] if moves else "nothing"))
    keys("Home")
    first_city = RECORDS[0][3]  # the tree lists the cities as they first appear
    node = next((tree.get_child_at_index(i) for i in range(tree.get_child_count())
                 if tree.get_child_at_index(i).get_name() == first_city), None)
    opened = node is not None and Atspi.StateType.EXPANDED in states(Atspi, node)
    turns = (("Left", "closed"), ("Right", "opened")) if opened else (("Right", "opened"), ("Left", "closed"))
    for key, state in turns:
        moves = heard.since(lambda: keys(key))
        said = [(role, name) for role, name, _ in moves]
        check(len(said) >= 2 and said[-1][1] == first_city and said[-2][0] in ("tree", "tree table"),
              "a city {} by {} is not heard: {}".format(state, key, said))

    # Enter on the city narrows the list; the focus stays in the tree.
    moves = heard.since(lambda: keys("Return"))
    want = sorted(list(r) for r in RECORDS if r[3] == first_city)
    wait_for(lambda: sorted(walk_window(Atspi, main_window, "main window").cells) == want, 10,
             "Enter on «{}» to narrow the list".format(first_city))
    check(not any(parent == "table" for _, _, parent in moves),
          "the list, refilled behind the tree, took the focus: {}".format(moves))
    check(Atspi.StateType.FOCUSED in states(Atspi, tree) or any(
        Atspi.StateType.FOCUSED in states(Atspi, tree.get_child_at_index(i)) for i in range(tree.get_child_count())),
        "the focus left the tree after Enter")

    # Ctrl+F: the search window, its text taking the keys at once.
    keys("ctrl+f")
    search = wait_for(lambda: window_named(application, "Поиск"), 10, "the search window after Ctrl+F")
    if search is None:
        return
    wait_for(lambda: Atspi.StateType.ACTIVE in states(Atspi, search), 5, "the search window to be active")
    field = find(Atspi, search, "text")
    if not check(field is not None, "no text field in the search window"):
        return
    wait_for(lambda: Atspi.StateType.FOCUSED in states(Atspi, field), 5, "the focus in the search text")
    city = find(Atspi, search, "radio button", "Город")
    check(city is not None and Atspi.StateType.CHECKED in states(Atspi, city), "«Город» is no longer the column")
    keys("ctrl+a")
    type_text("Каз")
    keys("Return")
    want = sorted(list(r) for r in RECORDS if "каз" in r[3].lower())
    wait_for(lambda: sorted(walk_window(Atspi, main_window, "main window").cells) == want, 10,
             "Enter in the search text to list the records of «Каз»")

    # Tab to the radio buttons, Tab to the nationality list, named by its caption.
    keys("Tab", "Tab")
    nationality = find(Atspi, search, "combo box")
    if check(nationality is not None, "no nationality list in the search window"):
        wait_for(lambda: Atspi.StateType.FOCUSED in states(Atspi, nationality), 5, "the focus on the nationality list")
        check(nationality.get_name() == "Показать диаспоры:",
              "the nationality list is named «{}»".format(nationality.get_name()))
        # Down on the closed list picks the next item, which is heard: the
        # focus told on the list it opens, then on the box with its new item.
        moves = heard.since(lambda: keys("Down"))
        picked = nationality.get_text(0, -1) if "Text" in nationality.get_interfaces() else ""
        check(picked == NATIONALITIES[1], "the nationality list says «{}» as its item".format(picked))
        check(len(moves) >= 2 and moves[-1][:2] == ("combo box", "Показать диаспоры:") and moves[-2][0] == "list",
              "Down on the closed nationality list is not heard: {}".format(moves))
        keys("Return")
        want = sorted(list(r) for r in RECORDS if r[5] == picked)
        wait_for(lambda: sorted(walk_window(Atspi, main_window, "main window").cells) == want, 10,
                 "Enter on the nationality list to list the «{}»".format(picked))
    keys("Escape")
    wait_for(lambda: Atspi.StateType.SHOWING not in states(Atspi, search), 5, "Escape to close the search window")
    # There is no window manager here: the program itself gives the keyboard
    # back to the main window.
    wait_for(lambda: Atspi.StateType.ACTIVE in states(Atspi, main_window), 5,
             "the main window to take the keyboard back")
    heard.listener.deregister("object:state-changed:focused")


def focused_cell(Atspi, table):
    for row in range(table.get_n_rows()):
        for column in range(table.get_n_columns()):
            cell = table.get_accessible_at(row, column)
            if cell is not None and Atspi.StateType.FOCUSED in states(Atspi, cell):
                return cell
    return None


def tab_to(Atspi, accessible, what, presses):
    """Presses Tab until the object has the focus. Each press is given time to
    arrive, so that a slow machine does not make the focus overshoot."""
    focused = lambda: Atspi.StateType.FOCUSED in states(Atspi, accessible)
    for _ in range(presses):
        if focused():
            return True
        Atspi.generate_keyboard_event(TAB, None, Atspi.KeySynthType.SYM)
        deadline = time.monotonic() + 1
        while time.monotonic() < deadline and not focused():
            time.sleep(0.05)
    return check(focused(), "the Tab key never brings the focus to " + what)


def extents(Atspi, accessible):
    rect = accessible.get_extents(Atspi.CoordType.SCREEN)
    return rect.x, rect.y, rect.width, rect.height


if __name__ == "__main__":
    sys.exit(main())
