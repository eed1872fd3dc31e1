#pragma once

#include "FakeDialogs.h"
#include "FindingWindows.h"
#include "StartUp.h"
#include "TermDisplay.h"
#include "TermLookup.h"
#include "TermTable.h"
#include "Utf16Text.h"
#include "Vantrel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <type_traits>

// The running program as a test drives it: the real start-up, with its dialogs reached through
// `DialogsType`, which answers for the print server's printers too when it is a PrinterSearch.
//
// A fixture's set-up steps do not fail the test themselves: a failed step says what failed and
// makes ok() false, and every test checks QVERIFY(fixture.ok()) before it uses the fixture, so a
// failed set-up ends that test function alone instead of crashing the program on a null window.
template <typename DialogsType> struct ProgramWith {
    DialogsType dialogs;
    PrinterSearch serverPrinters; // asks the real print server, unless `dialogs` answers
    StartedProgram started = startVantrel(dialogs, printers());
    std::unique_ptr<Vantrel>& main = started.main;

    ProgramWith()
    {
        if (!setUp(main && started.finders, "the program did not start"))
            return;
        main->activateWindow(); // without a window manager nothing else gives it the focus
        setUp(QTest::qWaitForWindowActive(main.get()), "the main window did not become active");
    }

    // Whether every set-up step so far succeeded.
    [[nodiscard]] bool ok() const { return m_ok; }

    template <typename T = QWidget> T* field(const char* name) const
    {
        return main->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* Word() const { return field<QLineEdit>("Word"); }
    QLabel* yomi() const { return field<QLabel>("yomi"); }
    QPlainTextEdit* Text1() const { return field<QPlainTextEdit>("Text1"); }
    QAction* action(const char* name) const { return field<QAction>(name); }
    FindingWindows& finders() const { return *started.finders; }

    PrinterSearch& printers()
    {
        if constexpr (std::is_base_of_v<PrinterSearch, DialogsType>)
            return dialogs;
        else
            return serverPrinters;
    }

    // Puts the entry with this label on show, as the index's OK does; false when no entry has
    // the label.
    [[nodiscard]] bool show(std::u16string_view label) const
    {
        const dictionary::TermEntry* entry = dictionary::findByLabel(label);
        if (entry)
            dictionary::showEntry(finders(), *entry, label);
        return entry;
    }

protected:
    // Records one set-up step: a failed step is reported with `what` and makes ok() false.
    bool setUp(bool succeeded, const char* what)
    {
        if (!succeeded) {
            qWarning("Fixture set-up failed: %s", what);
            m_ok = false;
        }
        return succeeded;
    }

private:
    bool m_ok = true;
};

// The program with its dialogs answered by FakeDialogs, as most tests drive it.
using ProgramFixture = ProgramWith<FakeDialogs>;
