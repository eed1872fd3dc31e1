// Prints every entry of the term table as one UTF-8 line: position, index label, headword,
// reading and explanation, tab-separated, in index order, without a header.

#include "TermTable.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace {

QByteArray utf8(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
}

constexpr char kUsage[] =
    "Usage: vantrel-term-dump [--help]\n"
    "Prints every entry of the term table as one UTF-8 line: position, index label, headword,\n"
    "reading and explanation, tab-separated, in index order, without a header.\n";

} // namespace

int main(int argc, char* argv[])
{
    // --help asks for the usage; any other argument is a mistake, answered with the usage on
    // standard error and exit status 2.
    if (argc > 1) {
        const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    int position = 0;
    for (const dictionary::TermEntry& e : dictionary::termTable()) {
        const QByteArray line = QByteArray::number(++position) + '\t' + utf8(e.indexLabel) + '\t' +
                                utf8(e.headword) + '\t' + utf8(e.reading) + '\t' +
                                utf8(e.explanation) + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
