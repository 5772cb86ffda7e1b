// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/Controls.h"

#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

namespace {

// Fills the pointer with the window's child of its name and kind.
class Finder
{
public:
    // The Finder holds the window only while a constructor fills its struct.
    explicit Finder(const QWidget *window)
        : m_window(window)
    {
    }

    template<typename Control>
    void operator()(Control *&control, const char *name) const
    {
        // findChild searches all descendants and matches both the object name and the kind, so a
        // control with this name but of another kind comes back null.
        control = m_window->findChild<Control *>(QString::fromLatin1(name));
        if (control == nullptr)
            qFatal("%s has no %s named %s", qPrintable(m_window->objectName()), Control::staticMetaObject.className(),
                   name);
    }

private:
    const QWidget *m_window;
};

} // namespace

// Each call fills one member from the child with the same name. Menu items and toolbar buttons are
// found as QAction objects, so they must be children under the window under these names.
MainWindowControls::MainWindowControls(const QWidget *window)
{
    const Finder find(window);
    find(MainMenu1, "MainMenu1");
    find(N1, "N1");
    find(N2, "N2");
    find(N7, "N7");
    find(N11, "N11");
    find(N3, "N3");
    find(N4, "N4");
    find(N5, "N5");
    find(N6, "N6");
    find(N8, "N8");
    find(N9, "N9");
    find(N10, "N10");
    find(N12, "N12");
    find(ImportFromSpreadsheet, "ImportFromSpreadsheet");
    find(CopyRow, "CopyRow");
    find(SaveListAs, "SaveListAs");
    find(PrintList, "PrintList");
    find(EditMenu, "EditMenu");
    find(UndoStep, "UndoStep");
    find(RedoStep, "RedoStep");
    find(ShowHistory, "ShowHistory");
    find(ClearHistory, "ClearHistory");
    find(ToolBar1, "ToolBar1");
    find(ToolButton1, "ToolButton1");
    find(ToolButton2, "ToolButton2");
    find(ToolButton3, "ToolButton3");
    find(ToolButton4, "ToolButton4");
    find(ToolButton5, "ToolButton5");
    find(ToolButton6, "ToolButton6");
    find(Splitter1, "Splitter1");
    find(TreeView1, "TreeView1");
    find(ListView1, "ListView1");
    find(StatusBar1, "StatusBar1");
}

// The lookups and the abort on a missing name work the same way for the reference editor's
// controls.
ReferenceEditorControls::ReferenceEditorControls(const QWidget *window)
{
    const Finder find(window);
    find(GroupBox1, "GroupBox1");
    find(ListView1, "ListView1");
    find(SpeedButton1, "SpeedButton1");
    find(SpeedButton2, "SpeedButton2");
    find(SpeedButton3, "SpeedButton3");
    find(GroupBox2, "GroupBox2");
    find(Label1, "Label1");
    find(Edit1, "Edit1");
    find(SpeedButton4, "SpeedButton4");
    find(SpeedButton5, "SpeedButton5");
}

// Each label and edit is looked up separately by its own name, with no ordering between them.
RecordEditorControls::RecordEditorControls(const QWidget *window)
{
    const Finder find(window);
    find(GroupBox1, "GroupBox1");
    find(Label1, "Label1");
    find(Label2, "Label2");
    find(Label3, "Label3");
    find(Label4, "Label4");
    find(Label5, "Label5");
    find(Label6, "Label6");
    find(Edit1, "Edit1");
    find(Edit2, "Edit2");
    find(Edit3, "Edit3");
    find(Edit4, "Edit4");
    find(Edit5, "Edit5");
    find(ComboBox1, "ComboBox1");
    find(SpeedButton1, "SpeedButton1");
    find(SpeedButton2, "SpeedButton2");
}

// All five radio buttons must exist as QRadioButton children, or the run stops.
SearchWindowControls::SearchWindowControls(const QWidget *window)
{
    const Finder find(window);
    find(GroupBox1, "GroupBox1");
    find(Label1, "Label1");
    find(Label2, "Label2");
    find(Edit1, "Edit1");
    find(RadioButton1, "RadioButton1");
    find(RadioButton2, "RadioButton2");
    find(RadioButton3, "RadioButton3");
    find(RadioButton4, "RadioButton4");
    find(RadioButton5, "RadioButton5");
    find(SpeedButton1, "SpeedButton1");
    find(GroupBox2, "GroupBox2");
    find(ComboBox1, "ComboBox1");
    find(SpeedButton2, "SpeedButton2");
}

// Finding these three controls is enough for the about window.
AboutWindowControls::AboutWindowControls(const QWidget *window)
{
    const Finder find(window);
    find(Label1, "Label1");
    find(Label2, "Label2");
    find(Button1, "Button1");
}

// The overload is picked by the static type of the form pointer. Each form converts to const
// QWidget *, and the struct returned by value copies only the pointers.
MainWindowControls ui(const TForm1 *window)
{
    return MainWindowControls(window);
}

ReferenceEditorControls ui(const TForm2 *window)
{
    return ReferenceEditorControls(window);
}

RecordEditorControls ui(const TForm3 *window)
{
    return RecordEditorControls(window);
}

SearchWindowControls ui(const TForm4 *window)
{
    return SearchWindowControls(window);
}

AboutWindowControls ui(const TForm5 *window)
{
    return AboutWindowControls(window);
}
