#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class FindingWindows;
class ModalDialogs;
class QWidget;

// What other programs ask of the running program, whoever carries it (the session bus, or the
// command line at start-up): come to the front, look a term up, look the selected text up, open
// the search dialog with a text typed in (the desktop's search hands over what the user typed).
//
// A term is looked up as the search dialog looks up the same text typed into its box, through
// FindingWindows::showTerm: a hit is put on show as a search hit, a miss gives the not-found
// message and changes nothing else. The window group comes to the front: after a hit, with the
// main window active; before a miss, so that the message box opens over it.
//
// While one of the program's modal dialogs is open (a message box, the save or the print dialog)
// a request waits until the last of them has closed: looking the term up at once could open a
// second modal loop over the first (the not-found message), or change the term on show under a
// save or a print that is about to read it. Only the latest request waits; it replaces any earlier
// one, so a burst of requests costs nothing while it waits. Once the program is ending, requests
// are ignored, so that no message box opens over a closed main window.
//
// On Wayland a program is offered the selections only while one of its windows has the keyboard:
// read while another program has it, they hold whatever was selected when this one last had it.
// So there a selection request first brings the windows to the front and reads once the program
// is active, or after kFocusWait when the compositor does not hand the keyboard over.
class OutsideRequests : public QObject {
    Q_OBJECT
public:
    // A term longer than this is no headword: it is cut to this length before the lookup (still a
    // miss), so that a huge term costs no more than a long one.
    static constexpr qsizetype kLongestTerm = 1024;
    // How long a selection request waits for the keyboard on Wayland.
    static constexpr int kFocusWaitMs = 3000;

    // Where the requester asks the program to come to the front from: the X11 startup id (which
    // carries the user's timestamp) or the Wayland activation token, either possibly empty.
    struct Front {
        QString startupId;
        QString activationToken;
    };

    // Lives as long as `main`, as a child object of it.
    OutsideRequests(FindingWindows& finders, QWidget& main, ModalDialogs& dialogs);

    void activate(const Front& front);                      // only to the front
    void showTerm(const QString& term, const Front& front); // the term, then to the front
    void showSelection(const Front& front); // the primary selection (else the clipboard)'s text
    // The search dialog opened as its menu item opens it, with `text` typed into its box, then
    // to the front.
    void openSearch(const QString& text, const Front& front);
    void stop(); // the program ends: nothing more is done

    // Whether a request waits for a modal dialog to close.
    bool isWaiting() const { return m_waiting.has_value(); }

private:
    struct Request {
        enum Kind { Activate, Term, Selection, Search } kind;
        QString term;
        Front front;
    };
    void handle(Request request);
    void actOnWaiting();
    void readSelection(); // the request that waited for the keyboard, with the text now offered
    static bool selectionNeedsFocus();
    void bringToFront(const Front& front);
    static QString selectedText();
    static bool isHeadword(const QString& term);

    FindingWindows& m_finders;
    QWidget& m_main;
    ModalDialogs& m_dialogs;
    std::optional<Request> m_waiting;
    std::optional<Request> m_awaitingFocus;
    QTimer m_focusWait;
    bool m_stopped = false;
};
