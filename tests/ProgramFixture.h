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

// The running program as a test drives it: the real start-up, with its dialogs reached through
// `DialogsType`.
template <typename DialogsType> struct ProgramWith {
    DialogsType dialogs;
    StartedProgram started = startVantrel(dialogs);
    std::unique_ptr<Vantrel>& main = started.main;

    ProgramWith()
    {
        main->activateWindow(); // without a window manager nothing else gives it the focus
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }

    template <typename T = QWidget> T* field(const char* name) const
    {
        return main->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* Word() const { return field<QLineEdit>("Word"); }
    QLabel* yomi() const { return field<QLabel>("yomi"); }
    QPlainTextEdit* Text1() const { return field<QPlainTextEdit>("Text1"); }
    QAction* action(const char* name) const { return field<QAction>(name); }
    FindingWindows& finders() const { return *started.finders; }

    // Puts the entry with this label on show, as the index's OK does.
    void show(std::u16string_view label) const
    {
        dictionary::showEntry(*main, *dictionary::findByLabel(label), label);
    }
};

// The program with its dialogs answered by FakeDialogs, as most tests drive it.
using ProgramFixture = ProgramWith<FakeDialogs>;
