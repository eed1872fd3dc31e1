#include "MenuRows.h"

#include "MenuKeyboard.h"

#include <QMenuBar>
#include <QVBoxLayout>

MenuRows::MenuRows(int width, QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_layout(new QVBoxLayout(this))
    , m_keyboard(new MenuKeyboard(parent))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setFixedWidth(width);
}

void MenuRows::setTitles(const QList<QAction*>& titles)
{
    if (titles.isEmpty())
        return;
    // Lay all titles out once on the first row, as if it were wide enough: that gives every
    // title's place, and the rows are then filled greedily without laying anything out again.
    QMenuBar* first = newRow();
    first->addActions(titles);
    const QSize wide = first->sizeHint();
    first->resize(wide);
    QList<QRect> places;
    places.reserve(titles.size());
    for (QAction* title : titles)
        places.append(first->actionGeometry(title));
    const int lead = places.first().left();                     // frame and margin before a row
    const int trail = wide.width() - places.last().right() - 1; // and after it

    QList<qsizetype> rowStarts{0};
    for (qsizetype i = 1; i < titles.size(); ++i) {
        const int needed = lead + places[i].right() - places[rowStarts.last()].left() + 1 + trail;
        if (needed > m_width)
            rowStarts.append(i);
    }
    for (qsizetype r = 1; r < rowStarts.size(); ++r) {
        const qsizetype end = r + 1 < rowStarts.size() ? rowStarts[r + 1] : titles.size();
        const QList<QAction*> rowTitles = titles.mid(rowStarts[r], end - rowStarts[r]);
        for (QAction* title : rowTitles)
            first->removeAction(title);
        newRow()->addActions(rowTitles);
    }

    m_keyboard->setRows(m_rows, titles);
}

QMenuBar* MenuRows::newRow()
{
    auto* row = new QMenuBar(this);
    row->setNativeMenuBar(false);
    row->setObjectName(QStringLiteral("menuRow%1").arg(m_rows.size() + 1));
    m_layout->addWidget(row);
    m_rows.append(row);
    return row;
}
