#pragma once

#include "PrintSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The seam between the windows and every modal dialog they open. The program uses
// SystemDialogs; tests put in their own answers, so cancel, failure and success are all
// reached without anybody clicking.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // CommonDialog2, the file-save dialog: the chosen path, or nothing on cancel.
    virtual std::optional<QString> chooseSavePath(QWidget* parent, const QString& initialName,
                                                  const QStringList& nameFilters) = 0;
    // CommonDialog1, the print dialog, over the destinations that the print server offered (the
    // default first): what the user chose, a destination or a PDF file, or nothing on cancel. It
    // asks nothing of the print server itself.
    virtual std::optional<PrintSettings>
    choosePrinter(QWidget* parent, const QList<PrintDestination>& destinations) = 0;
    // A modal message box with the text, the title, an OK button and no icon.
    virtual void showMessage(QWidget* parent, const QString& title, const QString& text) = 0;
};
