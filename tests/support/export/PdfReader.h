// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A PDF as poppler-utils read it, a reader that shares nothing with the
// writer. Without the tools a test that needs them is skipped.

#define SKIP_WITHOUT_PDF_TOOLS() \
    do { \
        if (!havePdfTools()) \
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed"); \
    } while (false)

bool havePdfTools();

// The text of the pages firstPage to lastPage (from 1; 0 for all), or of the
// whole document.
QString pdfText(const QString &path, int firstPage = 0, int lastPage = 0);
int pdfPageCount(const QString &path);
// As pdfinfo gives it, for instance «841.89 x 595.276 pts (A4)».
QString pdfPageSize(const QString &path);

// The words of one column of the printed table, page after page and line
// after line: those below its heading, from where its heading starts to where
// the next one does. The headings are told in their order.
QString pdfColumnText(const QString &path, const QStringList &headings, int column);

QString withoutWhitespace(const QString &text);
