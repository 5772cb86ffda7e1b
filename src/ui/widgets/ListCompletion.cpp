// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ListCompletion.h"

#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

namespace {

QStringListModel *completionList(const QLineEdit *field)
{
    return static_cast<QStringListModel *>(field->completer()->model());
}

bool holdsAListedValue(const QLineEdit *field)
{
    return completionList(field)->stringList().contains(field->text());
}

// The list of completions, which does not open while the field holds a
// listed value. The field signals an edit before it has the completer look
// again, which opens the list anew: hidden at the edit alone, it would not
// stay shut.
class CompletionPopup : public QListView
{
public:
    explicit CompletionPopup(const QLineEdit *field)
        : m_field(field)
    {
    }

    void setVisible(bool visible) override { QListView::setVisible(visible && !holdsAListedValue(m_field)); }

private:
    const QLineEdit *m_field;
};

} // namespace

void completeFromList(QLineEdit *field)
{
    auto *completer = new QCompleter(new QStringListModel(field), field);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    auto *popup = new CompletionPopup(field);
    // As the completer sets up a list of its own.
    popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup->setSelectionMode(QAbstractItemView::SingleSelection);
    // A window of its own, which would otherwise take the application's font.
    popup->setFont(field->font());
    completer->setPopup(popup);
    field->setCompleter(completer);
    // Only at an edit: a value the person moves to in the open list is put
    // into the field as well, and the list stays open for the next.
    QObject::connect(field, &QLineEdit::textEdited, popup, [field, popup] {
        if (holdsAListedValue(field))
            popup->hide();
    });
}

void setCompletionList(QLineEdit *field, const QStringList &values)
{
    completionList(field)->setStringList(values);
}
