// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/WorkProgress.h"

#include "ui/widgets/Dialogs.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The bar counts in steps of its own: the work's figures may exceed an int.
constexpr int BarSteps = 1000;

} // namespace

WorkProgress::WorkProgress(const QString &what, bool shown)
{
    if (!shown)
        return;
    m_dialog = std::make_unique<QProgressDialog>(what, u"Отмена"_s, 0, BarSteps);
    // No parent, as every box of the program; modal to all its windows, so
    // that nothing is changed under the work.
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setWindowTitle(Dialogs::applicationTitle());
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setValue(0);
}

WorkProgress::~WorkProgress() = default;

tarmelon::Progress WorkProgress::progress()
{
    if (m_dialog == nullptr)
        return {};
    return [this](qint64 done, qint64 total) {
        const int step = total > 0 ? static_cast<int>(std::min<qint64>(done, total) * BarSteps / total) : 0;
        // A modal bar lets the events waiting be handled as it moves: the
        // window draws itself and «Отмена» is heard.
        m_dialog->setValue(step);
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    };
}

void WorkProgress::close()
{
    m_dialog.reset();
}

bool worthShowingProgress(qint64 rows)
{
    return rows > 5000;
}
