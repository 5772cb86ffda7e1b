// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CatalogueImport.h"

#include <QDialog>

class QPushButton;

#include <functional>
#include <memory>

namespace Ui {
class ImportWindow;
}

// The window before an import: what was read from the file, the columns
// matched to the list's, the first rows as they will be stored, the counts in
// the future tense and the warnings, with «Добавить записи» (Enter) and
// «Отмена» (Escape). A workbook's sheet and the trimming of edge spaces can
// be changed here; the import is then checked again.
class ImportWindow : public QDialog
{
    Q_OBJECT

public:
    // The import checked again with the sheet chosen and the trimming set.
    using Recheck = std::function<tarmelon::CatalogueImport::Check()>;

    ImportWindow(const QString &fileName, tarmelon::CatalogueImport &import,
                 const tarmelon::CatalogueImport::Check &check, Recheck recheck, QWidget *parent = nullptr);
    ~ImportWindow() override;

    const tarmelon::CatalogueImport::Check &check() const { return m_check; }
    // The counts and warnings as the window shows them.
    QString summaryText() const;

private:
    void show(const tarmelon::CatalogueImport::Check &check);
    void checkAgain();

    std::unique_ptr<Ui::ImportWindow> ui;
    QPushButton *m_add = nullptr;
    QString m_fileName;
    tarmelon::CatalogueImport &m_import;
    tarmelon::CatalogueImport::Check m_check;
    Recheck m_recheck;
};
