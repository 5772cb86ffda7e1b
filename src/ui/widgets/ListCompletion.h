// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QLineEdit;

// Lets a field offer, as a person types, the values of a list that begin
// with what is typed, whatever the letter case. The list is drawn in the
// field's own font, and it closes as soon as the field holds one of the
// values exactly: nothing is left to complete, and left open it would cover
// the fields below, so that a click meant for one of them picks a value.
void completeFromList(QLineEdit *field);

// The values offered: each once, in alphabetical order letter case aside,
// the order in which the list is searched.
void setCompletionList(QLineEdit *field, const QStringList &values);
