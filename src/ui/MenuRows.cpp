#include "MenuRows.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

MenuRows::MenuRows(int width, QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setFixedWidth(width);
}

void MenuRows::addMenu(QMenu* menu)
{
    rowFor(menu->menuAction())->addMenu(menu);
}

void MenuRows::addAction(QAction* action)
{
    rowFor(action)->addAction(action);
}

QMenuBar* MenuRows::rowFor(QAction* title)
{
    // Try the title on the last row; if the row grows wider than the window, start a new one.
    if (!m_rows.isEmpty()) {
        QMenuBar* last = m_rows.last();
        last->addAction(title);
        const bool fits = last->sizeHint().width() <= m_width;
        last->removeAction(title);
        if (fits)
            return last;
    }
    auto* row = new QMenuBar(this);
    row->setNativeMenuBar(false);
    row->setObjectName(QStringLiteral("menuRow%1").arg(m_rows.size() + 1));
    m_layout->addWidget(row);
    m_rows.append(row);
    return row;
}
