/*
 * Makes a widget a fixed-size tool window that stays on top, with only a title and close button,
 * set in the interface font and placed at the given position.
 */
#include "ui/ToolWindow.h"

#include "ui/InterfaceFont.h"

#include <QWidget>

void setUpToolWindow(QWidget *window, QPoint position, QSize clientSize)
{
    window->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFont(interfaceFont());
    window->setFixedSize(clientSize);
    window->move(position);
}
