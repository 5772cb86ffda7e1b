// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListAsPdf.h"
#include "support/export/Files.h"
#include "support/export/ListOfRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using tarmelon::ExportResult;

namespace {

// Text that does not start with «%PDF-», so an old file can be told from a new one.
const QByteArray oldContent = "the list saved an hour ago";

// Every test writes the same 200 numbered rows to path.
ExportResult write(const QString &path, const tarmelon::Progress &progress = {})
{
    return tarmelon::writeListAsPdf(ListOfRows::numbered(200), u"Все организации"_s, QDate(2026, 12, 13), path,
                                    progress);
}

} // namespace

class ListPdfTest : public QObject
{
    Q_OBJECT

private slots:
    void replacesAnOldFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"list.pdf"_s);
        writeFile(path, oldContent);
        const ExportResult result = write(path);
        QVERIFY2(result.ok, qPrintable(result.errorText));
        QVERIFY(!result.cancelled);
        // The old content was replaced by a PDF.
        QVERIFY(contentOf(path).startsWith("%PDF-"));
        // Only list.pdf is left; no temporary file stays in the folder.
        QCOMPARE(namesIn(folder.path()), QStringList{u"list.pdf"_s});
    }

    void progressGoesOnToTheEnd()
    {
        QTemporaryDir folder;
        QList<qint64> done;
        qint64 total = -1;
        const ExportResult result = write(folder.filePath(u"list.pdf"_s), [&](qint64 now, qint64 of) {
            done << now;
            total = of;
            return true;
        });
        QVERIFY(result.ok);
        // More than two reports, never going backward, and ending exactly at total. Total covers
        // at least the 200 rows.
        QVERIFY(done.size() > 2);
        QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
        QCOMPARE(done.back(), total);
        QVERIFY(total >= 200);
    }

    void cancelLeavesNothing_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<bool>("whilePainting");
        QTest::newRow("laying out, no file before") << false << false;
        QTest::newRow("painting, no file before") << false << true;
        QTest::newRow("laying out, over a file") << true << false;
        QTest::newRow("painting, over a file") << true << true;
    }

    void cancelLeavesNothing()
    {
        QFETCH(bool, oldFile);
        QFETCH(bool, whilePainting);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"list.pdf"_s);
        if (oldFile)
            writeFile(path, oldContent);
        const QStringList before = namesIn(folder.path());
        // The layout comes first and takes the smaller part of the progress:
        // half-way is in the painting.
        bool asked = false;
        const ExportResult result = write(path, [&](qint64 done, qint64 total) {
            asked = true;
            // When whilePainting is false the first call cancels, which lands in the layout.
            // Otherwise the callback goes on until past half of total.
            return whilePainting ? done <= total / 2 : false;
        });
        QVERIFY(asked);
        QVERIFY(!result.ok);
        QVERIFY(result.cancelled);
        // A cancel is not an error, so there is no error text.
        QVERIFY(result.errorText.isEmpty());
        // Same names as before: no new file and no temporary one; an old file keeps its content.
        QCOMPARE(namesIn(folder.path()), before);
        if (oldFile)
            QCOMPARE(contentOf(path), oldContent);
    }
};

QTEST_MAIN(ListPdfTest)
#include "tst_listpdf.moc"
