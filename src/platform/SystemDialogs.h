#pragma once

#include "Dialogs.h"

// The platform's own dialogs and message boxes.
class SystemDialogs : public Dialogs {
public:
    std::optional<QString> chooseSavePath(QWidget* parent, const QString& initialName,
                                          const QStringList& nameFilters) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    void showMessage(QWidget* parent, const QString& title, const QString& text) override;
};
