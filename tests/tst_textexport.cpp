// Saving the term on show: the exact bytes in code page 932, the save dialog's settings, cancel,
// and failures that must keep an existing file and say so.

#include "ProgramFixture.h"
#include "output/TextExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString decode932(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-31j");
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QStringLiteral("<undecodable>") : text;
}

const dictionary::TermEntry* firstExplanationHolding(char16_t c)
{
    for (const dictionary::TermEntry& e : dictionary::termTable()) {
        if (e.explanation.find(c) != std::u16string_view::npos)
            return &e;
    }
    return nullptr;
}

// A small tmpfs, mounted for one test: the only honest way to see a full disk or a read-only
// file system. Needs root, as CI has; elsewhere the test says so and skips.
class ScratchMount {
public:
    explicit ScratchMount(const QString& options)
    {
        if (!m_dir.isValid())
            return;
        m_mounted =
            QProcess::execute("mount", {"-t", "tmpfs", "-o", options, "tmpfs", path()}) == 0;
    }
    ~ScratchMount()
    {
        if (m_mounted)
            QProcess::execute("umount", {path()});
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    bool remount(const QString& options) const
    {
        return QProcess::execute("mount", {"-o", "remount," + options, path()}) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

bool canMount(QString* why)
{
    if (geteuid() == 0)
        return true;
    *why = QStringLiteral("mounting a scratch tmpfs needs root");
    return false;
}

} // namespace

class TextExportTest : public QObject {
    Q_OBJECT
private slots:
    void exactBytes_data();
    void exactBytes();
    void codePage932Extensions_data();
    void codePage932Extensions();
    void dialogSettings_data();
    void dialogSettings();
    void noExtensionIsAdded();
    void savingTwiceAndOverwriting();
    void cancelWritesNothing();
    void failuresKeepTheOldFile_data();
    void failuresKeepTheOldFile();
    void readOnlyFolder();
    void fullDisk();
    void unmappableCharacterIsRefused();
    void oneWayMappingIsRefused();
};

void TextExportTest::exactBytes_data()
{
    QTest::addColumn<QString>("label"); // empty: no term on show
    QTest::newRow("with reading") << "CAD";
    QTest::newRow("without reading") << "外字";
    QTest::newRow("no term on show") << "";
    QTest::newRow("SIMM") << "SIMM";
    QTest::newRow("label differs") << "EDO DRAM";
    QTest::newRow("leading ideographic space") << [] {
        for (const dictionary::TermEntry& e : dictionary::termTable()) {
            if (e.explanation.front() == u'\u3000')
                return toQString(e.indexLabel);
        }
        return QString();
    }();
}

void TextExportTest::exactBytes()
{
    QFETCH(QString, label);
    ProgramFixture p;
    if (!label.isEmpty())
        p.show(toView(label));
    QTemporaryDir dir;
    const QString path = dir.filePath("term.txt");
    p.dialogs.savePath = path;
    p.action("save")->trigger();
    QVERIFY(p.dialogs.messages.isEmpty());

    const QByteArray bytes = readAll(path);
    // The banner's first line, byte for byte: "用語" is 97 70 8C EA in code page 932.
    QVERIFY(bytes.startsWith("Vantrel\x97\x70\x8C\xEA Ver.1.0 \r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(!bytes.endsWith("\r\n\r\n") || label.isEmpty());
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.size(), 7); // six lines, each ended by CR LF, and nothing after the last
    QVERIFY(lines.last().isEmpty());
    for (int i = 0; i < 6; ++i)
        QVERIFY2(lines[i].endsWith('\r') && lines[i].count('\r') == 1,
                 qPrintable(QString::number(i)));
    const auto line = [&](int n) { return decode932(lines[n - 1].chopped(1)); };
    const QStringList banner = p.main->bannerText().split("\r\n");
    QCOMPARE(line(1), banner[0]);
    QCOMPARE(line(2), banner[1]);
    QCOMPARE(line(3), "");
    QCOMPARE(line(4), label);
    QCOMPARE(line(5), p.main->readingText());
    QCOMPARE(line(6), p.main->explanationText());
    if (label.isEmpty())
        QVERIFY(line(4).isEmpty() && line(5).isEmpty() && line(6).isEmpty());
    if (label == "SIMM")
        QCOMPARE(lines[5].size(), 874 + 1); // 874 bytes, then the CR
    if (label == "外字")
        QVERIFY(line(5).isEmpty());
}

void TextExportTest::codePage932Extensions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("inTable"); // some explanation holds the character
    QTest::newRow("Roman numeral two") << "Ⅱ" << QByteArray("\x87\x55") << true;
    QTest::newRow("circled one") << "①" << QByteArray("\x87\x40") << true;
    QTest::newRow("circled eight") << "⑧" << QByteArray("\x87\x47") << false;
    QTest::newRow("full-width hyphen-minus") << "－" << QByteArray("\x81\x7C") << true;
    QTest::newRow("full-width tilde") << "～" << QByteArray("\x81\x60") << true;
}

void TextExportTest::codePage932Extensions()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, inTable);
    QCOMPARE(TextExport::toCodePage932(text).value_or("<refused>"), bytes);
    if (!inTable)
        return;

    // The same characters in saved files of real entries, which convert back unchanged.
    ProgramFixture p;
    const dictionary::TermEntry* entry = text == "Ⅱ" ? dictionary::findByLabel(u"PENTIUMⅡ")
                                                     : firstExplanationHolding(text[0].unicode());
    QVERIFY2(entry, "some entry holds the character");
    p.show(entry->indexLabel);
    QTemporaryDir dir;
    p.dialogs.savePath = dir.filePath("x.txt");
    p.action("save")->trigger();
    const QByteArray file = readAll(dir.filePath("x.txt"));
    QVERIFY(file.contains(bytes));
    QCOMPARE(decode932(file), p.main->bannerText() + "\r\n" + p.main->headwordText() + "\r\n" +
                                  p.main->readingText() + "\r\n" + p.main->explanationText() +
                                  "\r\n");
}

void TextExportTest::dialogSettings_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("initialName");
    QTest::newRow("plain") << "CAD"
                           << "CAD";
    QTest::newRow("nothing on show") << ""
                                     << "";
    QTest::newRow("A/D") << "A/D"
                         << "A／D";
    QTest::newRow("TCP/IP") << "TCP/IP"
                            << "TCP／IP";
    QTest::newRow("IBM PC/AT") << "IBM PC/AT"
                               << "IBM PC／AT";
}

void TextExportTest::dialogSettings()
{
    QFETCH(QString, label);
    QFETCH(QString, initialName);
    ProgramFixture p;
    if (!label.isEmpty())
        p.show(toView(label));
    p.action("save")->trigger(); // the fake dialog cancels
    QCOMPARE(p.dialogs.saveDialogs, 1);
    QCOMPARE(p.dialogs.initialName, initialName);
    QCOMPARE(p.dialogs.nameFilters.size(), 2);
    QCOMPARE(p.dialogs.nameFilters[0], "ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)");
    QVERIFY(p.dialogs.nameFilters[1].startsWith("すべてのﾌｧｲﾙ (*.*"));
    // The all-files entry must list names without a dot too.
    QVERIFY(p.dialogs.nameFilters[1].contains(" *)"));
}

void TextExportTest::noExtensionIsAdded()
{
    ProgramFixture p;
    p.show(u"CAD");
    QTemporaryDir dir;
    p.dialogs.savePath = dir.filePath("memo");
    p.action("save")->trigger();
    QVERIFY(QFile::exists(dir.filePath("memo")));
    QVERIFY(!QFile::exists(dir.filePath("memo.txt")));
}

void TextExportTest::savingTwiceAndOverwriting()
{
    ProgramFixture p;
    QTemporaryDir dir;
    const QString path = dir.filePath("term.txt");
    writeFile(path, QByteArray(5000, 'x')); // an existing, longer file
    p.show(u"CAD");
    p.dialogs.savePath = path;
    p.action("save")->trigger();
    const QByteArray once = readAll(path);
    QVERIFY(!once.contains('x'));
    p.action("save")->trigger();
    QCOMPARE(readAll(path), once); // the same file, not a doubled one
    QVERIFY(p.dialogs.messages.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"term.txt"});
}

void TextExportTest::cancelWritesNothing()
{
    ProgramFixture p;
    p.show(u"CAD");
    QTemporaryDir dir;
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    p.dialogs.savePath.reset();
    p.action("save")->trigger();
    QDir::setCurrent(oldCwd);
    QCOMPARE(p.dialogs.saveDialogs, 1);
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY(p.dialogs.messages.isEmpty());
}

void TextExportTest::failuresKeepTheOldFile_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing folder") << "no/such/folder/term.txt";
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("name too long") << QString(300, u'n');
}

void TextExportTest::failuresKeepTheOldFile()
{
    QFETCH(QString, relativePath);
    ProgramFixture p;
    p.show(u"CAD");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString path = dir.filePath(relativePath);
    p.dialogs.savePath = path;
    p.action("save")->trigger();
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].title, "Vantrel用語");
    QVERIFY(p.dialogs.messages[0].text.startsWith(path + " を保存できませんでした。"));
    QVERIFY(p.dialogs.messages[0].text.size() > path.size() + 16); // and the system's reason
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"folder"});
}

void TextExportTest::readOnlyFolder()
{
    QString why;
    const bool root = canMount(&why);
    ProgramFixture p;
    p.show(u"CAD");
    const QByteArray old = "the old content\r\n";
    // As root, permissions do not stop a write: use a file system mounted read-only instead.
    std::unique_ptr<ScratchMount> mount;
    QTemporaryDir plain;
    QString folder = plain.path();
    if (root) {
        mount = std::make_unique<ScratchMount>("size=64k");
        QVERIFY(mount->mounted());
        folder = mount->path();
    }
    const QString path = folder + "/term.txt";
    writeFile(path, old);
    if (root)
        QVERIFY(mount->remount("ro"));
    else
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner) &&
                QFile::setPermissions(path, QFile::ReadOwner));

    p.dialogs.savePath = path;
    p.action("save")->trigger();
    if (!root)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(p.dialogs.messages.size(), 1);
    QVERIFY(p.dialogs.messages[0].text.startsWith(path + " を保存できませんでした。"));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"term.txt"});
}

void TextExportTest::fullDisk()
{
    QString why;
    if (!canMount(&why)) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL(qPrintable("CI must run this test: " + why));
        QSKIP(qPrintable(why));
    }
    ScratchMount mount("size=64k");
    QVERIFY(mount.mounted());
    const QString path = mount.path() + "/term.txt";
    const QByteArray old = "the old content\r\n";
    writeFile(path, old);
    {
        // Fill the rest of the disk.
        QFile filler(mount.path() + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    ProgramFixture p;
    p.show(u"SIMM");
    p.dialogs.savePath = path;
    p.action("save")->trigger();
    QCOMPARE(p.dialogs.messages.size(), 1);
    QVERIFY(p.dialogs.messages[0].text.startsWith(path + " を保存できませんでした。"));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(mount.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"filler", "term.txt"})); // no partial file left behind
}

void TextExportTest::unmappableCharacterIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("term.txt");
    writeFile(path, "old");
    const QString loneHigh(QChar(0xD800)), loneLow(QChar(0xDC00));
    for (const QString& text : {QString("é"), QString("😀"), QString("¥"), QString("—"),
                                QString("〜"), loneHigh, "X" + loneHigh, loneLow + "X"}) {
        QVERIFY(!TextExport::toCodePage932(text));
        const std::optional<QString> failure =
            TextExport::writeTerm(path, "banner\r\n", "X", "", text);
        QVERIFY(failure);
        QCOMPARE(readAll(path), QByteArray("old"));
    }
}

// U+F86F has no character of its own in code page 932: the converter writes it as the bytes of
// "№", so the file would not read back as what was on show.
void TextExportTest::oneWayMappingIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("term.txt");
    writeFile(path, "old");
    const QString text = QStringLiteral("A") + QChar(0xF86F);
    QVERIFY(!TextExport::toCodePage932(text));
    QVERIFY(TextExport::writeTerm(path, "banner\r\n", "X", "", text));
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(TextExport::toCodePage932(u"№").value_or("<refused>"), QByteArray("\x87\x82"));
}

QTEST_MAIN(TextExportTest)
#include "tst_textexport.moc"
