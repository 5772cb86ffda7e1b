// SPDX-License-Identifier: GPL-3.0-or-later
// Takes a picture of each of the five windows as a person first sees it, from
// the X server's own pixels. Started by tools/screenshots.sh under Xvfb.
//   tarmelon_screenshots CATALOGUE_FOLDER OUTPUT_FOLDER
#include "core/ProgramFolder.h"
#include "support/gui/Controls.h"
#include "ui/widgets/Dialogs.h"
#include "ui/windows/EditHistory.h"
#include "ui/windows/EditingMode.h"
#include "ui/windows/Forms.h"
#include "ui/windows/HistoryWindow.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Lets the window reach the screen and every pending paint finish.
void settle(QWidget *window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000 && !(window->windowHandle() && window->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    while (timer.elapsed() < 2500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool shoot(QWidget *window, const std::function<void()> &open, const QString &path)
{
    open();
    settle(window);
    const QPixmap picture = window->screen()->grabWindow(window->winId());
    const bool saved = !picture.isNull() && picture.save(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << " (" << picture.width() << " × "
                        << picture.height() << ")\n";
    window->close();
    settle(Form1);
    return saved;
}

// What the screen shows in a rectangle, windows of every kind included (a
// drop-down list, a tooltip).
bool shootArea(QRect area, const QString &path)
{
    const QPixmap picture = QApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                      area.height());
    const bool saved = !picture.isNull() && picture.save(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << " (" << picture.width() << " × "
                        << picture.height() << ")\n";
    return saved;
}

// The search window with its nationality list open: eight lines and a bar.
bool shootNationalityList(const QString &path)
{
    Form1->ToolButton4Click();
    settle(Form4);
    ui(Form4).ComboBox1->showPopup();
    settle(Form4);
    const QRect area = Form4->frameGeometry().united(ui(Form4).ComboBox1->view()->window()->frameGeometry());
    const bool saved = shootArea(area.adjusted(-4, -4, 4, 4), path);
    ui(Form4).ComboBox1->hidePopup();
    Form4->close();
    settle(Form1);
    return saved;
}

// The record editor as a person types the first letter of a city: the
// cities of the catalogue that begin with it, offered below «Город:».
bool shootCompletion(const QString &path)
{
    Form1->ToolButton1Click();
    settle(Form3);
    QLineEdit *city = ui(Form3).Edit4;
    city->setFocus(Qt::OtherFocusReason);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key(u'С'), Qt::NoModifier, u"С"_s);
    QApplication::sendEvent(city, &letter);
    settle(Form3);
    QWidget *popup = city->completer()->popup();
    const QRect area = Form3->frameGeometry().united(popup->frameGeometry());
    const bool saved = shootArea(area.adjusted(-4, -4, 4, 4), path);
    popup->hide();
    Form3->close();
    settle(Form1);
    return saved;
}

// A name cut short in the list, and the pointer resting on it.
bool shootWholeName(const QString &path)
{
    QTableView *list = ui(Form1).ListView1;
    const QModelIndex name = list->model()->index(0, 0);
    const QPoint place = list->visualRect(name).center();
    QHelpEvent hover(QEvent::ToolTip, place, list->viewport()->mapToGlobal(place));
    QApplication::sendEvent(list->viewport(), &hover);
    settle(Form1);
    const QPoint corner = list->viewport()->mapToGlobal(QPoint(0, 0));
    return shootArea({corner, QSize(520, 90)}, path);
}

// One menu of the main window's menu bar, open, with the window behind it.
bool shootMenu(QMenu *menu, const QString &path)
{
    QMenuBar *bar = Form1->menuBar();
    bar->setActiveAction(menu->menuAction());
    settle(Form1);
    const QRect area(bar->mapToGlobal(QPoint(0, 0)), menu->frameGeometry().bottomRight() + QPoint(80, 40));
    const bool saved = shootArea(area, path);
    menu->hide();
    bar->setActiveAction(nullptr);
    settle(Form1);
    return saved;
}

// The import window before it adds anything, for a small table beside the
// catalogue: a title above the headings, a column the list has not, a city
// with a space after it. Taken as it waits, then closed with «Отмена».
bool shootImportWindow(const QString &folder, const QString &path)
{
    const QString table = QDir(folder).filePath(u"новые организации.csv"_s);
    QFile file(table);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(u"Организации Поволжья;;;;;;\r\n"
                      "Наименование;Тип;Председатель;Город;Адрес;Народность;Телефон\r\n"
                      "Дом дружбы;Общество;Иванов И. И.;Казань;ул. Баумана, 2;татары;+7 843 000-00-00\r\n"
                      "Землячество;Землячество;Петров П. П.;Самара ;ул. Ленина, 5;чуваши;\r\n"
                      "Центр культуры;Центр;Сидорова А. В.;Ульяновск;ул. Гончарова, 10;мордва;\r\n"_s.toUtf8())
               < 0)
        return false;
    file.close();
    const Dialogs::FileHandler real = Dialogs::setFileHandler([&](const Dialogs::FileRequest &) {
        return Dialogs::FileChoice{table, {}};
    });
    bool saved = false;
    QTimer::singleShot(1500, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (window == nullptr)
            return;
        saved = shootArea(window->frameGeometry(), path);
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            if (button->text() == u"Отмена"_s)
                button->click();
    });
    ui(Form1).ImportFromSpreadsheet->trigger();
    Dialogs::setFileHandler(real);
    settle(Form1);
    if (!saved)
        QTextStream(stdout) << "FAILED " << path << '\n';
    return saved;
}

// The list as the program saves it in a PDF, as it prints; tools/screenshots.sh
// turns its first page into a picture.
bool savePrintedList(const QString &path)
{
    const Dialogs::FileHandler real = Dialogs::setFileHandler([&](const Dialogs::FileRequest &) {
        return Dialogs::FileChoice{path, u"Документ PDF (*.pdf)"_s};
    });
    ui(Form1).SaveListAs->trigger();
    Dialogs::setFileHandler(real);
    const bool saved = QFile::exists(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << '\n';
    return saved;
}

// A few changes made and the last one taken back, so that the menu «Правка»
// names a step of each kind and the history window lists them.
void makeSteps()
{
    const Dialogs::Handler real = Dialogs::setHandler([](const Dialogs::Box &) { return Dialogs::Answer::Yes; });
    ui(Form1).ListView1->selectRow(1);
    Form1->ToolButton3Click();
    ui(Form1).ListView1->selectRow(0);
    Form1->ToolButton2Click();
    ui(Form3).Edit3->setText(u"Сафин Р. Р."_s);
    Form3->SpeedButton1Click();
    Form1->ToolButton1Click();
    ui(Form3).Edit1->setText(u"Чувашское землячество"_s);
    ui(Form3).Edit4->setText(u"Самара"_s);
    Form3->SpeedButton1Click();
    Form1->editHistory()->undo();
    Dialogs::setHandler(real);
    settle(Form1);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: tarmelon_screenshots CATALOGUE_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir output(arguments[2]);
    // The program reads both its files from the catalogue folder here, as it
    // does when started there from its own folder.
    QDir::setCurrent(arguments[1]);
    tarmelon::setProgramFolder(arguments[1]);
    // What the program remembers (a folder, a file type) stays there too.
    qputenv("XDG_CONFIG_HOME", QDir(arguments[1]).filePath(u"config"_s).toLocal8Bit());
    if (!createForms())
        return 1;

    Form1->show();
    settle(Form1);
    ui(Form1).ListView1->selectRow(0);
    // One city opened, to show that the tree holds the types under it.
    if (QTreeWidgetItem *city = ui(Form1).TreeView1->topLevelItem(0))
        city->setExpanded(true);
    settle(Form1);
    bool all = true;
    const QPixmap main = Form1->screen()->grabWindow(Form1->winId());
    all &= main.save(output.filePath(u"main-window.png"_s));
    QTextStream(stdout) << "wrote " << output.filePath(u"main-window.png"_s) << '\n';

    all &= shootWholeName(output.filePath(u"whole-name.png"_s));
    all &= shoot(
        Form4, [] { Form1->ToolButton4Click(); }, output.filePath(u"search-window.png"_s));
    all &= shootNationalityList(output.filePath(u"nationality-list.png"_s));
    all &= shoot(
        Form5, [] { Form1->N12Click(); }, output.filePath(u"about-window.png"_s));
    all &= shoot(
        Form3, [] { Form1->ToolButton2Click(); }, output.filePath(u"record-editor.png"_s));
    all &= shootCompletion(output.filePath(u"completion.png"_s));
    all &= shoot(
        Form2, [] { Form1->N5Click(); }, output.filePath(u"reference-list-editor.png"_s));
    all &= shootMenu(ui(Form1).N1, output.filePath(u"file-menu.png"_s));
    all &= savePrintedList(QDir(arguments[1]).filePath(u"list.pdf"_s));

    Form1->editingMode().enable();
    ui(Form1).StatusBar1->clearMessage(); // the save's, above
    ui(Form1).ListView1->selectRow(0);
    settle(Form1);
    const QPixmap editing = Form1->screen()->grabWindow(Form1->winId());
    all &= editing.save(output.filePath(u"editing-mode.png"_s));
    QTextStream(stdout) << "wrote " << output.filePath(u"editing-mode.png"_s) << '\n';
    all &= shootMenu(ui(Form1).N7, output.filePath(u"records-menu.png"_s));
    all &= shootImportWindow(arguments[1], output.filePath(u"import-window.png"_s));
    makeSteps();
    all &= shootMenu(ui(Form1).EditMenu, output.filePath(u"edit-menu.png"_s));
    Form1->editHistory()->showHistory();
    all &= shoot(
        Form1->editHistory()->historyWindow(), [] {}, output.filePath(u"history-window.png"_s));
    destroyForms();
    return all ? 0 : 1;
}
