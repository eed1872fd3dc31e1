#include "PrintSettings.h"

#include <QRegularExpression>
#include <QSizeF>

namespace PaperSize {

QPageSize fromKeyword(const QString& keyword)
{
    // The last part of the keyword: width "x" height, then the unit.
    static const QRegularExpression dimensions(
        QStringLiteral("_(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)(mm|in)$"));
    const QRegularExpressionMatch match = dimensions.match(keyword);
    if (!match.hasMatch())
        return {};
    const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
    if (size.isEmpty())
        return {};
    const QPageSize::Unit unit =
        match.captured(3) == u"mm" ? QPageSize::Millimeter : QPageSize::Inch;
    return QPageSize(size, unit, QString(), QPageSize::FuzzyMatch);
}

} // namespace PaperSize
