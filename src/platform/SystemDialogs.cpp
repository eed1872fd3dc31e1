#include "SystemDialogs.h"

#include "NameOnlyIconProvider.h"
#include "PrintDialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>

SystemDialogs::SystemDialogs()
{
    // Qt's dialogs keep their state in QSettings under the user's configuration folder. A folder
    // that cannot exist (a path below a device file) makes every such write fail, quietly, and
    // every read find nothing. The program itself keeps no settings.
    const QString nowhere = QStringLiteral("/dev/null/vantrel-keeps-no-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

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
    if (!m_saveHistory.isEmpty())
        dialog.setHistory(m_saveHistory);
    const int answer = dialog.exec();
    m_saveHistory = dialog.history();
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<PrintSettings>
SystemDialogs::choosePrinter(QWidget* parent, const QList<PrintDestination>& destinations)
{
    PrintDialog dialog(destinations, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.settings();
}

void SystemDialogs::showMessage(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // The text can quote what the user typed; never let it be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
