#include "StateRefusals.h"

#include <QWidget>

namespace {

// Rounds refused in a run before the window takes the state it is given.
constexpr int kRounds = 3;
// How long the window stays normal on screen before a forced state starts a new run: far longer
// than a window system takes to force the state again on a window it has just shown (in the same
// configure that shows it), far shorter than a user takes to see the window back and ask again.
constexpr qint64 kSettledMs = 1000;

} // namespace

StateRefusals::StateRefusals(QWidget* window)
    : QObject(window)
{
}

StateRefusals& StateRefusals::of(QWidget* window)
{
    auto* refusals = window->findChild<StateRefusals*>(QString(), Qt::FindDirectChildrenOnly);
    return refusals ? *refusals : *new StateRefusals(window);
}

void StateRefusals::shownNormal()
{
    if (!m_normalSince.isValid())
        m_normalSince.start();
}

void StateRefusals::shownNoMore()
{
    m_normalSince.invalidate();
}

bool StateRefusals::refuseNext()
{
    if (m_normalSince.isValid() && m_normalSince.elapsed() >= kSettledMs)
        m_rounds = 0;
    m_normalSince.invalidate();
    return ++m_rounds <= kRounds;
}
