# SPDX-License-Identifier: GPL-3.0-or-later
"""The sessions' side of the accessibility bus: the Atspi bindings and the
program's own application object on it."""

import warnings


def atspi():
    # The bindings of at-spi2 2.46 mark the one way they have to read an
    # action's name as deprecated.
    warnings.filterwarnings("ignore", message=r".*get_action_name is deprecated")
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    Atspi.init()
    return Atspi


def find_application(Atspi, pid):
    """The application object of the process pid, or None while it is not on the bus."""
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            # Read everything from the program itself, never from a stale cache.
            application.set_cache_mask(Atspi.Cache.NONE)
            return application
    return None
