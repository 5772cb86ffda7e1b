#pragma once

#include <QObject>
#include <QTreeWidgetItem>

class QTreeWidget;

// A node of the city and type tree as a screen reader reads it: a city or a
// type is said as such (a type with its city), since nothing else would tell
// the two levels apart, and a node without text is read as «(пусто)». What is
// drawn stays the text alone.
class CityTypeNode : public QTreeWidgetItem
{
public:
    explicit CityTypeNode(const QString &text);

    QVariant data(int column, int role) const override;
};

// The tree as a screen reader user meets it: entering it says its current
// node (from the keyboard, the first node in sight when none is current, the
// tree not moved for it), and opening or closing the current node is heard.
class ReadableTree : public QObject
{
public:
    explicit ReadableTree(QTreeWidget *tree);
    ~ReadableTree() override;
    ReadableTree(const ReadableTree &) = delete;
    ReadableTree &operator=(const ReadableTree &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nodeOpenedOrClosed(QTreeWidgetItem *node);

    QTreeWidget *m_tree;
};
