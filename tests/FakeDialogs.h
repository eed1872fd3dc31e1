#pragma once

#include "Dialogs.h"
#include "PrinterSearch.h"

#include <QList>
#include <QPrinter>

#include <functional>

// Answers the program's dialogs, and the print server's list of printers, the way a test says, and
// records what was asked.
class FakeDialogs : public Dialogs, public PrinterSearch {
public:
    struct Message {
        QString title;
        QString text;
    };

    std::optional<QString> savePath;                  // the save dialog's answer; nothing: cancel
    std::optional<bool> printerInstalled = true;      // nothing: ask the real print server
    bool acceptPrint = false;                         // the print dialog's answer
    std::function<void(QPrinter&)> choosePrinterWith; // what the user picks in it

    int saveDialogs = 0;
    QString initialName;
    QStringList nameFilters;
    int printerSearches = 0;
    int printDialogs = 0;
    QList<Message> messages;

    std::optional<QString> chooseSavePath(QWidget*, const QString& name,
                                          const QStringList& filters) override
    {
        ++saveDialogs;
        initialName = name;
        nameFilters = filters;
        return savePath;
    }

    PrintServerCheck::Result findPrinters() override
    {
        ++printerSearches;
        if (!printerInstalled)
            return PrintServerCheck::findPrinters();
        return *printerInstalled ? PrintServerCheck::Result::PrintersFound
                                 : PrintServerCheck::Result::NoPrinter;
    }

    bool choosePrinter(QWidget*, QPrinter& printer) override
    {
        ++printDialogs;
        if (acceptPrint && choosePrinterWith)
            choosePrinterWith(printer);
        return acceptPrint;
    }

    void showMessage(QWidget*, const QString& title, const QString& text) override
    {
        messages.append({title, text});
    }
};
