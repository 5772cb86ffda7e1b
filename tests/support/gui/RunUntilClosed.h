// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Closes the main window from inside the event loop and returns the loop's
// exit status; a loop that the close does not end is ended with 1 after five
// seconds, so that a fault fails the test instead of hanging it.
int exitStatusAfterClosingTheMainWindow();
