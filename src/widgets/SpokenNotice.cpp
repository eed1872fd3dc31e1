#include "SpokenNotice.h"

#include "AccessibleRole.h"

SpokenNotice::SpokenNotice(QWidget* parent)
    : QWidget(parent)
{
    AccessibleRole::set(this, QAccessible::Notification);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void SpokenNotice::announce(const QString& text)
{
    // A reader speaks the notice when it goes from hidden to showing.
    hide();
    setAccessibleName(text);
    show();
}

void SpokenNotice::withdraw()
{
    hide();
    setAccessibleName(QString());
}
