// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout beyond what its form holds: sizes that depend on the
// style, and the commands that stay hidden for the whole run.
#include "ui_Unit1.h"

#include "ui/widgets/FormPosition.h"
#include "ui/windows/Unit1.h"

#include <QToolButton>

namespace {

constexpr int ToolBarHeight = 41;
constexpr QSize ToolButtonSize{77, 36};
constexpr int TreeWidth = 225;
constexpr int StatusBarHeight = 19;

} // namespace

void TForm1::setUpLayout()
{
    // The form gives the client area below the menu bar.
    const QSize client = size();

    // The buttons stand side by side from the left edge, each its own size;
    // a hidden button has no widget shown and takes no room.
    ui->ToolBar1->setFixedHeight(ToolBarHeight);
    ui->ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ui->ToolBar1->layout()->setSpacing(0);
    for (QAction *action : ui->ToolBar1->actions()) {
        if (QWidget *button = ui->ToolBar1->widgetForAction(action))
            button->setFixedSize(ToolButtonSize);
    }

    // Records can only be browsed: the menus of the editing commands stay
    // hidden, their items reachable through their actions alone.
    ui->EditMenu->menuAction()->setVisible(false);
    ui->N2->menuAction()->setVisible(false);
    ui->N7->menuAction()->setVisible(false);

    ui->StatusBar1->setFixedHeight(StatusBarHeight);

    // The list is made before the tree, which puts it first in the tab order
    // (the form's own tab order does not hold in the splitter); the tree then
    // moves to the left.
    ui->Splitter1->insertWidget(0, ui->TreeView1);
    // The tree keeps its width when the window is resized; the list takes the rest.
    ui->Splitter1->setStretchFactor(0, 0);
    ui->Splitter1->setStretchFactor(1, 1);
    ui->Splitter1->setSizes({TreeWidth, client.width() - TreeWidth - ui->Splitter1->handleWidth()});

    resize(client.width(), client.height() + ui->MainMenu1->sizeHint().height());
    placeWhereTheFormSays(this);
}
