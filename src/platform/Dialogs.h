#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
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
    // CommonDialog1, the print dialog: true when the user confirmed a printer into `printer`.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // A modal message box with the text, the title, an OK button and no icon.
    virtual void showMessage(QWidget* parent, const QString& title, const QString& text) = 0;
};
