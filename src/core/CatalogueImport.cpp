// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CatalogueImport.h"

#include "core/Csv.h"
#include "core/Database.h"
#include "core/DbText.h"
#include "core/ExistingRecords.h"
#include "core/OrgTable.h"
#include "core/Statement.h"
#include "core/StatementTexts.h"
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

// "1 поле", "3 поля", "5 полей", "11 полей", "21 поле".
QString fieldsText(qsizetype count)
{
    const qsizetype lastTwo = count % 100;
    const qsizetype last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return u"%1 полей"_s.arg(count);
    if (last == 1)
        return u"%1 поле"_s.arg(count);
    if (last >= 2 && last <= 4)
        return u"%1 поля"_s.arg(count);
    return u"%1 полей"_s.arg(count);
}

// "0", "1F" as "0000", "001F" for four digits.
QString hexadecimal(char32_t code, int digits)
{
    return QString::number(code, 16).toUpper().rightJustified(digits, u'0');
}

QString headingText(std::string_view field)
{
    return QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size())).trimmed();
}

// The column a heading names, or -1.
int columnNamed(const QString &heading)
{
    for (std::size_t column = 0; column < orgColumns.size(); ++column) {
        if (heading.compare(QStringView(orgColumns[column].heading), Qt::CaseInsensitive) == 0)
            return static_cast<int>(column);
    }
    return -1;
}

ExistingRecords::Values valuesOf(const csv::Record &record, const std::array<qsizetype, orgColumnCount> &fieldOfColumn)
{
    ExistingRecords::Values values;
    for (std::size_t column = 0; column < values.size(); ++column) {
        const qsizetype field = fieldOfColumn[column];
        values[column] = field < 0 ? std::string_view() : csv::unguard(record.fields[static_cast<std::size_t>(field)]);
    }
    return values;
}

// The first control character (csv::firstControlCharacter) in the record's
// fields that go into the catalogue, on the line where it stands: a quoted
// line break before it in the record moves it down.
std::optional<CatalogueImport::LineProblem> controlCharacterIn(const csv::Record &record,
                                                               const std::array<qsizetype, orgColumnCount> &fieldOfColumn)
{
    for (std::size_t field = 0; field < record.fields.size(); ++field) {
        const auto column = std::find(fieldOfColumn.begin(), fieldOfColumn.end(), static_cast<qsizetype>(field));
        if (column == fieldOfColumn.end())
            continue;
        const std::string_view value = record.fields[field];
        const std::optional<csv::ControlCharacter> found = csv::firstControlCharacter(value);
        if (!found)
            continue;
        CatalogueImport::LineProblem problem{record.line + csv::lineEndsIn(value.substr(0, found->offset)),
                                             CatalogueImport::ProblemKind::ControlCharacter};
        for (std::size_t before = 0; before < field; ++before)
            problem.line += csv::lineEndsIn(record.fields[before]);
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
qint64 markRepeatsWithinFile(const QByteArray &text, std::vector<NewRow> rows,
                             const std::array<qsizetype, orgColumnCount> &fieldOfColumn, std::vector<bool> &repeated)
{
    std::sort(rows.begin(), rows.end(), [](const NewRow &left, const NewRow &right) {
        return std::tie(left.hash, left.row) < std::tie(right.hash, right.row);
    });
    csv::Reader laterReader(text);
    csv::Reader earlierReader(text);
    csv::Record later;
    csv::Record earlier;
    qint64 marked = 0;
    for (auto first = rows.begin(); first != rows.end();) {
        const auto end = std::find_if(first, rows.end(), [&](const NewRow &row) { return row.hash != first->hash; });
        for (auto candidate = first + 1; candidate < end; ++candidate) {
            laterReader.seek(candidate->position);
            laterReader.next(later);
            const ExistingRecords::Values values = valuesOf(later, fieldOfColumn);
            for (auto original = first; original < candidate; ++original) {
                if (repeated[original->row])
                    continue;
                earlierReader.seek(original->position);
                earlierReader.next(earlier);
                if (valuesOf(earlier, fieldOfColumn) == values) {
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
    if (check.lineProblems.size() < CatalogueImport::keptProblemCount)
        check.lineProblems.push_back(problem);
    ++check.lineProblemCount;
}

} // namespace

QString CatalogueImport::LineProblem::description() const
{
    switch (kind) {
    case ProblemKind::UnclosedQuote:
        return u"строка %1: кавычка не закрыта до конца файла"_s.arg(line);
    case ProblemKind::TextAfterQuote:
        return u"строка %1: текст после закрывающей кавычки"_s.arg(line);
    case ProblemKind::ControlCharacter:
        return u"строка %1: управляющий символ U+%2 в столбце «%3»"_s.arg(line)
            .arg(hexadecimal(code, 4), QStringView(orgColumns[static_cast<std::size_t>(column)].heading));
    case ProblemKind::NotUtf8:
        return u"строка %1: байт 0x%2 не читается как UTF-8, хотя файл начинается с метки UTF-8"_s.arg(line).arg(
            hexadecimal(code, 2));
    case ProblemKind::FieldCount:
        break;
    }
    return u"строка %1: %2 вместо %3"_s.arg(line).arg(fieldsText(fieldCount)).arg(expectedFieldCount);
}

bool CatalogueImport::Check::canStore() const
{
    return headerProblem.isEmpty() && databaseError.isEmpty() && !cancelled && lineProblemCount == 0;
}

CatalogueImport::CatalogueImport(const QByteArray &fileBytes)
{
    if (std::optional<QByteArray> text = csv::utf8TextOfFile(fileBytes)) {
        m_text = std::move(*text);
        return;
    }
    const std::size_t bad = wellFormedUtf8Length(fileBytes.constData(), static_cast<std::size_t>(fileBytes.size()));
    m_notUtf8 = LineProblem{1 + csv::lineEndsIn({fileBytes.constData(), bad}), ProblemKind::NotUtf8};
    m_notUtf8->code = static_cast<unsigned char>(fileBytes[static_cast<qsizetype>(bad)]);
}

CatalogueImport::Check CatalogueImport::check(Database &db, const Progress &progress)
{
    m_storable = false;
    m_repeated.clear();
    m_rowsToAdd = 0;
    m_fieldOfColumn.fill(noField);

    Check result;
    if (m_notUtf8) {
        note(result, *m_notUtf8);
        return result;
    }
    csv::Reader reader(m_text);
    result.separator = reader.separator();
    csv::Record record;
    if (!reader.next(record)) {
        result.headerProblem = u"Файл пуст: в его первой строке должны стоять заголовки столбцов."_s;
        return result;
    }
    if (const auto kind = problemOf(record.problem))
        note(result, {record.line, *kind});
    m_fieldCount = static_cast<qsizetype>(record.fields.size());
    for (qsizetype field = 0; field < m_fieldCount; ++field) {
        const QString heading = headingText(record.fields[static_cast<std::size_t>(field)]);
        const int column = columnNamed(heading);
        if (column < 0) {
            if (!heading.isEmpty())
                result.unknownColumns.append(heading);
        } else if (m_fieldOfColumn[static_cast<std::size_t>(column)] != noField) {
            result.headerProblem = u"Столбец «%1» назван в первой строке дважды."_s.arg(
                QStringView(orgColumns[static_cast<std::size_t>(column)].heading));
            return result;
        } else {
            m_fieldOfColumn[static_cast<std::size_t>(column)] = field;
        }
    }
    if (m_fieldOfColumn[indexOf(OrgColumn::Name)] == noField) {
        result.headerProblem =
            u"В первой строке файла нет столбца «%1»."_s.arg(QStringView(orgColumns[indexOf(OrgColumn::Name)].heading));
        return result;
    }

    ExistingRecords existing(db);
    if (!existing.errorText().isEmpty()) {
        result.databaseError = existing.errorText();
        return result;
    }
    // At most a row a line: reserved at once, the rows are never copied to
    // a larger place, which would hold them twice for a moment.
    std::vector<NewRow> newRows;
    newRows.reserve(static_cast<std::size_t>(csv::lineEndsIn({m_text.constData(), std::size_t(m_text.size())})) + 1);
    qint64 rows = 0;
    while (reader.next(record)) {
        bool repeated = false;
        if (const auto kind = problemOf(record.problem)) {
            note(result, {record.line, *kind});
        } else if (static_cast<qsizetype>(record.fields.size()) != m_fieldCount) {
            note(result, {record.line, ProblemKind::FieldCount, static_cast<qsizetype>(record.fields.size()),
                          m_fieldCount});
        } else if (const auto control = controlCharacterIn(record, m_fieldOfColumn)) {
            note(result, *control);
        } else {
            const ExistingRecords::Values values = valuesOf(record, m_fieldOfColumn);
            const std::optional<bool> held = existing.contains(values);
            if (!held) {
                result.databaseError = existing.errorText();
                return result;
            }
            repeated = *held;
            if (repeated) {
                ++result.rowsRepeated;
            } else {
                ++result.rowsToAdd;
                newRows.push_back({ExistingRecords::hashOf(values), m_repeated.size(), record.position});
            }
        }
        m_repeated.push_back(repeated);
        if (++rows % rowsBetweenProgress == 0 && progress && !progress(reader.position(), reader.size())) {
            result.cancelled = true;
            return result;
        }
    }
    result.rowsRepeatedInFile = markRepeatsWithinFile(m_text, std::move(newRows), m_fieldOfColumn, m_repeated);
    result.rowsToAdd -= result.rowsRepeatedInFile;
    m_rowsToAdd = result.rowsToAdd;
    m_storable = result.canStore();
    return result;
}

CatalogueImport::StoreResult CatalogueImport::store(Database &db, const Progress &progress)
{
    StoreResult result;
    if (!std::exchange(m_storable, false)) {
        result.errorText = u"Файл не проверен перед загрузкой или нашлись ошибки."_s;
        return result;
    }
    WriteTransaction transaction(db);
    if (!transaction.isOpen()) {
        result.errorText = transaction.errorText();
        return result;
    }
    const QByteArray insertText = statements::insertBound();
    Statement insert(db, bytesOf(insertText));
    if (insert.prepareCode() != SQLITE_OK) {
        result.errorText = db.errorText();
        return result;
    }

    csv::Reader reader(m_text);
    csv::Record record;
    reader.next(record); // the headings
    for (std::size_t row = 0; reader.next(record); ++row) {
        if (m_repeated[row])
            continue;
        const ExistingRecords::Values values = valuesOf(record, m_fieldOfColumn);
        int code = SQLITE_OK;
        for (std::size_t column = 0; column < values.size() && code == SQLITE_OK; ++column)
            code = insert.bindText(static_cast<int>(column) + 1, values[column]);
        if (code == SQLITE_OK)
            code = insert.step();
        if (code != SQLITE_DONE) {
            result.errorText = db.errorText();
            result.rowsAdded = 0;
            return result;
        }
        insert.reset();
        ++result.rowsAdded;
        if (result.rowsAdded % rowsBetweenProgress == 0 && progress && !progress(result.rowsAdded, m_rowsToAdd)) {
            result.cancelled = true;
            result.rowsAdded = 0;
            return result;
        }
    }
    if (!transaction.commit()) {
        result.errorText = transaction.errorText();
        result.rowsAdded = 0;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tarmelon
