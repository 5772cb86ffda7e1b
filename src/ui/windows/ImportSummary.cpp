// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/ImportSummary.h"

#include "core/OrgTable.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using tarmelon::CatalogueImport;

namespace importsummary {

namespace {

// A comma or a tab is named; any other separator is named as a semicolon.
QString separatorInWords(char separator)
{
    switch (separator) {
    case ',':
        return u"запятая"_s;
    case '\t':
        return u"табуляция"_s;
    default:
        return u"точка с запятой"_s;
    }
}

// A spreadsheet's name of a column: A … Z, AA …
QString columnLetters(qsizetype index)
{
    // This uses spreadsheet-style counting without a zero digit. For example, index 0 gives 'A';
    // index 25 gives rest 26, which is 'Z'; index 27 gives rest 28, which adds 'B', then rest
    // (28-1)/26 = 1, which prepends 'A' for "AB".
    QString letters;
    for (qsizetype rest = index + 1; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + static_cast<char16_t>((rest - 1) % 26)));
    return letters;
}

QString quoted(const QString &text)
{
    return u"«"_s + text + u"»"_s;
}

QString heading(std::size_t column)
{
    // The column index must lie within tarmelon::orgColumns; the heading is copied into a QString.
    return QStringView(tarmelon::orgColumns[column].heading).toString();
}

// «строки 4, 7, 9» and, past those named, «и ещё 2».
QString rowsNamed(const CatalogueImport::NotedRows &noted)
{
    QStringList numbers;
    for (const qint64 row : noted.rows)
        numbers.append(QString::number(row));
    // The singular «строка» is used only when the count is exactly one; any other count takes
    // «строки».
    QString text = (noted.count == 1 ? u"строка "_s : u"строки "_s) + numbers.join(u", "_s);
    // The check may list fewer row numbers than it counted, and the rest are only counted. For
    // example, count 5 with rows 4, 7 and 9 gives «строки 4, 7, 9 и ещё 2».
    const qint64 more = noted.count - static_cast<qint64>(noted.rows.size());
    if (more > 0)
        text += u" и ещё %1"_s.arg(more);
    return text;
}

} // namespace

QString whatWasRead(const CatalogueImport &import, const CatalogueImport::Check &check)
{
    QString read;
    switch (import.fileKind()) {
    case CatalogueImport::FileKind::Csv:
        read = u"таблица CSV, %1, разделитель — %2"_s.arg(import.isUtf8() ? u"UTF-8"_s : u"Windows-1251"_s,
                                                          separatorInWords(check.separator));
        break;
    case CatalogueImport::FileKind::Xlsx:
        // QStringList::value returns an empty name when the sheet index is out of range, so the
        // text then shows «» instead of failing.
        read = u"книга Excel, лист %1"_s.arg(quoted(import.sheetNames().value(import.sheetIndex())));
        break;
    case CatalogueImport::FileKind::Ods:
        read = u"таблица LibreOffice, лист %1"_s.arg(quoted(import.sheetNames().value(import.sheetIndex())));
        break;
    }
    // A heading row of 1 adds nothing; only a later heading row means rows above it will be
    // skipped.
    if (check.headingRow > 1) {
        read += u". Заголовки столбцов стоят в строке %1; строки выше будут пропущены"_s.arg(check.headingRow);
    }
    return read + u'.';
}

QString columns(const CatalogueImport::Check &check)
{
    QStringList matched;
    QStringList missing;
    for (std::size_t column = 0; column < check.cellOfColumn.size(); ++column) {
        // A negative cell index means the list's column was not found in the file; otherwise it is
        // the file's zero-based column, shown as letters, so 2 appears as «столбец C».
        if (check.cellOfColumn[column] < 0)
            missing.append(quoted(heading(column)));
        else
            matched.append(
                u"%1 — столбец %2"_s.arg(quoted(heading(column)), columnLetters(check.cellOfColumn[column])));
    }
    QString text = u"Столбцы: "_s + matched.join(u", "_s) + u'.';
    if (!missing.isEmpty())
        text += u" Нет в файле, будут пустыми: "_s + missing.join(u", "_s) + u'.';
    return text;
}

QString problems(const CatalogueImport::Check &check)
{
    // Only the first of these whole-file problems is returned, and it stands alone; the per-line
    // problems are reported only when none of the three is set.
    if (!check.fileProblem.isEmpty())
        return check.fileProblem;
    if (!check.headerProblem.isEmpty())
        return check.headerProblem;
    if (!check.databaseError.isEmpty())
        return check.databaseError;
    QStringList lines;
    for (const CatalogueImport::LineProblem &problem : check.lineProblems)
        lines.append(problem.description());
    // Only some problem lines are described, and the rest of lineProblemCount is reported as one
    // count.
    const qint64 more = check.lineProblemCount - static_cast<qint64>(check.lineProblems.size());
    if (more > 0)
        lines.append(u"И ещё строк с ошибками: %1."_s.arg(more));
    return lines.join(u'\n');
}

QString counts(const CatalogueImport::Check &check)
{
    // A check that cannot be stored shows only its problems. The lead-in naming unreadable lines
    // appears only when such lines were counted, and the last line always says that nothing will
    // be added.
    if (!check.canStore()) {
        const QString lines = check.lineProblemCount > 0
                                  ? u"В файле есть строки, которые не удалось прочесть:\n"_s + problems(check)
                                  : problems(check);
        return lines + u"\nНичего не будет добавлено."_s;
    }
    QStringList lines{u"Будет добавлено записей: %1."_s.arg(check.rowsToAdd)};
    // Each of the following lines is added only when its count or list is not empty, so a clean
    // file shows just the number of records to add.
    if (check.rowsRepeated > 0)
        lines.append(u"Будут пропущены строки, которые повторяют записи каталога: %1."_s.arg(check.rowsRepeated));
    if (check.rowsRepeatedInFile > 0)
        lines.append(u"Будут пропущены строки, которые повторяют строки выше в том же файле: %1."_s.arg(
            check.rowsRepeatedInFile));
    if (!check.unknownColumns.isEmpty()) {
        QStringList names;
        for (const QString &name : check.unknownColumns)
            names.append(quoted(name));
        lines.append(u"Будут пропущены столбцы, которых нет в списке: %1."_s.arg(names.join(u", "_s)));
    }
    // Both warnings name their rows through rowsNamed, so a long run of rows shows a few numbers
    // and the rest as a count.
    if (check.lostLetters.count > 0)
        lines.append(u"Внимание: знак «?» на месте буквы (%1). Так таблица, сохранённая в кодировке "
                     "Windows-1251, записывает буквы, которых в этой кодировке нет. Сохраните её в UTF-8 "
                     "и загрузите снова."_s.arg(rowsNamed(check.lostLetters)));
    if (check.edgeSpaces.count > 0)
        lines.append(u"Внимание: пробелы в начале или в конце значения (%1)."_s.arg(rowsNamed(check.edgeSpaces)));
    return lines.join(u'\n');
}

} // namespace importsummary
