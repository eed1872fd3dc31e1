#include "PdfLayout.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

namespace PdfLayout {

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

bool write(QIODevice& out, const QPageLayout& pageLayout, int resolution, const QString& title,
           const QString& headword, const QString& reading, const QString& explanation)
{
    QPdfWriter writer(&out);
    writer.setResolution(resolution);
    if (!writer.setPageLayout(pageLayout))
        return false;
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vantrel用語"));

    QPainter painter;
    if (!painter.begin(&writer))
        return false;

    const QFont font(printFont(), painter.device());
    painter.setFont(font);
    const QRectF page = pageLayout.paintRectPixels(resolution);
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
                if (!writer.newPage())
                    return false;
                y = 0;
            }
            line.draw(&painter, QPointF(0, y - line.y()));
            y += line.height();
        }
    }
    return painter.end();
}

} // namespace PdfLayout
