// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListAsPdf.h"

#include "export/FileErrorText.h"
#include "export/ListAsPrintout.h"
#include "export/ListPages.h"
#include "export/ReplacingFile.h"

#include <QFile>
#include <QPdfWriter>

#include <cerrno>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// A file that keeps the reason its first write failed. The PDF engine looks at
// none of its writes, and Qt's file forgets a failure at the next one, so a
// disk that fills up and then frees room would leave a hole in the document
// unseen; and the engine goes on to fail at something else, such as a new
// page, which says nothing of the disk.
class WriteCheckedFile : public QFile
{
public:
    using QFile::QFile;

    // The system's error number of the first failed write; 0: none failed.
    int failure() const { return m_failure; }

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        errno = 0;
        const qint64 written = QFile::writeData(data, length);
        if (written != length && m_failure == 0)
            m_failure = errno != 0 ? errno : EIO;
        return written;
    }

private:
    int m_failure = 0;
};

} // namespace

ExportResult writeListAsPdf(const ShownList &list, const QString &title, QDate date, const QString &path,
                            const Progress &progress)
{
    ReplacingFile file(path);
    if (!file.create())
        return ExportResult::failed(file.errorText());
    WriteCheckedFile pdf(file.temporaryPath());
    errno = 0;
    if (!pdf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ExportResult::failed(fileErrorText(errno));
    ExportResult result;
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(title);
        writer.setCreator(u"Тармелон"_s);
        useListPageLayout(writer);
        ListPages pages(list, title, date);
        result = pages.layOutAndPaint(writer, 1, std::numeric_limits<int>::max(), progress);
    }
    if (result.cancelled)
        return result;
    if (pdf.failure() != 0)
        return ExportResult::failed(fileErrorText(pdf.failure()));
    if (!result.ok)
        return result;
    errno = 0;
    if (!pdf.flush() || pdf.error() != QFileDevice::NoError)
        return ExportResult::failed(fileErrorText(errno));
    pdf.close();
    if (!file.commit())
        return ExportResult::failed(file.errorText());
    return result;
}

} // namespace tarmelon
