// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/ImportWindow.h"

#include "ui_ImportWindow.h"

#include "core/OrgTable.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/InterfaceFont.h"
#include "ui/windows/ImportSummary.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;
using tarmelon::CatalogueImport;

ImportWindow::ImportWindow(const QString &fileName, CatalogueImport &import, const CatalogueImport::Check &check,
                           Recheck recheck, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ImportWindow>())
    , m_fileName(fileName)
    , m_import(import)
    , m_recheck(std::move(recheck))
{
    ui->setupUi(this);
    setFont(interfaceFont());
    // The button takes the accept role, so pressing it emits accepted, which is connected to
    // accept below.
    m_add = ui->buttons->addButton(u"Добавить записи"_s, QDialogButtonBox::AcceptRole);
    m_add->setObjectName(u"add"_s);
    ui->buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
    // As the default button, it is what Enter presses in the dialog.
    m_add->setDefault(true);
    m_add->setAutoDefault(true);
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The column headings are the list's own, in its order, and show indexes each first row by
    // these columns, so every first row needs one value per column.
    ui->firstRows->setHorizontalHeaderLabels(tarmelon::orgColumnHeadings());
    ui->firstRows->verticalHeader()->hide();
    // A row a line, as in the list, not the style's taller default.
    ui->firstRows->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ui->firstRows->horizontalHeader()->setStretchLastSection(true);
    // The summary's accessible name is the text of its label, so a screen reader announces what
    // the field holds.
    ui->summary->setAccessibleName(ui->summaryLabel->text());

    const QStringList sheets = import.sheetNames();
    ui->sheetChoice->addItems(sheets);
    ui->sheetChoice->setCurrentIndex(static_cast<int>(import.sheetIndex()));
    // The sheet choice is shown only when the file has more than one sheet.
    ui->sheetLabel->setVisible(sheets.size() > 1);
    ui->sheetChoice->setVisible(sheets.size() > 1);
    ui->trimEdgeSpaces->setChecked(import.trimsEdgeSpaces());
    // The connections are made after the choice and the checkbox are filled, so setting them up
    // here triggers no recheck. A change is passed to the import first and then checked again.
    connect(ui->sheetChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        runGuarded([&] {
            m_import.chooseSheet(index);
            checkAgain();
        });
    });
    connect(ui->trimEdgeSpaces, &QCheckBox::toggled, this, [this](bool trim) {
        runGuarded([&] {
            m_import.setTrimEdgeSpaces(trim);
            checkAgain();
        });
    });
    // This is the private show that fills the window from the check, not QWidget::show; it does
    // not make the dialog visible.
    show(check);
    // The counts first: a screen reader reads them as the window opens.
    ui->summary->setFocus();
}

ImportWindow::~ImportWindow() = default;

QString ImportWindow::summaryText() const
{
    return ui->summary->toPlainText();
}

void ImportWindow::checkAgain()
{
    // The recheck's result replaces the stored check and everything on screen.
    show(m_recheck());
}

void ImportWindow::show(const CatalogueImport::Check &check)
{
    // The copy kept here is what check() returns to the caller after the dialog closes.
    m_check = check;
    const bool storable = check.canStore();
    ui->fileRead->setText(u"Файл: %1 — %2"_s.arg(m_fileName, importsummary::whatWasRead(m_import, check)));
    // The column matching is shown only for a check that can be stored.
    ui->columns->setText(storable ? importsummary::columns(check) : QString());
    ui->columns->setVisible(storable);
    ui->summary->setPlainText(importsummary::counts(check));
    // The trimming box is shown only when the current check found edge spaces.
    ui->trimEdgeSpaces->setVisible(check.edgeSpaces.count > 0);
    // Adding records is possible only when the check can be stored and at least one row would be
    // added.
    m_add->setEnabled(storable && check.rowsToAdd > 0);

    // The preview rows are recreated on every show, so rows left over from an earlier check are
    // removed when the count shrinks.
    ui->firstRows->setRowCount(static_cast<int>(check.firstRows.size()));
    for (int row = 0; row < ui->firstRows->rowCount(); ++row) {
        for (int column = 0; column < ui->firstRows->columnCount(); ++column) {
            const QString &value = check.firstRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            auto *item = new QTableWidgetItem(value);
            item->setToolTip(value);
            ui->firstRows->setItem(row, column, item);
        }
    }
    // The columns are resized after the rows are filled, so the widths fit the current values.
    ui->firstRows->resizeColumnsToContents();
}
