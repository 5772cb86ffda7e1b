// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CatalogueImport.h"

#include "core/Csv.h"
#include "core/Database.h"
#include "core/DbText.h"
#include "core/ExistingRecords.h"
#include "core/ImportValues.h"
#include "core/OrgTable.h"
#include "core/RussianCount.h"
#include "core/Statement.h"
#include "core/StatementTexts.h"
#include "core/TextFileEncoding.h"
#include "core/WriteTransaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// Often enough for a progress bar to move, seldom enough to cost nothing.
constexpr qint64 rowsBetweenProgress = 1000;
// The signatures that tell a workbook by its content: a zip archive (XLSX,
// ODS; an empty one too) and an OLE file (XLS, a password-protected XLSX).
constexpr std::array<std::string_view, 3> workbookSignatures = {"PK\x03\x04", "PK\x05\x06",
                                                                "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"};

bool isWorkbook(const QByteArray &bytes, const QString &fileName)
{
    const std::string_view start(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Any signature at the very start makes the bytes a workbook, whatever the name says.
    for (const std::string_view signature : workbookSignatures) {
        if (start.starts_with(signature))
            return true;
    }
    // A renamed text file is no workbook, and must be told so.
    for (const QStringView suffix : {u".xlsx", u".ods", u".xls"}) {
        // A workbook name on bytes of another kind still goes to the workbook reader, whose
        // problem then stops the check.
        if (fileName.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString quotedList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted.append(u"«"_s + text + u"»"_s);
    return quoted.join(u", "_s);
}

QString acceptedHeadings()
{
    return quotedList(orgColumnHeadings());
}

void noteRow(CatalogueImport::NotedRows &noted, qint64 row)
{
    // E.g. if eight rows are noted, the first five row numbers are kept and count is 8.
    if (noted.rows.size() < CatalogueImport::keptWarningRowCount)
        noted.rows.push_back(row);
    ++noted.count;
}

QString fieldsText(qsizetype count)
{
    return russianCount(count, u"поле", u"поля", u"полей");
}

// "0", "1F" as "0000", "001F" for four digits.
QString hexadecimal(char32_t code, int digits)
{
    return QString::number(code, 16).toUpper().rightJustified(digits, u'0');
}

QString headingText(std::string_view field)
{
    // Cells are read as UTF-8, and the spaces around a heading are dropped before it is compared.
    return QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size())).trimmed();
}

// The column a heading names, or -1.
int columnNamed(const QString &heading)
{
    // A linear search over the six headings that ignores letter case; holdsTheName relies on
    // column 0 being the name column.
    for (std::size_t column = 0; column < orgColumns.size(); ++column) {
        if (heading.compare(QStringView(orgColumns[column].heading), Qt::CaseInsensitive) == 0)
            return static_cast<int>(column);
    }
    return -1;
}

bool holdsTheName(const ImportRow &row)
{
    return std::any_of(row.cells.begin(), row.cells.end(),
                       [](std::string_view cell) { return columnNamed(headingText(cell)) == 0; });
}

// The first control character (csv::firstControlCharacter) in the row's
// cells that go into the catalogue, on the line where it stands: a quoted
// line break before it in the record moves it down.
std::optional<CatalogueImport::LineProblem>
controlCharacterIn(const ImportRow &row, const std::array<qsizetype, orgColumnCount> &fieldOfColumn)
{
    for (std::size_t field = 0; field < row.cells.size(); ++field) {
        // Only fields mapped to one of the six columns are searched; a control character under an
        // unknown heading is ignored.
        const auto column = std::find(fieldOfColumn.begin(), fieldOfColumn.end(), static_cast<qsizetype>(field));
        if (column == fieldOfColumn.end())
            continue;
        const std::string_view value = row.cells[field];
        const std::optional<csv::ControlCharacter> found = csv::firstControlCharacter(value);
        if (!found)
            continue;
        CatalogueImport::LineProblem problem{row.row, 0, CatalogueImport::ProblemKind::ControlCharacter};
        if (row.line > 0) {
            problem.line = row.line + csv::lineEndsIn(value.substr(0, found->offset));
            for (std::size_t before = 0; before < field; ++before)
                problem.line += csv::lineEndsIn(row.cells[before]);
        }
        // The column's index among the six, not the field's place in the row.
        problem.column = static_cast<int>(column - fieldOfColumn.begin());
        problem.code = found->code;
        return problem;
    }
    return std::nullopt;
}

// A row the check found new, by where it starts in the text.
struct NewRow
{
    std::size_t hash = 0;
    std::size_t row = 0; // its place among the rows, as in m_repeated
    qint64 position = 0;
};

// Marks each new row that repeats an earlier new row of the file as repeated,
// and says how many it marked. Rows are told apart by their hashes first;
// those whose hashes match are read again and compared whole.
template<typename ValuesOf>
qint64 markRepeatsWithinFile(ImportRows laterReader, ImportRows earlierReader, std::vector<NewRow> rows,
                             const ValuesOf &valuesOf, std::vector<bool> &repeated)
{
    // Sorting by hash, then by row, lists each group of equal hashes in file order, so a candidate
    // is only compared with rows above it.
    std::sort(rows.begin(), rows.end(), [](const NewRow &left, const NewRow &right) {
        return std::tie(left.hash, left.row) < std::tie(right.hash, right.row);
    });
    ImportRow later;
    ImportRow earlier;
    qint64 marked = 0;
    // E.g. if rows 3, 7 and 9 share a hash and 7 equals 3, then 7 is marked, and 9 is compared
    // with 3 alone.
    for (auto first = rows.begin(); first != rows.end();) {
        // The group ends at the first row with a different hash.
        const auto end = std::find_if(first, rows.end(), [&](const NewRow &row) { return row.hash != first->hash; });
        for (auto candidate = first + 1; candidate < end; ++candidate) {
            // The candidate is read once with its own reader and kept while the originals are read
            // with the other reader.
            laterReader.seek(candidate->position);
            laterReader.next(later);
            const ExistingRecords::Values values = valuesOf(later);
            for (auto original = first; original < candidate; ++original) {
                // An original already marked equals an earlier unmarked row of its group, which
                // the candidate meets too, so it need not be read.
                if (repeated[original->row])
                    continue;
                earlierReader.seek(original->position);
                earlierReader.next(earlier);
                if (valuesOf(earlier) == values) {
                    repeated[candidate->row] = true;
                    ++marked;
                    break;
                }
            }
        }
        first = end;
    }
    return marked;
}

std::optional<CatalogueImport::ProblemKind> problemOf(csv::RecordProblem problem)
{
    // None maps to nothing: the record was parsed without a quoting problem.
    switch (problem) {
    case csv::RecordProblem::UnclosedQuote:
        return CatalogueImport::ProblemKind::UnclosedQuote;
    case csv::RecordProblem::TextAfterQuote:
        return CatalogueImport::ProblemKind::TextAfterQuote;
    case csv::RecordProblem::None:
        break;
    }
    return std::nullopt;
}

void note(CatalogueImport::Check &check, const CatalogueImport::LineProblem &problem)
{
    // The first keptProblemCount problems are kept in file order; every one is counted, so
    // canStore sees all of them.
    if (check.lineProblems.size() < CatalogueImport::keptProblemCount)
        check.lineProblems.push_back(problem);
    ++check.lineProblemCount;
}

QString notCheckedText()
{
    return u"Файл не проверен перед загрузкой или нашлись ошибки."_s;
}

} // namespace

QString CatalogueImport::LineProblem::description() const
{
    QString where = u"строка %1"_s.arg(row);
    // The text line is shown only when it is known (CSV) and differs from the row.
    if (line > 0 && line != row)
        where += u" (строка текста %1)"_s.arg(line);
    switch (kind) {
    case ProblemKind::UnclosedQuote:
        return where + u": кавычка не закрыта до конца файла"_s;
    case ProblemKind::TextAfterQuote:
        return where + u": текст после закрывающей кавычки"_s;
    case ProblemKind::ControlCharacter:
        return where
               + u": управляющий символ U+%1 в столбце «%2»"_s.arg(
                   hexadecimal(code, 4), QStringView(orgColumns[static_cast<std::size_t>(column)].heading));
    case ProblemKind::NotUtf8:
        return where
               + u": байт 0x%1 не читается как UTF-8, хотя файл начинается с метки UTF-8"_s.arg(hexadecimal(code, 2));
    case ProblemKind::FieldCount:
        break;
    }
    // FieldCount falls through to here: the record's count with its word form, then the headings'
    // count.
    return where + u": %1 вместо %2"_s.arg(fieldsText(fieldCount)).arg(expectedFieldCount);
}

bool CatalogueImport::Check::canStore() const
{
    // Warnings (lost letters, edge spaces, unknown columns) do not block storing, and neither does
    // a file with no rows to add.
    return fileProblem.isEmpty() && headerProblem.isEmpty() && databaseError.isEmpty() && !cancelled
           && lineProblemCount == 0;
}

CatalogueImport::CatalogueImport(const QByteArray &fileBytes, const QString &fileName)
{
    // A workbook is parsed now; its problems wait for check(), which reports them.
    if (isWorkbook(fileBytes, fileName)) {
        m_workbook = workbook::Workbook::read(fileBytes);
        // Every format other than ODS is kept as Xlsx, including the OLE kind.
        m_fileKind = m_workbook->format() == workbook::Format::Ods ? FileKind::Ods : FileKind::Xlsx;
        return;
    }
    // Recorded from the raw bytes, before any conversion.
    m_isUtf8 = readsAsUtf8(fileBytes);
    // Well-formed text is kept; when no text comes back, the file is marked UTF-8 but holds a bad
    // byte, which is located below.
    if (std::optional<QByteArray> text = csv::utf8TextOfFile(fileBytes)) {
        m_text = std::move(*text);
        return;
    }
    const std::size_t bad = wellFormedUtf8Length(fileBytes.constData(), static_cast<std::size_t>(fileBytes.size()));
    m_notUtf8 = LineProblem{1, 1 + csv::lineEndsIn({fileBytes.constData(), bad}), ProblemKind::NotUtf8};
    m_notUtf8->code = static_cast<unsigned char>(fileBytes[static_cast<qsizetype>(bad)]);
    // The row is that of the record the byte stands in: the rule of rows
    // reads bytes, whatever their encoding.
    ImportRows rows(fileBytes);
    // Rows are read while they start at or before the bad byte; the last of them holds the byte
    // and gives the row.
    for (ImportRow row; rows.next(row) && row.place <= static_cast<qint64>(bad);)
        m_notUtf8->row = row.row;
}

QStringList CatalogueImport::sheetNames() const
{
    return m_workbook ? m_workbook->sheetNames() : QStringList();
}

void CatalogueImport::chooseSheet(qsizetype index)
{
    m_sheetIndex = index;
    // A new sheet makes the last check's bits meaningless, so store() refuses until check() runs
    // again.
    m_storable = false;
}

ImportRows CatalogueImport::rows() const
{
    if (m_workbook)
        return ImportRows(m_workbook->sheet(m_sheetIndex));
    return ImportRows(m_text);
}

ExistingRecords::Values CatalogueImport::valuesOf(const ImportRow &row) const
{
    ExistingRecords::Values values;
    for (std::size_t column = 0; column < values.size(); ++column) {
        // A column without a field holds noField, -1, which as an unsigned index fails the bound
        // below and gives an empty value.
        const auto cell = static_cast<std::size_t>(m_fieldOfColumn[column]);
        std::string_view value = cell < row.cells.size() ? row.cells[cell] : std::string_view();
        // A workbook's cell is text already: only CSV carries the guard.
        if (!m_workbook)
            value = csv::unguard(value);
        // check() and store() both go through here, so repeats are found on the values exactly as
        // they will be stored.
        values[column] = m_trimEdgeSpaces ? importvalues::trimmedEdges(value) : value;
    }
    return values;
}

// The first of the first rows that holds «Наименование» names the columns.
bool CatalogueImport::findHeadings(ImportRows &rows, Check &result)
{
    ImportRow row;
    QStringList firstRow;
    qint64 firstRowNumber = 0;
    bool found = false;
    bool any = false;
    while (!found && rows.next(row)) {
        // The first row read is remembered for the error text, and only its non-empty headings are
        // listed.
        if (!any) {
            for (const std::string_view cell : row.cells) {
                if (const QString heading = headingText(cell); !heading.isEmpty())
                    firstRow.append(heading);
            }
            firstRowNumber = row.row;
            any = true;
        }
        // Rows are numbered as shown, so a heading in row 11 or below is never found; that row is
        // read but not tested.
        if (row.row > headingRowsLookedAt)
            break;
        found = holdsTheName(row);
    }
    if (!any) {
        result.headerProblem = m_workbook ? u"Лист «%1» пуст: в одной из его первых строк должны стоять заголовки "
                                            "столбцов."_s.arg(sheetNames().value(m_sheetIndex))
                                          : u"Файл пуст: в его первой строке должны стоять заголовки столбцов."_s;
        return false;
    }
    if (!found) {
        const QString where = firstRowNumber == 1 ? u"В первой строке"_s
                                                  : u"В строке %1 (первой непустой)"_s.arg(firstRowNumber);
        result.headerProblem = u"Ни в одной из первых %1 строк нет столбца «%2». %3: %4. Заголовки столбцов могут "
                               "быть такими: %5."_s.arg(headingRowsLookedAt)
                                   .arg(QStringView(orgColumns[indexOf(OrgColumn::Name)].heading), where,
                                        quotedList(firstRow), acceptedHeadings());
        return false;
    }
    result.headingRow = row.row;
    // A quoting problem in the headings' own record is noted, but the headings are still used.
    if (const auto kind = problemOf(row.problem))
        note(result, {row.row, row.line, *kind});
    // Every CSV record below must have exactly this many fields.
    m_fieldCount = static_cast<qsizetype>(row.cells.size());
    // A column seen before counts as named twice; this relies on m_fieldOfColumn having been
    // filled with noField before the call, as check() does.
    for (qsizetype field = 0; field < m_fieldCount; ++field) {
        const QString heading = headingText(row.cells[static_cast<std::size_t>(field)]);
        const int column = columnNamed(heading);
        if (column < 0) {
            if (!heading.isEmpty())
                result.unknownColumns.append(heading);
        } else if (m_fieldOfColumn[static_cast<std::size_t>(column)] != noField) {
            result.headerProblem = u"Столбец «%1» назван в строке заголовков дважды."_s.arg(
                QStringView(orgColumns[static_cast<std::size_t>(column)].heading));
            return false;
        } else {
            m_fieldOfColumn[static_cast<std::size_t>(column)] = field;
        }
    }
    result.cellOfColumn = m_fieldOfColumn;
    return true;
}

void CatalogueImport::showFirstRows(Check &result) const
{
    ImportRows reader = rows();
    reader.seek(m_firstRowPlace);
    ImportRow row;
    // The index runs in step with m_repeated, one entry per row under the headings; repeated rows
    // are skipped, and at most shownRowCount are collected.
    for (std::size_t index = 0; index < m_repeated.size() && result.firstRows.size() < shownRowCount; ++index) {
        if (!reader.next(row))
            break;
        if (m_repeated[index])
            continue;
        const ExistingRecords::Values values = valuesOf(row);
        ShownRow shown;
        for (std::size_t column = 0; column < values.size(); ++column)
            shown[column] = QString::fromUtf8(values[column].data(), static_cast<qsizetype>(values[column].size()));
        result.firstRows.push_back(shown);
    }
}

CatalogueImport::Check CatalogueImport::check(Database &db, const Progress &progress)
{
    // Everything is reset first, so a check that fails or is cancelled leaves nothing store()
    // could use.
    m_storable = false;
    m_repeated.clear();
    m_rowsToAdd = 0;
    // findHeadings depends on every column starting as noField.
    m_fieldOfColumn.fill(noField);

    Check result;
    // A workbook that could not be read: no row is looked at.
    if (m_workbook && m_workbook->problem() != workbook::Problem::None) {
        result.fileProblem = workbook::problemText(m_workbook->problem());
        return result;
    }
    if (m_notUtf8) {
        // A bad byte in a file marked UTF-8 is then the only problem reported, and the headings
        // are not looked for.
        note(result, *m_notUtf8);
        return result;
    }
    ImportRows reader = rows();
    result.separator = reader.separator();
    if (!findHeadings(reader, result))
        return result;

    ExistingRecords existing(db);
    if (!existing.errorText().isEmpty()) {
        result.databaseError = existing.errorText();
        return result;
    }
    // At most a row a line (or a row of the sheet): reserved at once, the rows
    // are never copied to a larger place, which would hold them twice for a
    // moment.
    std::vector<NewRow> newRows;
    newRows.reserve(
        m_workbook ? static_cast<std::size_t>(reader.size())
                   : static_cast<std::size_t>(csv::lineEndsIn({m_text.constData(), std::size_t(m_text.size())})) + 1);
    const bool isCsv = !m_workbook;
    qint64 rowsRead = 0;
    ImportRow row;
    bool first = true;
    while (reader.next(row)) {
        // Only the first row under the headings sets the place that store() and the preview seek
        // back to.
        if (std::exchange(first, false))
            m_firstRowPlace = row.place;
        bool repeated = false;
        // The checks run in order, and a row gets at most one problem: quoting, then field count,
        // then a control character.
        if (const auto kind = problemOf(row.problem)) {
            note(result, {row.row, row.line, *kind});
        } else if (isCsv && static_cast<qsizetype>(row.cells.size()) != m_fieldCount) {
            // Only CSV insists on the headings' field count; workbook rows may be shorter or
            // longer.
            note(result,
                 {row.row, row.line, ProblemKind::FieldCount, static_cast<qsizetype>(row.cells.size()), m_fieldCount});
        } else if (const auto control = controlCharacterIn(row, m_fieldOfColumn)) {
            note(result, *control);
        } else {
            bool lostLetter = false;
            bool edgeSpaces = false;
            for (const qsizetype cell : m_fieldOfColumn) {
                // A missing column, or a cell past the end of a short row, has nothing to warn
                // about.
                if (cell == noField || static_cast<std::size_t>(cell) >= row.cells.size())
                    continue;
                const std::string_view value = row.cells[static_cast<std::size_t>(cell)];
                // The warnings look at the raw cells, before the guard or the edge spaces are
                // removed.
                lostLetter = lostLetter || importvalues::hasLostLetter(value);
                edgeSpaces = edgeSpaces || importvalues::hasEdgeSpaces(value);
            }
            if (lostLetter)
                noteRow(result.lostLetters, row.row);
            if (edgeSpaces)
                noteRow(result.edgeSpaces, row.row);
            const ExistingRecords::Values values = valuesOf(row);
            const std::optional<bool> held = existing.contains(values);
            // No answer means the catalogue could not be read, and the check stops with the
            // engine's text.
            if (!held) {
                result.databaseError = existing.errorText();
                return result;
            }
            repeated = *held;
            if (repeated) {
                ++result.rowsRepeated;
            } else {
                ++result.rowsToAdd;
                // Its index is m_repeated's size now, the place this row's bit takes just below.
                newRows.push_back({ExistingRecords::hashOf(values), m_repeated.size(), row.place});
            }
        }
        // Every row gets a bit, problem rows too, so the bits stay aligned with the rows that
        // store() reads again.
        m_repeated.push_back(repeated);
        // On every thousandth row, when a progress function is given, it is asked with the
        // position and the size; false cancels.
        if (++rowsRead % rowsBetweenProgress == 0 && progress && !progress(reader.position(), reader.size())) {
            result.cancelled = true;
            return result;
        }
    }
    // Two fresh readers let the two rows being compared be read independently.
    result.rowsRepeatedInFile = markRepeatsWithinFile(
        rows(), rows(), std::move(newRows), [this](const ImportRow &read) { return valuesOf(read); }, m_repeated);
    // E.g. if 100 rows are new to the catalogue and 3 of them repeat earlier ones, 97 are to add.
    result.rowsToAdd -= result.rowsRepeatedInFile;
    m_rowsToAdd = result.rowsToAdd;
    m_storable = result.canStore();
    // The preview is built only for a check that store() may follow.
    if (m_storable)
        showFirstRows(result);
    return result;
}

CatalogueImport::StoreResult CatalogueImport::store(Database &db, const Progress &progress)
{
    StoreResult result;
    if (!m_storable) {
        result.errorText = notCheckedText();
        return result;
    }
    WriteTransaction transaction(db);
    if (!transaction.isOpen()) {
        // storeWithin, which would clear the flag, is not reached, so the flag is cleared here.
        m_storable = false;
        result.errorText = transaction.errorText();
        return result;
    }
    result = storeWithin(transaction, db, progress);
    if (result.ok && !transaction.commit()) {
        result.ok = false;
        result.errorText = transaction.errorText();
        // The commit failed, so none of the counted rows were kept.
        result.rowsAdded = 0;
    }
    return result;
}

CatalogueImport::StoreResult CatalogueImport::storeWithin(WriteTransaction &transaction, Database &db,
                                                          const Progress &progress)
{
    StoreResult result;
    // The flag is taken at once: whatever happens below, success or failure, a new check is needed
    // before another store.
    if (!std::exchange(m_storable, false)) {
        result.errorText = notCheckedText();
        return result;
    }
    if (!transaction.isOpen()) {
        result.errorText = transaction.errorText();
        return result;
    }
    // What the catalogue holds now, under the write lock: another program may
    // have added some of the rows since the check.
    ExistingRecords existing(db);
    if (!existing.errorText().isEmpty()) {
        result.errorText = existing.errorText();
        return result;
    }
    const QByteArray insertText = statements::insertBound();
    Statement insert(db, bytesOf(insertText));
    if (insert.prepareCode() != SQLITE_OK) {
        result.errorText = db.errorText();
        return result;
    }

    ImportRows reader = rows();
    reader.seek(m_firstRowPlace);
    ImportRow row;
    // There are no problem rows here, since canStore demanded none, so each bit matches the row
    // just read.
    for (std::size_t index = 0; index < m_repeated.size() && reader.next(row); ++index) {
        if (m_repeated[index])
            continue;
        const ExistingRecords::Values values = valuesOf(row);
        // Rows that the catalogue holds now but did not hold at the check were added meanwhile;
        // they are skipped and not counted as added.
        const std::optional<bool> held = existing.contains(values);
        if (!held) {
            result.errorText = existing.errorText();
            result.rowsAdded = 0;
            return result;
        }
        if (*held) {
            ++result.rowsAddedMeanwhile;
            continue;
        }
        int code = SQLITE_OK;
        // Values bind to parameters 1 to 6 in the list's column order, and the first failing bind
        // stops the rest.
        for (std::size_t column = 0; column < values.size() && code == SQLITE_OK; ++column)
            code = insert.bindText(static_cast<int>(column) + 1, values[column]);
        if (code == SQLITE_OK)
            code = insert.step();
        // Anything but DONE, a failed bind included, abandons the import; rowsAdded is zeroed
        // because the caller rolls back.
        if (code != SQLITE_DONE) {
            result.errorText = db.errorText();
            result.rowsAdded = 0;
            return result;
        }
        insert.reset();
        ++result.rowsAdded;
        // Progress compares the rows stored with the check's count; rows skipped meanwhile leave
        // the final figure short of that count.
        if (result.rowsAdded % rowsBetweenProgress == 0 && progress && !progress(result.rowsAdded, m_rowsToAdd)) {
            result.cancelled = true;
            result.rowsAdded = 0;
            return result;
        }
    }
    result.ok = true;
    return result;
}

} // namespace tarmelon
