#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QXmlStreamReader>

// Reads a PDF back with poppler's tools.
namespace PdfText {

inline QString text(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text as it stands on the pages, one line of text for each printed line, empty lines
// included; each page ends in a form feed.
inline QString layoutText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One printed line as pdftotext finds it: its words, and the box around them in points from
// the page's top left.
struct Line {
    QRectF box;
    QString text; // the words, joined without spaces
};

struct Page {
    QSizeF size; // in points
    QList<Line> lines;
};

// The pages with their lines of text, in reading order. pdftotext leaves out any character drawn
// outside its page.
inline QList<Page> pageLines(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-bbox-layout", "-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(30000);
    QList<Page> pages;
    QXmlStreamReader xml(p.readAllStandardOutput());
    const auto number = [&xml](const char* name) {
        return xml.attributes().value(QLatin1String(name)).toDouble();
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append({QSizeF(number("width"), number("height")), {}});
        } else if (xml.name() == QLatin1String("line") && !pages.isEmpty()) {
            pages.last().lines.append({QRectF(QPointF(number("xMin"), number("yMin")),
                                              QPointF(number("xMax"), number("yMax"))),
                                       {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty() &&
                   !pages.last().lines.isEmpty()) {
            pages.last().lines.last().text += xml.readElementText();
        }
    }
    return pages;
}

inline int pages(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

} // namespace PdfText
