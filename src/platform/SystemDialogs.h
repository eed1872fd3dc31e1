#pragma once

#include "Dialogs.h"

// The platform's own dialogs and message boxes, and the program's own print dialog (PrintDialog),
// which shows what the print server offered and asks it nothing. Nothing of them is kept between
// runs: Qt's file dialog would store its history and last folder in ~/.config/QtProject.conf; here
// the save dialog's history lasts for the run only.
class SystemDialogs : public Dialogs {
public:
    SystemDialogs();

    std::optional<QString> chooseSavePath(QWidget* parent, const QString& initialName,
                                          const QStringList& nameFilters) override;
    std::optional<PrintSettings>
    choosePrinter(QWidget* parent, const QList<PrintDestination>& destinations) override;
    void showMessage(QWidget* parent, const QString& title, const QString& text) override;

private:
    QStringList m_saveHistory; // the folders visited in the save dialog during this run
};
