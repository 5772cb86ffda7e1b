// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LargePageMemory.h"
#include "core/ShownList.h"

#include <QAbstractTableModel>

#include <array>
#include <string_view>
#include <vector>

// The rows of the main result list. A million rows must stay cheap, so each row
// is one contiguous UTF-8 run of bytes (its six cells separated by NUL bytes,
// which a value from the engine's callback cannot hold), the rows one after
// another in large chunks; texts are made only for the cells shown.
// The list is read-only: a name typed into it would look saved and never be.
class ResultListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int CellCount = tarmelon::ShownList::ColumnCount;

    explicit ResultListModel(QObject *parent = nullptr);

    // The cells a row of UTF-8 values shows: each value up to its end, or
    // empty for a missing value, NULL or malformed UTF-8.
    using Cells = tarmelon::ShownList::Row;
    static Cells shownCells(const char *const *values, int valueCount);

    // Appends one row, from its values or from the cells shownCells() made of
    // them. Outside a batch the view learns of it at once.
    void appendRow(const char *const *values, int valueCount) { appendRow(shownCells(values, valueCount)); }
    void appendRow(const Cells &cells);
    void clear();

    // Rows appended between begin and end reach the views as one insertion:
    // telling a view of each of a million rows one at a time costs more than
    // the rows themselves. The end of a batch also gives back the memory an
    // earlier, longer list left and this one did not take.
    void beginAppending();
    void endAppending();
    // The two as a scope, which ends the batch whatever ends the scope.
    class Appending
    {
    public:
        explicit Appending(ResultListModel &model)
            : m_model(model)
        {
            m_model.beginAppending();
        }
        ~Appending() { m_model.endAppending(); }
        Appending(const Appending &) = delete;
        Appending &operator=(const Appending &) = delete;

    private:
        ResultListModel &m_model;
    };

    QString cellText(int row, int column) const;
    // The memory set aside for the rows' texts, used or kept for the next.
    std::size_t bytesHeld() const;

    // The list as the exports read it: its rows as they are kept, no copy.
    const tarmelon::ShownList &asShownList() const { return m_shown; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    class Shown : public tarmelon::ShownList
    {
    public:
        explicit Shown(const ResultListModel &model)
            : m_model(model)
        {
        }
        QStringList headings() const override;
        qint64 rowCount() const override;
        Row row(qint64 index) const override;

    private:
        const ResultListModel &m_model;
    };

    void announceAppendedRows();

    // Each row its six cells apart by NUL bytes, kept one after another in
    // chunks that never move.
    struct Chunk
    {
        tarmelon::LargePageMemory memory;
        std::size_t size = 0;
    };
    std::vector<Chunk> m_chunks;
    std::size_t m_chunkInUse = 0; // the chunk the next row goes to, as far as it has room
    std::size_t m_chunkUsed = 0;  // its bytes taken
    std::vector<std::string_view> m_rows;
    int m_announcedRows = 0; // what the views know of; the rest waits for endAppending
    int m_appendDepth = 0;
    Shown m_shown{*this};
};
