// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/Forms.h"

#include "ui/widgets/Guarded.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

namespace {

// The new form is stored in the global pointer before afterConstruction runs, so the callback
// already sees the pointer set.
template<typename Form>
Form *construct(Form *&instance, const std::function<void(QWidget *)> &afterConstruction)
{
    instance = new Form;
    if (afterConstruction)
        afterConstruction(instance);
    return instance;
}

// The pointer is nulled after deletion, so checks such as Form3 != nullptr see the form as gone.
template<typename Form>
void destroy(Form *&instance)
{
    delete instance;
    instance = nullptr;
}

} // namespace

bool createForms(const std::function<void(QWidget *)> &afterConstruction)
{
    // Every window without an icon of its own takes the application's: the
    // tool windows and the message boxes show the program's icon too.
    QApplication::setWindowIcon(QIcon(u":/icons/tarmelon.svg"_s));
    bool created = false;
    // created becomes true only when the last construction is reached. Form1 is created and set up
    // first, before the other forms are constructed.
    runGuarded([&] {
        construct(Form1, afterConstruction);
        runGuarded([] { Form1->FormCreate(); });
        construct(Form2, afterConstruction);
        construct(Form3, afterConstruction);
        runGuarded([] { Form3->FormCreate(); });
        construct(Form4, afterConstruction);
        runGuarded([] { Form4->FormCreate(); });
        construct(Form5, afterConstruction);
        created = true;
    });
    return created;
}

void destroyForms()
{
    // The forms are destroyed in the reverse order of their creation.
    destroy(Form5);
    destroy(Form4);
    destroy(Form3);
    destroy(Form2);
    destroy(Form1);
}
