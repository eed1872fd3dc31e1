#pragma once

#include "Dialogs.h"

#include <QObject>

// The program's dialogs, counted: passes every dialog on to the platform's (or a test's) and
// knows whether one of them is open, that is, whether a modal loop runs. What arrives from outside
// while one is open waits for it (OutsideRequests), so no second modal loop opens over the first
// and the term on show does not change under a save or a print.
class ModalDialogs : public QObject, public Dialogs {
    Q_OBJECT
public:
    explicit ModalDialogs(Dialogs& dialogs);

    bool isOpen() const { return m_open > 0; }

    std::optional<QString> chooseSavePath(QWidget* parent, const QString& initialName,
                                          const QStringList& nameFilters) override;
    std::optional<PrintSettings>
    choosePrinter(QWidget* parent, const QList<PrintDestination>& destinations) override;
    void showMessage(QWidget* parent, const QString& title, const QString& text) override;

signals:
    // The last open dialog has closed. It is emitted as the dialog returns, before its caller goes
    // on (a save still writes its file after the dialog), so receivers act on it queued.
    void allClosed();

private:
    template <typename Call> auto counted(Call call);

    Dialogs& m_dialogs;
    int m_open = 0;
};
