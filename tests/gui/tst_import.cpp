// SPDX-License-Identifier: GPL-3.0-or-later
// «Записи → Импорт из таблицы…» with the windows: a CSV file as spreadsheets
// save it becomes records after the person agrees, all or nothing; a file
// that cannot be taken in is reported and changes nothing.
#include "support/gui/Controls.h"
#include "support/gui/ImportWindowDriver.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/windows/EditingMode.h"
#include "ui/windows/ImportWindow.h"
#include "ui/windows/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Prepended to UTF-8 text in the rows that read a file with the mark. After it, a byte that is not
// UTF-8 is reported as exactly that, as the «after the mark» row expects.
const QByteArray byteOrderMark("\xEF\xBB\xBF");
// The six headings in the catalogue's order, separated by «;». A row built under it must give six
// fields, or the import reports «N поля вместо 6» for that line and stores nothing.
const QString header = u"Наименование;Тип;Председатель;Город;Адрес;Народность"_s;

// Gives files that carry no mark, so the import must tell Windows-1251 from UTF-8 by their bytes
// alone.
QByteArray windows1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

// Every record of the catalogue after the two it starts with.
QStringList added(const WindowTest &windows)
{
    // Each record becomes one string of its six columns joined by «|». A whole list then compares
    // in one QCOMPARE, and a mismatch prints the record that differs.
    QStringList rows;
    for (const QStringList &row :
         windows.stored("select name, type, director, city, address, etn from org where id > 2 order by id;"))
        rows.append(row.join(u'|'));
    return rows;
}

} // namespace

// Each slot runs against a fresh program and catalogue. init builds them and cleanup destroys
// them, so no import carries over into the next function or data row.
class ImportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFile_data();
    void aFile();
    void aCancelStoresNothing();
    void aSavedListImportsBackAsItIs();
    void theFileDialogOffersTablesAndRemembersItsFolder();
    void theWindowShowsWhatWasRead_data();
    void theWindowShowsWhatWasRead();
    void aSheetIsChosen();

private:
    // Owns the running windows, the catalogue file and the recorded dialogs for one test function.
    std::unique_ptr<WindowTest> m_windows;

    // Writes the given bytes as the file the import dialog is answered with, and returns its path.
    QString writeFile(const QByteArray &bytes) const;
};

// Every test starts from the same two records. The «rows the catalogue holds» row repeats them, so
// their duplicates must be found.
void ImportTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    // The second record leaves type and address as {}. The «an empty text for NULL» row matches it
    // against a file line whose fields there are empty.
    m_windows->writeCatalogue({
        {u"Союз армян"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"армяне"_s},
        {u"Центр"_s, {}, u"Иванов"_s, u"Казань"_s, {}, u"татары"_s},
    });
    // Editing mode is switched on before any test triggers the import.
    QVERIFY(m_windows->start());
    Form1->editingMode().enable();
}

void ImportTest::cleanup()
{
    // dialogs belongs to m_windows, so its lines are read before reset destroys it. The check
    // comes last, so a failing QVERIFY still finds the program torn down.
    const QStringList boxes = m_windows->dialogs.lines();
    m_windows.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

QString ImportTest::writeFile(const QByteArray &bytes) const
{
    // The name is the same on every call, and theWindowShowsWhatWasRead expects it in the window's
    // «Файл:» line. Truncate makes a second call in one test replace the first file's content.
    const QString path = QDir(m_windows->workingFolder()).filePath(u"организации.csv"_s);
    QFile file(path);
    // A failed open or a short write stops the whole run, because every later check would read the
    // wrong file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void ImportTest::aFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Run on the catalogue before the import starts, e.g. a trigger that makes storing fail.
    QTest::addColumn<QByteArray>("beforehand"); // statements on the catalogue first
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QString>("window");    // its counts and warnings; empty: none shown
    // Each box is written «kind|title|text», as in the expected lines below.
    QTest::addColumn<QStringList>("boxes"); // «{file}» for the file's path
    QTest::addColumn<QStringList>("stored");
    const QString title = Dialogs::applicationTitle();
    const QString question = u"Будет добавлено записей: %1."_s;
    const QStringList noBox;
    // The same record in two forms: as a file line, and as added() returns it once stored.
    const QString row = u"Дом дружбы;Общество;Иванов;Казань;ул. Баумана, 2;татары"_s;
    const QString stored = u"Дом дружбы|Общество|Иванов|Казань|ул. Баумана, 2|татары"_s;

    QTest::newRow("UTF-8 with the byte-order mark, «;», CR LF")
        << byteOrderMark + (header + u"\r\n"_s + row + u"\r\n"_s).toUtf8() << QByteArray() << true << question.arg(1)
        << noBox << QStringList{stored};
    QTest::newRow("UTF-8 without the mark, «,», LF")
        << (u"Наименование,Тип,Председатель,Город,Адрес,Народность\n"
            "Дом дружбы,Общество,Иванов,Казань,\"ул. Баумана, 2\",татары\n"_s)
               .toUtf8()
        << QByteArray() << true << question.arg(1) << noBox << QStringList{stored};
    QTest::newRow("Windows-1251, tabs, CR")
        << windows1251(u"Наименование\tТип\tПредседатель\tГород\tАдрес\tНародность\r"
                       "Дом дружбы\tОбщество\tИванов\tКазань\tул. Баумана, 2\tтатары\r"_s)
        << QByteArray() << true << question.arg(1) << noBox << QStringList{stored};
    // Inside quotes, the CR LF stays in the name, «;» is no separator, and a doubled quote becomes
    // one. The three empty fields come out as empty texts between the «|».
    QTest::newRow("quoted line breaks, quotes and separators")
        << (header + u"\r\n\"Дом\r\nдружбы\";\"«Мир»; \"\"Дружба\"\"\";;Казань;;\r\n"_s).toUtf8() << QByteArray()
        << true << question.arg(1) << noBox << QStringList{u"Дом\r\nдружбы|«Мир»; \"Дружба\"||Казань||"_s};
    // Headings are matched by name, whatever their case and edge spaces («  город »), not by
    // position. The four catalogue columns absent from the file are stored empty.
    QTest::newRow("columns in another order, headings in other case, missing ones empty")
        << u"  город ;НАИМЕНОВАНИЕ\nКазань;Дом дружбы\n"_s.toUtf8() << QByteArray() << true << question.arg(1) << noBox
        << QStringList{u"Дом дружбы|||Казань||"_s};
    // Of the six values, '=1+1 and '@SUM(1) lose their leading quote, and ''=x loses one of its
    // two. '-, '@club and '+7 999 keep theirs whole.
    QTest::newRow("only the spreadsheet guard's quote taken off")
        << (header + u"\n'=1+1;'@SUM(1);'-;'@club;''=x;'+7 999\n"_s).toUtf8() << QByteArray() << true << question.arg(1)
        << noBox << QStringList{u"=1+1|@SUM(1)|'-|'@club|'=x|'+7 999"_s};
    // Without a name column no import window appears. The error box quotes the headings of the
    // first line and lists the accepted ones, and nothing is stored.
    QTest::newRow("no «Наименование»")
        << u"Тип;Город\nОбщество;Казань\n"_s.toUtf8() << QByteArray() << true << QString()
        << QStringList{u"error|%1|Файл «{file}» не загружен. Ни в одной из первых 10 строк нет столбца "
                       "«Наименование». В первой строке: «Тип», «Город». Заголовки столбцов могут быть такими: "
                       "«Наименование», «Тип», «Председатель», «Город», «Адрес», «Народность»."_s.arg(title)}
        << QStringList{};
    // The two unknown columns are named in the window and dropped. «Наименование» and «Город» are
    // still imported, giving one record.
    QTest::newRow("extra columns named and left out")
        << u"Наименование;Телефон;Город;E-mail\nДом дружбы;+7 999;Казань;a@b\n"_s.toUtf8() << QByteArray() << true
        << question.arg(1) + u"\nБудут пропущены столбцы, которых нет в списке: «Телефон», «E-mail»."_s << noBox
        << QStringList{u"Дом дружбы|||Казань||"_s};
    // The two file lines equal to the catalogue's records count as 2 skipped, and only the third
    // line is added.
    QTest::newRow("rows the catalogue holds skipped, an empty text for NULL")
        << (header + u"\nСоюз армян;Общество;Петров;Москва;ул. Мира, 1;армяне\nЦентр;;Иванов;Казань;;татары\n"_s + row
            + u'\n')
               .toUtf8()
        << QByteArray() << true
        << question.arg(1) + u"\nБудут пропущены строки, которые повторяют записи каталога: 2."_s << noBox
        << QStringList{stored};
    // When no line is new, an information box takes the window's place and nothing is stored.
    QTest::newRow("every row held already")
        << (header + u"\nСоюз армян;Общество;Петров;Москва;ул. Мира, 1;армяне\n"_s).toUtf8() << QByteArray() << true
        << QString()
        << QStringList{u"information|%1|В файле «{file}» нет новых записей: каждая его строка уже есть в каталоге."_s
                           .arg(title)}
        << QStringList{};
    // The second copy of the same line is skipped as a repeat within the file, so one record is
    // added.
    QTest::newRow("a row twice in the file")
        << (header + u'\n' + row + u'\n' + row + u'\n').toUtf8() << QByteArray() << true
        << question.arg(1) + u"\nБудут пропущены строки, которые повторяют строки выше в том же файле: 1."_s << noBox
        << QStringList{stored};
    // A file with headings and no rows gets an information box rather than the window.
    QTest::newRow("only the headings")
        << (header + u"\r\n"_s).toUtf8() << QByteArray() << true << QString()
        << QStringList{u"information|%1|В файле «{file}» нет строк под заголовками столбцов: добавлять нечего."_s.arg(
               title)}
        << QStringList{};
    QTest::newRow("a byte that is not UTF-8 after the mark: nothing else is read")
        << byteOrderMark + (header + u'\n').toUtf8() + QByteArray("N\0UL;;;;;\n", 10) + "\xB9;;;;;\n"
        << QByteArray() << true << QString()
        << QStringList{u"error|%1|Файл «{file}» не загружен: в нём есть строки, которые не удалось прочесть. "
                       "Ничего не добавлено.\nстрока 3: байт 0xB9 не читается как UTF-8, хотя файл начинается с "
                       "метки UTF-8"_s.arg(title)}
        << QStringList{};
    QTest::newRow("a NUL in a value")
        << (header + u'\n').toUtf8() + QByteArray("N\0UL;;;;;\n", 10) << QByteArray() << true << QString()
        << QStringList{u"error|%1|Файл «{file}» не загружен: в нём есть строки, которые не удалось прочесть. "
                       "Ничего не добавлено.\nстрока 2: управляющий символ U+0000 в столбце «Наименование»"_s.arg(
                           title)}
        << QStringList{};
    QTest::newRow("malformed lines stop everything")
        << (header + u'\n' + row + u"\nДва;поля\n"_s + row + u"\n\"не закрыта;;;;;\n"_s).toUtf8() << QByteArray()
        << true << QString()
        << QStringList{u"error|%1|Файл «{file}» не загружен: в нём есть строки, которые не удалось прочесть. "
                       "Ничего не добавлено.\nстрока 3: 2 поля вместо 6\nстрока 5: кавычка не закрыта до конца "
                       "файла"_s.arg(title)}
        << QStringList{};
    // The window shows its count, but Escape closes it and nothing is stored.
    QTest::newRow("cancelled") << (header + u'\n' + row + u'\n').toUtf8() << QByteArray() << false << question.arg(1)
                               << noBox << QStringList{};
    // The trigger refuses only the third row, after the first two were inserted. The window
    // counted 3, yet none may remain, and the box shows the trigger's own message as plain text.
    QTest::newRow("a failure while storing undoes the whole import")
        << (header + u'\n' + row + u"\nВторое;;;;;\nТретье;;;;;\n"_s).toUtf8()
        << QByteArray("create trigger refuse before insert on org when new.name = 'Третье' begin "
                      "select raise(abort, 'refused'); end;")
        << true << question.arg(3) << QStringList{u"plain|%1|refused"_s.arg(title)} << QStringList{};
}

void ImportTest::aFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, beforehand);
    QFETCH(bool, agree);
    QFETCH(QString, window);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, stored);
    // Runs through its own connection to the catalogue file, before the program reads anything for
    // the import.
    if (!beforehand.isEmpty())
        CatalogueFile(m_windows->cataloguePath()).exec(beforehand);
    const QString path = writeFile(bytes);
    // The queued answer makes the import's file dialog return this path with the CSV filter
    // chosen.
    m_windows->dialogs.answerNextFileDialog(path, u"Таблица CSV (*.csv)"_s);
    // The first action opens the import; the second runs while its window is up. Return agrees and
    // Escape cancels, sent to the widget that holds the focus. What the window showed is returned
    // for comparison.
    const QStringList shown = whileTheImportWindowIsShown(
        [&] { ui(Form1).ImportFromSpreadsheet->trigger(); },
        [&](ImportWindow &window) { QTest::keyClick(window.focusWidget(), agree ? Qt::Key_Return : Qt::Key_Escape); });
    // An empty expected text means the window must not appear at all.
    QCOMPARE(shown, window.isEmpty() ? QStringList() : QStringList{window});

    // Boxes are joined into one text so a difference shows whole. «{file}» becomes the path with
    // native separators, as the program shows it.
    QCOMPARE(m_windows->dialogs.lines().join(u'\n'),
             boxes.join(u'\n').replace(u"{file}"_s, QDir::toNativeSeparators(path)));
    // The expected boxes are cleared here, so cleanup does not report them as unexpected.
    m_windows->dialogs.clear();
    QCOMPARE(added(*m_windows), stored);
    // Afterwards the list shows every record, and the bar says what was done.
    if (!stored.isEmpty()) {
        // Only when something was stored: the list shows the two starting records plus the added
        // ones, e.g. 2 + 1 = 3.
        QCOMPARE(listedNames(Form1).size(), 2 + stored.size());
        QCOMPARE(ui(Form1).StatusBar1->currentMessage(), u"Добавлено записей: %1"_s.arg(stored.size()));
    }
}

// A long import shows how far it has got, and «Отмена» there stores nothing.
void ImportTest::aCancelStoresNothing()
{
    QByteArray bytes = (header + u'\n').toUtf8();
    // Each name is numbered, so no row repeats another and all 8000 would be added.
    for (int row = 1; row <= 8000; ++row)
        bytes += u"Общество %1;Общество;;Казань;;татары\n"_s.arg(row).toUtf8();
    m_windows->dialogs.answerNextFileDialog(writeFile(bytes));
    bool progressShown = false;
    // A zero-interval timer fires on every pass of whichever event loop is running, including the
    // progress dialog's own. It cancels any progress dialog that has become visible.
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
    const QStringList shown = whileTheImportWindowIsShown([&] { ui(Form1).ImportFromSpreadsheet->trigger(); },
                                                          [&](ImportWindow &window) {
                                                              // Started only once the import window is up. The
                                                              // Return that follows begins the storing, which is
                                                              // what the timer interrupts.
                                                              canceller.start(0);
                                                              QTest::keyClick(window.focusWidget(), Qt::Key_Return);
                                                          });
    canceller.stop();
    // Proves the cancel came from the progress dialog during storing, not from anything earlier.
    QVERIFY(progressShown);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(added(*m_windows), QStringList{});
    QCOMPARE(listedNames(Form1).size(), 2);
    // Besides the empty catalogue, the bar tells the person that nothing was added.
    QCOMPARE(ui(Form1).StatusBar1->currentMessage(), u"Импорт отменён: ничего не добавлено"_s);
}

// Values the list cannot show whole, a city with a NUL inside or in
// Windows-1251, are saved as the list shows them; the file read back repeats
// the catalogue and adds nothing.
void ImportTest::aSavedListImportsBackAsItIs()
{
    // Both records share the name «Клуб» and differ in type and city. Each must match its own line
    // when read back, not its neighbour's.
    CatalogueFile(m_windows->cataloguePath())
        .exec("insert into org(name, type, city) values('Клуб', '=1+1', cast(X'4E00554C' as text));"
              "insert into org(name, type, city) values('Клуб', '+7 999', cast(X'CAE0E7E0EDFC' as text));");
    // Refills the list, so the two inserted records are in it before it is saved.
    ui(Form1).ToolButton5->trigger();
    const QString path = QDir(m_windows->workingFolder()).filePath(u"список.csv"_s);
    m_windows->dialogs.answerNextFileDialog(path, u"Таблица CSV (*.csv)"_s);
    ui(Form1).SaveListAs->trigger();
    QVERIFY(QFile::exists(path));

    // Importing the file just saved: all four of its lines must match catalogue records, so only
    // the «no new records» box appears.
    m_windows->dialogs.answerNextFileDialog(path, u"Таблица CSV (*.csv)"_s);
    ui(Form1).ImportFromSpreadsheet->trigger();
    QCOMPARE(m_windows->dialogs.lines(),
             QStringList{u"information|%1|В файле «%2» нет новых записей: каждая его строка уже есть в каталоге."_s.arg(
                 Dialogs::applicationTitle(), QDir::toNativeSeparators(path))});
    m_windows->dialogs.clear();
    // 2 records from init plus 2 inserted; the import added none.
    QCOMPARE(m_windows->stored("select count(*) from org;"), std::vector<QStringList>{{u"4"_s}});
}

void ImportTest::theFileDialogOffersTablesAndRemembersItsFolder()
{
    // No answer is queued, so the dialog closes without a file.
    ui(Form1).ImportFromSpreadsheet->trigger();
    QCOMPARE(m_windows->dialogs.fileDialogs.size(), 1);
    const Dialogs::FileRequest first = m_windows->dialogs.fileDialogs.first();
    // An open dialog, not a save dialog.
    QVERIFY(!first.save);
    QCOMPARE(first.caption, u"Импорт из таблицы"_s);
    QCOMPARE(first.filters,
             (QStringList{u"Таблицы (*.csv *.xlsx *.ods)"_s, u"Таблица CSV (*.csv)"_s, u"Книга Excel (*.xlsx)"_s,
                          u"Таблица LibreOffice (*.ods)"_s, u"Все файлы (*)"_s}));
    QCOMPARE(first.suggestedPath, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Closed without a file: nothing happens.
    QCOMPARE(added(*m_windows), QStringList{});

    // A file chosen: the dialog opens in its folder next time, and the
    // settings file that the next start reads says so.
    const QString path = writeFile((header + u"\n"_s).toUtf8());
    // The file holds headings only, so this import ends with the «nothing to add» box.
    m_windows->dialogs.answerNextFileDialog(path);
    ui(Form1).ImportFromSpreadsheet->trigger();
    // Drops that box and the first two file requests, so last() below is the third dialog.
    m_windows->dialogs.clear();
    ui(Form1).ImportFromSpreadsheet->trigger();
    QCOMPARE(m_windows->dialogs.fileDialogs.last().suggestedPath, m_windows->workingFolder());
    // Read with QSettings straight from the file, as the next start would read it, not from the
    // running program.
    const QString settingsFile = QDir(m_windows->programFolder()).filePath(u"config/tarmelon/tarmelon.conf"_s);
    QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value(u"import/folder"_s).toString(),
             m_windows->workingFolder());
}

// What the window shows of a Windows-1251 file with a title row, a value cut
// by its code page and edge spaces; the trimming, changed, counts again.
void ImportTest::theWindowShowsWhatWasRead_data()
{
    // Whether the «trimEdgeSpaces» box is left checked or cleared before the counts are read.
    QTest::addColumn<bool>("trim");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("counts");
    const QString warnings = u"Внимание: знак «?» на месте буквы (строка 3). Так таблица, сохранённая в кодировке "
                             "Windows-1251, записывает буквы, которых в этой кодировке нет. Сохраните её в UTF-8 и "
                             "загрузите снова.\nВнимание: пробелы в начале или в конце значения (строки 4, 5)."_s;
    QTest::newRow("trimmed, as at first")
        << true << QStringList{u"?мет|||Казань||"_s, u"Дом|||Санкт-Петербург||"_s}
        << u"Будет добавлено записей: 2.\nБудут пропущены строки, которые повторяют строки выше в том же файле: 1.\n"_s
               + warnings;
    // Untrimmed, the two lines differ by their spaces, so all 3 are added and no repeat is
    // counted.
    QTest::newRow("kept") << false
                          << QStringList{u"?мет|||Казань||"_s, u"Дом|||Санкт-Петербург ||"_s,
                                         u"Дом |||Санкт-Петербург||"_s}
                          << u"Будет добавлено записей: 3.\n"_s + warnings;
}

void ImportTest::theWindowShowsWhatWasRead()
{
    QFETCH(bool, trim);
    QFETCH(QStringList, stored);
    QFETCH(QString, counts);
    const QString path = writeFile(windows1251(u"Организации\t\r\nНаименование\tГород\r\n?мет\tКазань\r\n"
                                               "Дом\tСанкт-Петербург \r\nДом \tСанкт-Петербург\r\n"_s));
    m_windows->dialogs.answerNextFileDialog(path);
    whileTheImportWindowIsShown(
        [&] { ui(Form1).ImportFromSpreadsheet->trigger(); },
        [&](ImportWindow &window) {
            QCOMPARE(window.windowTitle(), u"Импорт из таблицы"_s);
            QCOMPARE(window.findChild<QLabel *>(u"fileRead"_s)->text(),
                     u"Файл: организации.csv — таблица CSV, Windows-1251, разделитель — табуляция. Заголовки столбцов "
                     "стоят в строке 2; строки выше будут пропущены."_s);
            QCOMPARE(window.findChild<QLabel *>(u"columns"_s)->text(),
                     u"Столбцы: «Наименование» — столбец A, «Город» — столбец B. Нет в файле, будут пустыми: «Тип», "
                     "«Председатель», «Адрес», «Народность»."_s);
            // The sheet list is for workbooks only and stays hidden for a CSV file.
            QVERIFY(!window.findChild<QComboBox *>(u"sheetChoice"_s)->isVisible());
            // The counts and warnings have the focus, for a screen reader to read.
            auto *summary = window.findChild<QPlainTextEdit *>(u"summary"_s);
            QCOMPARE(window.focusWidget(), summary);
            QCOMPARE(summary->accessibleName(), u"Итог проверки:"_s);
            auto *trimEdgeSpaces = window.findChild<QCheckBox *>(u"trimEdgeSpaces"_s);
            QVERIFY(trimEdgeSpaces->isVisible());
            // Trimming is on by default. Changing it must recount the summary and the preview
            // while the window stays open.
            QVERIFY(trimEdgeSpaces->isChecked());
            trimEdgeSpaces->setChecked(trim);
            QCOMPARE(window.summaryText(), counts);
            // The preview rows must equal what is stored afterwards, so the person sees exactly
            // what will be added.
            const auto *firstRows = window.findChild<QTableWidget *>(u"firstRows"_s);
            QStringList shown;
            for (int row = 0; row < firstRows->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < firstRows->columnCount(); ++column)
                    cells.append(firstRows->item(row, column)->text());
                shown.append(cells.join(u'|'));
            }
            QCOMPARE(shown, stored);
            // Return on the summary agrees, and the rows the preview showed are stored.
            QTest::keyClick(summary, Qt::Key_Return);
        });
    QCOMPARE(added(*m_windows), stored);
}

// A workbook of two sheets: the second holds no headings, and says so in the
// window; the first chosen again is imported.
void ImportTest::aSheetIsChosen()
{
    const QString path = QDir(m_windows->workingFolder()).filePath(u"книга.xlsx"_s);
    // The workbook comes from the folder TARMELON_TEST_WORKBOOKS names. It is copied into the
    // working folder under a Cyrillic name.
    QVERIFY(QFile::copy(QStringLiteral(TARMELON_TEST_WORKBOOKS "/openpyxl.xlsx"), path));
    m_windows->dialogs.answerNextFileDialog(path);
    whileTheImportWindowIsShown(
        [&] { ui(Form1).ImportFromSpreadsheet->trigger(); },
        [&](ImportWindow &window) {
            auto *sheets = window.findChild<QComboBox *>(u"sheetChoice"_s);
            const auto *add = window.findChild<QPushButton *>(u"add"_s);
            QVERIFY(sheets->isVisible());
            // Only the first line of the summary is compared, the count for the first sheet.
            QCOMPARE(window.summaryText().section(u'\n', 0, 0), u"Будет добавлено записей: 3."_s);
            // The second sheet has no headings. The «fileRead» label names it, the summary
            // explains why, and «add» is disabled.
            sheets->setCurrentIndex(1);
            QVERIFY(window.findChild<QLabel *>(u"fileRead"_s)->text().contains(u"книга Excel, лист «Второй»"_s));
            QVERIFY2(window.summaryText().startsWith(u"Ни в одной из первых 10 строк нет столбца «Наименование»."_s),
                     qPrintable(window.summaryText()));
            QVERIFY(!add->isEnabled());
            // Back on the first sheet, Return imports its three records.
            sheets->setCurrentIndex(0);
            QTest::keyClick(window.focusWidget(), Qt::Key_Return);
        });
    QCOMPARE(added(*m_windows).size(), 3);
}

QTEST_MAIN(ImportTest)
#include "tst_import.moc"
