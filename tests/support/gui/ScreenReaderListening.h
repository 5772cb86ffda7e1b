// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While this lives, Qt takes it that a screen reader is listening, as it does
// on a desktop where one runs: the views tell of their items, and the
// program's own announcements are made. The offscreen platform of the tests
// has no accessibility client of its own.
class ScreenReaderListening
{
public:
    explicit ScreenReaderListening(bool listening = true);
    ~ScreenReaderListening();
    ScreenReaderListening(const ScreenReaderListening &) = delete;
    ScreenReaderListening &operator=(const ScreenReaderListening &) = delete;

private:
    bool m_before;
};
