#pragma once

#include "Dialogs.h"

// The platform's own dialogs and message boxes. Nothing of them is kept between runs: Qt's file
// dialog would store its history and last folder in ~/.config/QtProject.conf; here the save
// dialog's history lasts for the run only.
class SystemDialogs : public Dialogs {
public:
    SystemDialogs();

    std::optional<QString> chooseSavePath(QWidget* parent, const QString& initialName,
                                          const QStringList& nameFilters) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    void showMessage(QWidget* parent, const QString& title, const QString& text) override;

private:
    QStringList m_saveHistory; // the folders visited in the save dialog during this run
};
