#include "TermPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace TermPrinter {

namespace {

QFont printFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPointSizeF(10.5);
    return font;
}

} // namespace

bool printTerm(QPrinter& printer, const QString& headword, const QString& reading,
               const QString& explanation)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    const QFont font(printFont(), painter.device());
    painter.setFont(font);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal width = page.width();
    const qreal height = page.height();

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    qreal y = 0;
    for (const QString& text : {headword, reading, explanation}) {
        QTextLayout layout(text, font, painter.device());
        layout.setTextOption(option);
        layout.beginLayout();
        qreal lineTop = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, lineTop));
            lineTop += line.height();
        }
        layout.endLayout();
        // An empty text still takes its line: the layout gives it one empty line.
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (y > 0 && y + line.height() > height) {
                if (!printer.newPage()) {
                    printer.abort();
                    return false;
                }
                y = 0;
            }
            line.draw(&painter, QPointF(0, y - line.y()));
            y += line.height();
        }
        if (printer.printerState() == QPrinter::Error) {
            printer.abort();
            return false;
        }
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace TermPrinter
