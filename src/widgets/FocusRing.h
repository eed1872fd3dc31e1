#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A ring two pixels wide drawn on the edge of the control that has the keyboard focus, once the
// user moves the focus by keyboard (as the style shows its own focus marks, so a mouse user sees
// the windows as before). The style's own marks are a one-pixel line in a blend of the highlight
// colour: under 3:1 against what surrounds them in the default palette and lost on dark ones. The
// ring takes the palette's highlight colour where that reads at 3:1 or better against both the
// window's background and the control's own, and the window's text colour otherwise. On a list or
// a text area the ring goes round the inside of the frame too, over the edge of the scrolled view,
// where the frame alone is too thin for it.
class FocusRing : public QObject {
    Q_OBJECT
public:
    // One for the application, as a child of it; it follows the focus from then on.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QObject* parent);
    void follow(QWidget* now);
    void watch(bool on);
    static void paintRing(QWidget* on, const QWidget* control);

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_view;  // the scrolled view of a list or a text area that has the focus
    bool m_delivering = false; // a paint event passed on through this filter, its widget painting
};
