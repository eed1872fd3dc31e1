// Writes vantrel's bash completion file: the template with its line "@HEADWORDS@" replaced by every
// headword of the term table, in index order, one single-quoted bash word a line. Run at build
// time, so the completions always are the program's own headwords.
// Usage: vantrel-bash-completion TEMPLATE OUTPUT

#include "TermTable.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdio>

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

    QByteArray words;
    for (const dictionary::TermEntry& e : dictionary::termTable()) {
        const QString headword =
            QStringView(e.headword.data(), static_cast<qsizetype>(e.headword.size())).toString();
        if (!safe(e.headword))
            return fail(QStringLiteral("the headword \"%1\" holds a character the completion "
                                       "script cannot offer")
                            .arg(headword));
        words += "    '" + headword.toUtf8() + "'\n";
    }
    words.chop(1);

    const QByteArray placeholder = QByteArrayLiteral("@HEADWORDS@");
    if (script.count(placeholder) != 1)
        return fail(in.fileName() + QStringLiteral(": no single @HEADWORDS@ line"));
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QByteArray(script).replace(placeholder, words)) < 0 || !out.commit())
        return fail(out.fileName() + QStringLiteral(": ") + out.errorString());
    return 0;
}
