// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Progress.h"

#include <QString>

#include <memory>

class QProgressDialog;

// A window that shows how far long work has got, with «Отмена», for work that
// can take more than a moment on a large catalogue. While it shows, the
// program's other windows take no input, and the work's cancel leaves nothing
// changed behind. Without it (none is shown for short work) the work simply
// runs.
class WorkProgress
{
public:
    // Shown at once when asked for, with the text saying what is being done.
    explicit WorkProgress(const QString &what, bool shown = true);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    // What the work asks now and then: moves the bar on and lets the window
    // answer; false once the person pressed «Отмена». Nothing without the
    // window.
    tarmelon::Progress progress();

    // The window goes, before what the work's end shows.
    void close();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

// Whether work on this many rows is long enough to show its progress: a few
// thousand rows take a moment on a slow disk.
bool worthShowingProgress(qint64 rows);
