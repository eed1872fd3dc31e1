#include "SystemDialogs.h"

#include "NameOnlyIconProvider.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>

std::optional<QString> SystemDialogs::chooseSavePath(QWidget* parent, const QString& initialName,
                                                     const QStringList& nameFilters)
{
    NameOnlyIconProvider icons; // outlives the dialog, which only borrows it
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CommonDialog2"));
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Saving onto an existing file replaces it without a question, and no suffix is added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty())
        dialog.selectNameFilter(nameFilters.first());
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

bool SystemDialogs::choosePrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    return dialog.exec() == QDialog::Accepted;
}

void SystemDialogs::showMessage(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // The text can quote what the user typed; never let it be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
