// Writes vantrel's bash completion file: the template with its placeholder lines replaced by bash
// words, one single-quoted word a line. "@HEADWORDS@" becomes every headword of the term table,
// in index order; "@QUOTED@" the same headwords quoted for the shell, as a reply typed outside
// quotes needs them; "@FOLD_FROM@" and "@FOLD_TO@" the characters that the program's folding of
// a term changes and what it makes of them. Run at build time, so the completions always are the
// program's own headwords and its own folding, and the script needs neither printf %q (which in
// the C locale would write every non-ASCII byte as $'\ooo') nor the locale's idea of a character.
// Usage: vantrel-bash-completion TEMPLATE OUTPUT

#include "SearchQuery.h"
#include "TermTable.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

// Characters the completion script cannot offer safely: bash splits the words it completes at
// the first row (COMP_WORDBREAKS), and the second would need quoting inside an opened quote.
constexpr std::u16string_view kUnsafe = u"\"'@><=;|&(:$`\\!";

bool safe(std::u16string_view headword)
{
    for (char16_t c : headword) {
        if (c < u' ' || c == u'\x7f' || kUnsafe.find(c) != std::u16string_view::npos)
            return false;
    }
    return true;
}

// The headword as a word typed outside quotes: every ASCII character but letters, digits and
// "_./+-,%" escaped with a backslash; every other character stands as it is.
QString shellQuoted(const QString& headword)
{
    static const QString plain = QStringLiteral("_./+-,%");
    QString quoted;
    for (QChar c : headword) {
        if (c.unicode() < 0x80 && !c.isLetterOrNumber() && !plain.contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted;
}

// One bash word a line, each single-quoted.
QByteArray wordLines(const QStringList& words)
{
    QByteArray lines;
    for (const QString& word : words) {
        QString inQuotes = word;
        inQuotes.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        lines += "    '" + inQuotes.toUtf8() + "'\n";
    }
    lines.chop(1);
    return lines;
}

int fail(const QString& why)
{
    std::fprintf(stderr, "vantrel-bash-completion: %s\n", why.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
        return fail(QStringLiteral("usage: vantrel-bash-completion TEMPLATE OUTPUT"));
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.fileName() + QStringLiteral(": ") + in.errorString());
    const QByteArray script = in.readAll();

    QStringList headwords, quoted;
    for (const dictionary::TermEntry& e : dictionary::termTable()) {
        const QString headword =
            QStringView(e.headword.data(), static_cast<qsizetype>(e.headword.size())).toString();
        if (!safe(e.headword))
            return fail(QStringLiteral("the headword \"%1\" holds a character the completion "
                                       "script cannot offer")
                            .arg(headword));
        headwords << headword;
        quoted << shellQuoted(headword);
    }
    // Every character of the BMP that the folding changes; the folding keeps each character one
    // code unit, so character by character is all of it.
    QStringList from, to;
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        const QChar c(static_cast<char16_t>(u));
        if (c.isSurrogate())
            continue;
        const QString folded = SearchQuery::folded(QString(c));
        if (folded != QString(c)) {
            from << QString(c);
            to << folded;
        }
    }

    QByteArray result = script;
    for (const auto& [placeholder, words] :
         {std::pair{QByteArrayLiteral("@HEADWORDS@"), &headwords},
          std::pair{QByteArrayLiteral("@QUOTED@"), &quoted},
          std::pair{QByteArrayLiteral("@FOLD_FROM@"), &from},
          std::pair{QByteArrayLiteral("@FOLD_TO@"), &to}}) {
        if (script.count(placeholder) != 1)
            return fail(
                in.fileName() +
                QStringLiteral(": no single %1 line").arg(QString::fromLatin1(placeholder)));
        result.replace(placeholder, wordLines(*words));
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(result) < 0 || !out.commit())
        return fail(out.fileName() + QStringLiteral(": ") + out.errorString());
    return 0;
}
