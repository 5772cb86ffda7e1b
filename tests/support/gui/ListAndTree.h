// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QTreeWidget;
class TForm1;

// The main window's list and tree as lines of text, for comparing in one go.

// Each listed row as "id|name|type|director|city|address|etn", the id taken
// from Ids beside its row; a single line says so if the two are out of step.
QStringList listedRows(const TForm1 *form);
// The same of the main window, Form1.
QStringList listedRows();
// The same as "id|name".
QStringList listedIdsAndNames(const TForm1 *form);
// The names alone, as the list shows them.
QStringList listedNames(const TForm1 *form);

// A city a line, its types under it indented by two spaces. With marks, a node
// that is expanded or selected, or a type with children of its own, adds a
// line starting with "!" before it: a rebuilt tree has none.
enum class TreeMarks { None, States };
QStringList treeLines(const QTreeWidget *tree, TreeMarks marks = TreeMarks::None);
