// SPDX-License-Identifier: GPL-3.0-or-later
// The city and type tree of the main window.
#include "ui_Unit1.h"

#include "core/CityTypeGrouping.h"
#include "core/DbText.h"
#include "core/StatementTexts.h"
#include "ui/widgets/BlankSpaceClickFilter.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/widgets/WholeTextToolTipDelegate.h"
#include "ui/windows/CityTypeNode.h"
#include "ui/windows/Unit1.h"

namespace {

// The depth-first position (collapsed children counted) of the city node whose
// type statement is running; the walk writes it before each type statement.
int CurrentCityIndex = 0;

QTreeWidgetItem *nodeAtPosition(const QTreeWidget *tree, int position)
{
    for (int city = 0; city < tree->topLevelItemCount(); ++city) {
        QTreeWidgetItem *node = tree->topLevelItem(city);
        if (position == 0)
            return node;
        --position;
        if (position < node->childCount())
            return node->child(position);
        position -= node->childCount();
    }
    return nullptr;
}

QTreeWidgetItem *newNode(const QString &text)
{
    return new CityTypeNode(text);
}

} // namespace

// What the per-city statements' row callbacks share, handed to them as their
// argument: the tree, and the node at CurrentCityIndex, found once per type
// statement rather than once per row.
struct TForm1::CityWalk
{
    tarmelon::Database &db; // whose exec runs the callbacks
    QTreeWidget *tree;
    int cityPosition = -1; // where cityNode was found
    QTreeWidgetItem *cityNode = nullptr;
};

void TForm1::setUpTree()
{
    ui->TreeView1->setItemDelegate(new WholeTextToolTipDelegate(ui->TreeView1)); // long names end in "…"
    ignoreClicksOnBlankSpace(ui->TreeView1);
    m_treeForScreenReaders.emplace(ui->TreeView1);
    // Enter on a node narrows the list as a click on it does; the arrow keys
    // have already selected it.
    onEnterKey(ui->TreeView1, [this] {
        if (QTreeWidgetItem *node = ui->TreeView1->currentItem()) {
            ui->TreeView1->setCurrentItem(node);
            TreeView1Click();
        }
    });
}

bool TForm1::orgHasOwnShape()
{
    // Asked of the catalogue again only once its schema may have changed.
    if (m_shapeFoundAt != Db.schemaChanges()) {
        m_orgHasOwnShape = tarmelon::orgTableHasOwnShape(Db);
        m_shapeFoundAt = Db.schemaChanges();
    }
    return m_orgHasOwnShape;
}

tarmelon::CityTypeTree TForm1::groupedFromTheList() const
{
    tarmelon::CityTypeGrouper grouper;
    m_listedCityTypes.groupInto(grouper, m_resultList->asShownList());
    return grouper.finish();
}

void TForm1::FillTree()
{
    fillTree(TreeSource::Catalogue);
}

void TForm1::fillTree(TreeSource source)
{
    // The one pass agrees with the per-city statements only on the program's own
    // table; on any other, or if the pass fails, the statements themselves run
    // and report what goes wrong. Right after a select of every record the
    // list holds every row the pass would read: the tree is made from it.
    tarmelon::CityTypeTree grouped;
    if (!orgHasOwnShape()) {
        FillTreeByCityStatements();
        return;
    }
    if (source == TreeSource::EveryRecordListed) {
        grouped = groupedFromTheList();
    } else if (!tarmelon::groupCitiesAndTypes(Db, grouped).ok()) {
        FillTreeByCityStatements();
        return;
    }
    ui->TreeView1->clear();
    // Nodes are made apart from the view and handed over at once: a view told
    // of each of several hundred thousand nodes on its own takes longer than
    // the scan.
    QList<QTreeWidgetItem *> cities;
    cities.reserve(static_cast<qsizetype>(grouped.cities.size()));
    for (const tarmelon::CityTypeTree::City &city : grouped.cities) {
        QTreeWidgetItem *node = newNode(city.text);
        if (city.typeList >= 0) {
            const std::vector<int> &types = grouped.typeLists[static_cast<std::size_t>(city.typeList)];
            QList<QTreeWidgetItem *> children;
            children.reserve(static_cast<qsizetype>(types.size()));
            for (const int type : types)
                children.append(newNode(grouped.types[static_cast<std::size_t>(type)]));
            node->addChildren(children);
        }
        cities.append(node);
    }
    ui->TreeView1->addTopLevelItems(cities);
}

void TForm1::FillTreeByCityStatements()
{
    namespace statements = tarmelon::statements;
    ui->TreeView1->clear();
    CityWalk walk{Db, ui->TreeView1};
    tarmelon::Database::Result result = Db.exec(statements::distinctCities(), &TForm1::CityRowCallback, &walk);
    if (!result.ok())
        Dialogs::plainError(result.errorText);

    // The walk by position passes over the type nodes each statement adds.
    int position = 0;
    for (int city = 0; city < ui->TreeView1->topLevelItemCount(); ++city) {
        QTreeWidgetItem *node = ui->TreeView1->topLevelItem(city);
        CurrentCityIndex = position;
        result = Db.exec(statements::distinctTypesIn(node->text(0)), &TForm1::TypeRowCallback, &walk);
        if (!result.ok())
            Dialogs::plainError(result.errorText);
        position += 1 + node->childCount();
    }
}

int TForm1::CityRowCallback(void *cityWalk, int columnCount, char **values, char ** /*names*/)
{
    auto *walk = static_cast<CityWalk *>(cityWalk);
    return walk->db.runRow(
        [&] { walk->tree->addTopLevelItem(newNode(tarmelon::textFromDb(columnCount > 0 ? values[0] : nullptr))); });
}

int TForm1::TypeRowCallback(void *cityWalk, int columnCount, char **values, char ** /*names*/)
{
    auto *walk = static_cast<CityWalk *>(cityWalk);
    return walk->db.runRow([&] {
        if (walk->cityPosition != CurrentCityIndex) {
            walk->cityNode = nodeAtPosition(walk->tree, CurrentCityIndex);
            walk->cityPosition = CurrentCityIndex;
        }
        if (walk->cityNode != nullptr)
            walk->cityNode->addChild(newNode(tarmelon::textFromDb(columnCount > 0 ? values[0] : nullptr)));
    });
}

void TForm1::TreeView1Click()
{
    // Without a selected node there is nothing to narrow to: the list stays.
    const QList<QTreeWidgetItem *> selected = ui->TreeView1->selectedItems();
    if (ui->TreeView1->topLevelItemCount() == 0 || selected.isEmpty())
        return;
    const QTreeWidgetItem *node = selected.first();
    const QTreeWidgetItem *city = node->parent();
    // A top-level node is a city even when no type was found for it.
    const QByteArray statement = city == nullptr
                                     ? tarmelon::statements::selectByCity(node->text(0))
                                     : tarmelon::statements::selectByTypeInCity(node->text(0), city->text(0));
    ClearResults();
    describeList(city == nullptr ? ListDescription::ofCity(node->text(0))
                                 : ListDescription::ofTypeInCity(node->text(0), city->text(0)));
    ExecSql(statement, ToResultList);
}
