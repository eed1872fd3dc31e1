#pragma once

#include "Dialogs.h"
#include "PrinterSearch.h"

#include <QList>

#include <functional>
#include <utility>

// Answers the program's dialogs, and the print server's list of printers, the way a test says, and
// records what was asked.
class FakeDialogs : public Dialogs, public PrinterSearch {
public:
    struct Message {
        QString title;
        QString text;
        QWidget* parent = nullptr;
    };

    std::optional<QString> savePath;             // the save dialog's answer; nothing: cancel
    std::optional<bool> printerInstalled = true; // nothing: ask the real print server
    bool acceptPrint = false;                    // the print dialog's answer
    // What the user picks in it, from the first destination offered with nothing changed.
    std::function<void(PrintSettings&)> choosePrinterWith;
    std::function<void()> whileOpen; // runs while any dialog is open, as events during its loop

    int saveDialogs = 0;
    QString initialName;
    QStringList nameFilters;
    int printerSearches = 0;
    int printDialogs = 0;
    QList<PrintDestination> offered; // what the last print dialog was given
    QList<Message> messages;

    std::optional<QString> chooseSavePath(QWidget*, const QString& name,
                                          const QStringList& filters) override
    {
        ++saveDialogs;
        initialName = name;
        nameFilters = filters;
        runWhileOpen();
        return savePath;
    }

    PrintServerCheck::Printers findPrinters() override
    {
        ++printerSearches;
        if (!printerInstalled)
            return PrintServerCheck::findPrinters();
        if (!*printerInstalled)
            return {PrintServerCheck::Result::NoPrinter, {}};
        PrintDestination fake;
        fake.queue = QStringLiteral("FakePrinter");
        fake.isDefault = true;
        return {PrintServerCheck::Result::PrintersFound, {fake}};
    }

    std::optional<PrintSettings> choosePrinter(QWidget*,
                                               const QList<PrintDestination>& destinations) override
    {
        ++printDialogs;
        offered = destinations;
        runWhileOpen();
        if (!acceptPrint)
            return std::nullopt;
        PrintSettings settings;
        settings.queue = destinations.value(0).queue;
        settings.instance = destinations.value(0).instance;
        if (choosePrinterWith)
            choosePrinterWith(settings);
        return settings;
    }

    void showMessage(QWidget* parent, const QString& title, const QString& text) override
    {
        messages.append({title, text, parent});
        runWhileOpen();
    }

private:
    // Once per dialog, and not again for a dialog opened from inside the hook.
    void runWhileOpen()
    {
        if (auto hook = std::exchange(whileOpen, nullptr))
            hook();
    }
};
