// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QByteArray;
class QString;
class ResultListModel;
struct ListDescription;
namespace tarmelon {
class Database;
}

// What a capability of the main window beyond its own handlers (the list
// taken along, the import, and each one added later) may reach of the window:
// the connection, the list as shown and what it shows, the selected row, a
// refresh after records were changed, and a passing message in the status
// bar. The window implements it; such a class knows no more of the window,
// and only the controls it is handed of the form.
class MainWindowAccess
{
public:
    virtual tarmelon::Database &connection() = 0;
    virtual ResultListModel *resultList() const = 0;
    virtual const ListDescription &listDescription() const = 0;
    // The selected row of the list, or -1 when none is selected.
    virtual int selectedRow() const = 0;
    // After records were changed: the list shows every record again, by the
    // given select of all records, and the tree is rebuilt.
    virtual void listEveryRecordAndRebuildTree(const QByteArray &selectAll) = 0;
    virtual void showStatusMessage(const QString &message) = 0;

protected:
    ~MainWindowAccess() = default;
};
