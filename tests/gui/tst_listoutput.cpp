// SPDX-License-Identifier: GPL-3.0-or-later
// The list taken along: the selected row copied in two forms, the list saved
// as a CSV table (read back exactly by the import), an Excel workbook or a PDF,
// named by what it shows, a failure reported with the old file left whole, a
// cancel leaving no file, and the print preview's pages.
#include "core/CatalogueImport.h"
#include "core/Database.h"
#include "support/core/Catalogue.h"
#include "support/export/Files.h"
#include "support/export/PdfReader.h"
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit4.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Values a spreadsheet or a CSV reader would take for something else.
const std::vector<OrgRecord> hostileRecords{
    {u"=1+1"_s, u"+7 999"_s, u"-5"_s, u"@home"_s, u"\tотступ"_s, u"\rвозврат"_s},
    {u"'=x"_s, u"''=y"_s, u"'обычный"_s, u"'"_s, u"''"_s, u"="_s},
    {u"Дом «Мир»; \"Дружба\""_s, u"a,b"_s, u"строка\r\nвторая"_s, u"\n"_s, u"😀 Ёлка"_s, u""_s},
    {u"Союз армян"_s, {}, {}, u"Казань"_s, {}, u"армяне"_s},
};

// Joins each row's cells with «|», so two tables compare as lists of lines.
QStringList rowsOf(const std::vector<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines.append(row.join(u'|'));
    return lines;
}

} // namespace

// Each test starts a program whose catalogue holds hostileRecords, with the main window active,
// and saves into its own temporary folder.
class ListOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copyPutsTheRowInTwoForms();
    void copyWithoutASelectionLeavesTheClipboard();
    void theListsOwnMenu();
    void theListIsNamedByWhatItShows_data();
    void theListIsNamedByWhatItShows();
    void theTypeChosenLastIsOfferedFirst();
    void aCsvFileReadsBackExactlyThroughTheImport();
    void eachTypeOfFile_data();
    void eachTypeOfFile();
    void aFailureLeavesTheOldFileWhole();
    void cellsCutInAWorkbookAreTold_data();
    void cellsCutInAWorkbookAreTold();
    void aCancelLeavesNoFile();
    void printingShowsThePagesOfTheList();

private:
    std::unique_ptr<WindowTest> m_windows;
    // Kept apart from the working folder, so namesIn() sees only the files a save wrote.
    std::unique_ptr<QTemporaryDir> m_saved; // where the test's lists are saved

    // Queues the path and filter as the save dialog's answer and triggers «Save list as». It
    // returns the path as given, which may lack the extension the program adds.
    QString save(const QString &name, const QString &filter);
};

void ListOutputTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    m_saved = std::make_unique<QTemporaryDir>();
    m_windows->writeWorkingList({u"армяне"_s, u"татары"_s});
    m_windows->writeCatalogue(hostileRecords);
    QVERIFY(m_windows->start());
    // The window is shown and active so the Ctrl+C keys reach the list.
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void ListOutputTest::cleanup()
{
    const QStringList boxes = m_windows->dialogs.lines();
    m_windows.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

QString ListOutputTest::save(const QString &name, const QString &filter)
{
    const QString path = QDir(m_saved->path()).filePath(name);
    m_windows->dialogs.answerNextFileDialog(path, filter);
    ui(Form1).SaveListAs->trigger();
    return path;
}

void ListOutputTest::copyPutsTheRowInTwoForms()
{
    // The third record, the one with quotes, a comma, a line break and an emoji.
    ui(Form1).ListView1->selectRow(2);
    ui(Form1).ListView1->setFocus();
    QTest::keyClick(ui(Form1).ListView1, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr);
    // Plain text: the cells between tabs, a line break inside one a space.
    QCOMPARE(copied->text(), u"Дом «Мир»; \"Дружба\"\ta,b\tстрока вторая\t \t😀 Ёлка\t"_s);
    // HTML: one row under the headings, each cell whole and escaped.
    QCOMPARE(copied->html(),
             u"<table><tr><th>Наименование</th><th>Тип</th><th>Председатель</th><th>Город</th><th>Адрес</th>"
             "<th>Народность</th></tr><tr><td>Дом «Мир»; &quot;Дружба&quot;</td><td>a,b</td>"
             "<td>строка<br>вторая</td><td><br></td><td>😀 Ёлка</td><td></td></tr></table>"_s);
}

void ListOutputTest::copyWithoutASelectionLeavesTheClipboard()
{
    // The clipboard is filled first, so an untouched clipboard can be told from an emptied one.
    QGuiApplication::clipboard()->setText(u"прежнее"_s);
    ui(Form1).ListView1->setFocus();
    QTest::keyClick(ui(Form1).ListView1, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!ui(Form1).CopyRow->isEnabled());
    QCOMPARE(QGuiApplication::clipboard()->text(), u"прежнее"_s);
}

void ListOutputTest::theListsOwnMenu()
{
    QTableView *list = ui(Form1).ListView1;
    // With this policy, the context menu is the view's own actions in their order.
    QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList items;
    for (const QAction *action : list->actions())
        items.append(action->text());
    QCOMPARE(items, (QStringList{u"Копировать"_s, u"Сохранить список как…"_s, u"Печать…"_s}));
    QVERIFY(!ui(Form1).CopyRow->isEnabled());
    list->selectRow(0);
    QVERIFY(ui(Form1).CopyRow->isEnabled());
    ui(Form1).ToolButton5->trigger(); // refilled: nothing selected
    QVERIFY(!ui(Form1).CopyRow->isEnabled());
}

void ListOutputTest::theListIsNamedByWhatItShows_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("every record") << u"all"_s << u"Все организации"_s << u"Организации.csv"_s;
    QTest::newRow("a city of the tree") << u"city"_s << u"Город: Казань"_s << u"Организации — Казань.csv"_s;
    QTest::newRow("a search") << u"search орел"_s << u"Поиск «орел» в поле «Наименование»"_s
                              << u"Организации — поиск «орел».csv"_s;
    // «/» and «:» cannot stand in a file name and become «_»; the title keeps them.
    QTest::newRow("a search for what no file name holds")
        << u"search a/b:c"_s << u"Поиск «a/b:c» в поле «Наименование»"_s << u"Организации — поиск «a_b_c».csv"_s;
    QTest::newRow("a nationality") << u"nationality"_s << u"Народность: армяне"_s << u"Организации — армяне.csv"_s;
    // A long name is cut to 200 bytes of UTF-8 with its "…", at the end of a
    // character as a person sees it: 40 bytes before the fragment leave 157.
    const struct
    {
        // The data row's label.
        const char *what;
        // The text searched for.
        QString fragment;
        // What of it remains in the file name before «…».
        QString kept;
    } longSearches[] = {
        {"Georgian letters, 3 bytes each", u"ა"_s.repeated(150), u"ა"_s.repeated(52)},
        // Never half of the two UTF-16 units an emoji takes.
        {"emoji, 4 bytes each", u"a"_s + u"😀"_s.repeated(150), u"a"_s + u"😀"_s.repeated(39)},
        // A letter and its combining breve, 4 bytes: the last letter that
        // fits leaves no room for its mark, and goes with it.
        {"letters with combining marks", u"aaa"_s + u"и\u0306"_s.repeated(100), u"aaa"_s + u"и\u0306"_s.repeated(38)},
    };
    // Each kept part fits the 157 bytes. 52 Georgian letters take 156, and a 53rd would make 159.
    // «a» and 39 emoji take 1 + 156 = 157. «aaa» and 38 pairs take 3 + 152 = 155: a 39th «и» alone
    // (2 bytes) would fit, but not with its breve.
    for (const auto &search : longSearches) {
        QTest::addRow("a long search of %s", search.what)
            << u"search "_s + search.fragment << u"Поиск «%1» в поле «Наименование»"_s.arg(search.fragment)
            << u"Организации — поиск «%1….csv"_s.arg(search.kept);
    }
}

void ListOutputTest::theListIsNamedByWhatItShows()
{
    QFETCH(QString, how);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    // A city is chosen by a click on the tree, a search by its text and button, and a nationality
    // by the button with the first item of the list, армяне.
    if (how == u"city"_s) {
        QTreeWidget *tree = ui(Form1).TreeView1;
        const QList<QTreeWidgetItem *> found = tree->findItems(u"Казань"_s, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    } else if (how.startsWith(u"search "_s)) {
        // Drops «search », leaving the fragment.
        ui(Form4).Edit1->setText(how.mid(7));
        Form4->SpeedButton1Click();
    } else if (how == u"nationality"_s) {
        Form4->SpeedButton2Click();
    }
    // The title the list shows must match the name the save dialog proposes.
    QCOMPARE(Form1->listDescription().title(), title);
    ui(Form1).SaveListAs->trigger(); // the dialog closed without a file
    QCOMPARE(m_windows->dialogs.fileDialogs.size(), 1);
    const Dialogs::FileRequest &request = m_windows->dialogs.fileDialogs.first();
    QVERIFY(request.save);
    // Only the file name is compared; the folder is not part of this check.
    QCOMPARE(QFileInfo(request.suggestedPath).fileName(), fileName);
    QCOMPARE(request.filters,
             (QStringList{u"Таблица CSV (*.csv)"_s, u"Книга Excel (*.xlsx)"_s, u"Документ PDF (*.pdf)"_s}));
}

// The type a list was saved as last is offered next time, after a new start
// too: the settings file says it.
void ListOutputTest::theTypeChosenLastIsOfferedFirst()
{
    // With nothing saved yet, CSV is offered first.
    ui(Form1).SaveListAs->trigger(); // closed without a file
    QCOMPARE(m_windows->dialogs.fileDialogs.last().selectedFilter, u"Таблица CSV (*.csv)"_s);
    save(u"список"_s, u"Книга Excel (*.xlsx)"_s);
    // Forgets the earlier file requests, so last() is the one after the Excel save.
    m_windows->dialogs.clear();
    ui(Form1).SaveListAs->trigger();
    const Dialogs::FileRequest &request = m_windows->dialogs.fileDialogs.last();
    QCOMPARE(request.selectedFilter, u"Книга Excel (*.xlsx)"_s);
    // The suggested name follows the chosen type, ending in .xlsx.
    QCOMPARE(QFileInfo(request.suggestedPath).suffix(), u"xlsx"_s);
    const QString settingsFile = QDir(m_windows->programFolder()).filePath(u"config/tarmelon/tarmelon.conf"_s);
    QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value(u"list/fileType"_s).toString(),
             u"Книга Excel (*.xlsx)"_s);
}

void ListOutputTest::aCsvFileReadsBackExactlyThroughTheImport()
{
    const QString path = save(u"список"_s, u"Таблица CSV (*.csv)"_s);
    // The name was given without an extension, and the program added «.csv».
    const QByteArray bytes = contentOf(path + u".csv"_s);
    // The file starts with the mark and the headings separated by «;», ending in CR LF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "Наименование;Тип;Председатель;Город;Адрес;Народность\r\n"));
    // «=1+1» gets a leading quote, while «+7 999», «-5» and «@home» are written as they are. The
    // values starting with a tab or a CR are quoted.
    QVERIFY(bytes.contains("\r\n'=1+1;+7 999;-5;@home;\"\tотступ\";\"\rвозврат\"\r\n"));

    // A separate, empty catalogue, filled only by CatalogueImport with no windows involved, so the
    // bytes alone decide the result.
    QTemporaryDir other;
    const QString catalogue = QDir(other.path()).filePath(u"database.db"_s);
    CatalogueFile(catalogue).createOrgTable();
    tarmelon::Database db;
    QVERIFY(db.open(catalogue).ok());
    tarmelon::CatalogueImport import(bytes);
    const tarmelon::CatalogueImport::Check check = import.check(db);
    QVERIFY(check.canStore());
    // Every record counts as new, none as a repeat or a bad line.
    QCOMPARE(check.rowsToAdd, qint64(hostileRecords.size()));
    QVERIFY(import.store(db).ok);
    const QByteArray columns = "select name, type, director, city, address, etn from org order by id;";
    // The program's own catalogue is the reference the imported copy must equal cell by cell.
    std::vector<QStringList> original = m_windows->stored(columns);
    for (QStringList &row : original)
        row.replaceInStrings(u"<NULL>"_s, QString()); // the list shows NULL as empty text
    QCOMPARE(rowsOf(CatalogueFile(catalogue).rows(columns)), rowsOf(original));
    QCOMPARE(ui(Form1).StatusBar1->currentMessage(),
             u"Список сохранён в файл «%1»"_s.arg(QDir::toNativeSeparators(path + u".csv"_s)));
}

void ListOutputTest::eachTypeOfFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    // start holds the first bytes each type of file must begin with.
    QTest::newRow("CSV by the filter") << u"список"_s << u"Таблица CSV (*.csv)"_s << u"список.csv"_s
                                       << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("Excel by the filter") << u"список"_s << u"Книга Excel (*.xlsx)"_s << u"список.xlsx"_s
                                         << QByteArray("PK\x03\x04");
    QTest::newRow("PDF by the filter") << u"список"_s << u"Документ PDF (*.pdf)"_s << u"список.pdf"_s
                                       << QByteArray("%PDF-");
    // The name's own «.PDF» wins over the CSV filter, and the name is left as typed.
    QTest::newRow("PDF by the name") << u"список.PDF"_s << u"Таблица CSV (*.csv)"_s << u"список.PDF"_s
                                     << QByteArray("%PDF-");
}

void ListOutputTest::eachTypeOfFile()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    save(name, filter);
    QCOMPARE(namesIn(m_saved->path()), QStringList{written});
    QVERIFY(contentOf(QDir(m_saved->path()).filePath(written)).startsWith(start));
    // The text is checked only where the PDF tools are present; the start bytes are checked
    // everywhere.
    if (start.startsWith("%PDF") && havePdfTools()) {
        const QString text = pdfText(QDir(m_saved->path()).filePath(written));
        // One page, holding the title and the count of all four records.
        QVERIFY2(text.contains(u"Все организации"_s) && text.contains(u"Организаций: 4"_s)
                     && text.contains(u"Стр. 1 из 1"_s),
                 qPrintable(text));
    }
}

void ListOutputTest::aFailureLeavesTheOldFileWhole()
{
    const QString path = QDir(m_saved->path()).filePath(u"список.csv"_s);
    writeFile(path, "the list saved an hour ago");
    // The folder loses its write permission, so no new file can be made in it while the old one
    // stays readable.
    QVERIFY(QFile::setPermissions(m_saved->path(), QFile::ReadOwner | QFile::ExeOwner));
    save(u"список.csv"_s, u"Таблица CSV (*.csv)"_s);
    // Write permission is restored before any check, so QTemporaryDir can still remove the folder
    // even if a check fails.
    QFile::setPermissions(m_saved->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(m_windows->dialogs.boxes.size(), 1);
    const Dialogs::Box box = m_windows->dialogs.boxes.first();
    m_windows->dialogs.clear();
    QCOMPARE(box.kind, Dialogs::Kind::Error);
    QVERIFY2(box.text.startsWith(u"Не удалось сохранить список в файл «%1». "_s.arg(QDir::toNativeSeparators(path))),
             qPrintable(box.text));
    QCOMPARE(contentOf(path), QByteArray("the list saved an hour ago"));
    // The old file is the only one in the folder, and its bytes are unchanged.
    QCOMPARE(namesIn(m_saved->path()), QStringList{u"список.csv"_s});
}

void ListOutputTest::cellsCutInAWorkbookAreTold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("told"); // empty: no box
    QTest::newRow("Excel") << u"список.xlsx"_s << u"Книга Excel (*.xlsx)"_s
                           << u"Список сохранён в файл «%1», но в ячейке книги Excel помещается не больше 32\u00A0767 "
                              "знаков, и более длинный текст в ней обрезан. Обрезано ячеек: 2. Таблица CSV и документ "
                              "PDF сохраняют такой текст целиком."_s;
    QTest::newRow("CSV keeps them whole") << u"список.csv"_s << u"Таблица CSV (*.csv)"_s << QString();
}

// A status-bar message is easily missed, and what was cut is lost for good.
void ListOutputTest::cellsCutInAWorkbookAreTold()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, told);
    CatalogueFile(m_windows->cataloguePath())
        .insert({u"Д"_s.repeated(40000), u"Общество"_s, {}, u"Уфа"_s, u"ул. Мира, д. 1 "_s.repeated(3000), {}});
    // Refills the list, so the long record is among those saved.
    ui(Form1).ToolButton5->trigger();
    const QString path = save(name, filter);
    const QString shownPath = QDir::toNativeSeparators(path);
    // The status bar reports the save in both cases; the workbook adds the box.
    QCOMPARE(ui(Form1).StatusBar1->currentMessage(), u"Список сохранён в файл «%1»"_s.arg(shownPath));
    if (told.isEmpty()) {
        QCOMPARE(m_windows->dialogs.boxes.size(), 0);
        return;
    }
    QCOMPARE(m_windows->dialogs.boxes.size(), 1);
    const Dialogs::Box box = m_windows->dialogs.boxes.first();
    m_windows->dialogs.clear();
    QCOMPARE(box.kind, Dialogs::Kind::Information);
    QCOMPARE(box.text, told.arg(shownPath));
}

// A long list shows how far the saving has got; «Отмена» there leaves no file.
void ListOutputTest::aCancelLeavesNoFile()
{
    CatalogueFile catalogue(m_windows->cataloguePath());
    // One transaction holds the 20000 inserts, so building the list is quick.
    catalogue.exec("begin;");
    for (int row = 0; row < 20000; ++row)
        catalogue.insert({u"Общество %1"_s.arg(row), u"Общество"_s, {}, u"Уфа"_s});
    catalogue.exec("commit;");
    ui(Form1).ToolButton5->trigger();
    bool progressShown = false;
    QTimer canceller;
    connect(&canceller, &QTimer::timeout, this, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<QProgressDialog *>(window);
                progress != nullptr && progress->isVisible()) {
                progressShown = true;
                progress->cancel();
            }
        }
    });
    // Started before save(), which does not return until saving ends. The zero-interval timer
    // fires inside the progress dialog's event processing.
    canceller.start(0);
    save(u"список.pdf"_s, u"Документ PDF (*.pdf)"_s);
    canceller.stop();
    QVERIFY(progressShown);
    // No file is left, not even a partial one.
    QCOMPARE(namesIn(m_saved->path()), QStringList{});
    QCOMPARE(ui(Form1).StatusBar1->currentMessage(), u"Сохранение отменено: файл не записан"_s);
}

void ListOutputTest::printingShowsThePagesOfTheList()
{
    QPageLayout layout;
    int pages = 0;
    // Fires once the preview dialog's event loop runs. It reads the page layout and page count,
    // then closes the preview so PrintList returns.
    QTimer::singleShot(0, this, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(window);
                preview != nullptr && preview->isVisible()) {
                layout = preview->printer()->pageLayout();
                pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
                preview->reject();
            }
        }
    });
    ui(Form1).PrintList->trigger();
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    // The four records fit on one landscape A4 page.
    QCOMPARE(pages, 1);
}

QTEST_MAIN(ListOutputTest)
#include "tst_listoutput.moc"
