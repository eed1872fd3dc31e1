// Saving the term on show: the exact bytes in code page 932, the save dialog's settings, cancel,
// and failures that must keep an existing file and say so.

#include "ProgramFixture.h"
#include "SafeFileWriter.h"
#include "SaveFailure.h"
#include "TestEnvironment.h"
#include "TextExport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <csignal>
#include <cstddef>
#include <grp.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes `bytes` as the whole content of the file; false when that fails.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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

const QString kFailed = QStringLiteral(" を保存できませんでした。\n");

// Another user of the machine, who owns some targets or saves as itself.
constexpr uid_t kOtherUser = 1234;

// What a save may change about a name: its kind, owner, mode, inode, links, device number,
// link target, content and extended attributes (ACLs included), as lstat and friends see them.
struct Snapshot {
    bool exists = false;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    dev_t device = 0;
    QByteArray linkTarget;
    QByteArray content;
    QMap<QByteArray, QByteArray> attributes;
};

constexpr qint64 kReadLimit = qint64(64) << 20;

Snapshot snapshot(const QString& path)
{
    Snapshot shot;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return shot;
    shot = {true, st.st_mode, st.st_uid, st.st_gid, st.st_ino, st.st_nlink, st.st_rdev, {}, {}, {}};
    if (S_ISLNK(st.st_mode))
        shot.linkTarget = QFile::symLinkTarget(path).toUtf8();
    // A file of gigabytes (a sparse one) is not read whole: only its attributes are compared.
    if (S_ISREG(st.st_mode) && st.st_size <= kReadLimit)
        shot.content = readAll(path);
    QByteArray names(65536, '\0');
    const ssize_t size = ::llistxattr(name.constData(), names.data(), names.size());
    for (const QByteArray& attribute : names.left(size > 0 ? size : 0).split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t got =
            ::lgetxattr(name.constData(), attribute.constData(), value.data(), value.size());
        shot.attributes[attribute] = value.left(got > 0 ? got : 0);
    }
    return shot;
}

// The address space the process has mapped now, in bytes (0 when it cannot be read).
rlim_t addressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readLine().split(' ').value(0).toULongLong() * rlim_t(::sysconf(_SC_PAGESIZE));
}

// Makes every call of this process that puts a file's data on the disk (fsync, fdatasync,
// syncfs, sync_file_range) fail with EIO from now on, as on a disk that cannot write back: a
// seccomp filter answers those calls in the kernel. Until a sync has succeeded, new content may
// be lost in a crash, so a save must then fail and leave the old content in place.
bool failSyncCalls()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_syncfs, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sync_file_range, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// What a saver sees that the test process is not: another user (when the test runs as root),
// a file-size limit that makes a write fail part-way, an address-space limit of what it has
// mapped plus `memoryMargin`, under which reading a large old file whole fails, or a disk on
// which no sync succeeds. The save runs in a child process with those; its exit code carries the
// outcome. `ran` is false when the child could not set up or did not end normally (an abort on
// running out of memory).
std::optional<SaveFailure::Cause> saveInChild(const QString& path, const QByteArray& bytes,
                                              bool asOtherUser, rlim_t sizeLimit,
                                              rlim_t memoryMargin, bool failSync, bool* ran)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Qt Test's crash handler would wait for its own watchdog thread, which the child does
        // not have: a crash or an abort (out of memory) must end the child at once.
        for (const int fatal : {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE})
            std::signal(fatal, SIG_DFL);
        if (memoryMargin != RLIM_INFINITY) {
            const rlim_t inUse = addressSpaceInUse();
            const rlimit limit{inUse + memoryMargin, inUse + memoryMargin};
            if (inUse == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(255);
        }
        if (asOtherUser &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
             ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0))
            ::_exit(255);
        if (sizeLimit != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
            const rlimit limit{sizeLimit, sizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(255);
        }
        if (failSync && !failSyncCalls())
            ::_exit(255);
        // An exception (std::bad_alloc) must not reach Qt Test, which would run on in the child.
        try {
            const std::optional<SaveFailure::Cause> failure = SafeFileWriter::write(path, bytes);
            ::_exit(failure ? 1 + static_cast<int>(*failure) : 0);
        } catch (...) {
            ::_exit(254);
        }
    }
    int status = 0;
    *ran = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) < 254;
    if (!*ran || WEXITSTATUS(status) == 0)
        return std::nullopt;
    return static_cast<SaveFailure::Cause>(WEXITSTATUS(status) - 1);
}

// A Unix-domain socket bound at `path`; the socket file stays after the socket is closed.
bool bindSocket(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The save targets, each made by the test in a scratch folder.
enum class Target {
    Plain,
    OtherOwner,
    HardLinks,
    UnwritableFolder,
    Fifo,
    Socket,
    Device,
    Symlink,
    DanglingSymlink,
    SymlinkLoop,
    FullDisk,
    FullDiskHardLinks,
    PartWayReplaced,
    PartWayInPlace,
    ProcFile,
    NewNameInProc,
    LineBreakInName,
    LineSeparatorInName,
    ParagraphSeparatorInName,
    LargeSparseHardLinks,
    Setgid,
    Sticky,
    SyncFailsReplaced,
    SyncFailsInPlace,
};

bool needsRoot(Target target)
{
    return target == Target::OtherOwner || target == Target::Device || target == Target::FullDisk ||
           target == Target::FullDiskHardLinks;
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
    void targets_data();
    void targets();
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
    QVERIFY(p.ok());
    if (!label.isEmpty())
        QVERIFY(p.show(toView(label)));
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
    QVERIFY(p.ok());
    const dictionary::TermEntry* entry = text == "Ⅱ" ? dictionary::findByLabel(u"PENTIUMⅡ")
                                                     : firstExplanationHolding(text[0].unicode());
    QVERIFY2(entry, "some entry holds the character");
    QVERIFY(p.show(entry->indexLabel));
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
    QVERIFY(p.ok());
    if (!label.isEmpty())
        QVERIFY(p.show(toView(label)));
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
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    QTemporaryDir dir;
    p.dialogs.savePath = dir.filePath("memo");
    p.action("save")->trigger();
    QVERIFY(QFile::exists(dir.filePath("memo")));
    QVERIFY(!QFile::exists(dir.filePath("memo.txt")));
}

void TextExportTest::savingTwiceAndOverwriting()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QTemporaryDir dir;
    const QString path = dir.filePath("term.txt");
    QVERIFY(writeFile(path, QByteArray(5000, 'x'))); // an existing, longer file
    QVERIFY(p.show(u"CAD"));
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
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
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
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "no/such/folder/term.txt"
                                    << "保存先のフォルダーが見つかりません。";
    QTest::newRow("a file as folder") << "file/term.txt"
                                      << "保存先のフォルダーが見つかりません。";
    QTest::newRow("path is a folder") << "folder"
                                      << "保存先が通常のファイルではありません。";
    QTest::newRow("name too long") << QString(300, u'n') << "ファイル名が長すぎます。";
}

void TextExportTest::failuresKeepTheOldFile()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, reason);
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(writeFile(dir.filePath("file"), "old"));
    const QString path = dir.filePath(relativePath);
    p.dialogs.savePath = path;
    p.action("save")->trigger();
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].title, "Vantrel用語");
    QCOMPARE(p.dialogs.messages[0].text, path + kFailed + reason);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"file", "folder"}));
    QCOMPARE(readAll(dir.filePath("file")), "old");
}

void TextExportTest::readOnlyFolder()
{
    QString why;
    const bool root = canMount(&why);
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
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
    QVERIFY(writeFile(path, old));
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
    QCOMPARE(p.dialogs.messages[0].text, path + kFailed +
                                             (root ? "保存先は読み取り専用です。"
                                                   : "このファイルに書き込む権限がありません。"));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"term.txt"});
}

void TextExportTest::targets_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("sameInode"); // an existing file: rewritten in place or replaced
    QTest::addColumn<QString>("reason"); // the message's reason when refused

    const QString noFile = QStringLiteral("保存先が通常のファイルではありません。");
    QTest::newRow("plain file, with ACL and attribute") << Target::Plain << true << false << "";
    QTest::newRow("another owner, 0640") << Target::OtherOwner << true << true << "";
    QTest::newRow("two hard links") << Target::HardLinks << true << true << "";
    QTest::newRow("writable file in an unwritable folder")
        << Target::UnwritableFolder << true << true << "";
    QTest::newRow("FIFO") << Target::Fifo << false << true << noFile;
    QTest::newRow("socket") << Target::Socket << false << true << noFile;
    QTest::newRow("device node") << Target::Device << false << true << noFile;
    QTest::newRow("symlink") << Target::Symlink << true << false << "";
    QTest::newRow("dangling symlink") << Target::DanglingSymlink << true << false << "";
    QTest::newRow("symlink loop") << Target::SymlinkLoop << false << true << noFile;
    QTest::newRow("full disk") << Target::FullDisk << false << true
                               << "ディスクの空き容量が足りません。";
    QTest::newRow("full disk, two hard links")
        << Target::FullDiskHardLinks << false << true << "ディスクの空き容量が足りません。";
    QTest::newRow("write fails part-way, new file")
        << Target::PartWayReplaced << false << true << "ファイルを書き込めませんでした。";
    QTest::newRow("write fails part-way, in place")
        << Target::PartWayInPlace << false << true << "ファイルを書き込めませんでした。";
    QTest::newRow("/proc/version")
        << Target::ProcFile << false << true << "このファイルに書き込む権限がありません。";
    QTest::newRow("new name in a folder of /proc")
        << Target::NewNameInProc << false << true << "このファイルに書き込む権限がありません。";
    const QString badName = QStringLiteral("ファイル名に使えない文字が含まれています。");
    QTest::newRow("line break in the name") << Target::LineBreakInName << false << true << badName;
    // Unicode's own line and paragraph separators end a line as a line feed does.
    QTest::newRow("U+2028 in the name") << Target::LineSeparatorInName << false << true << badName;
    QTest::newRow("U+2029 in the name")
        << Target::ParagraphSeparatorInName << false << true << badName;
    // Replaced by a new file, which must take the set-group-ID and sticky bits as well.
    QTest::newRow("setgid file, 2664") << Target::Setgid << true << false << "";
    QTest::newRow("sticky file, 1664") << Target::Sticky << true << false << "";
    // The new content must be on the disk before it takes the old one's place: where no sync
    // succeeds, the save fails on either route and the old content stays.
    QTest::newRow("sync fails, new file")
        << Target::SyncFailsReplaced << false << true << "ファイルを書き込めませんでした。";
    QTest::newRow("sync fails, in place")
        << Target::SyncFailsInPlace << false << true << "ファイルを書き込めませんでした。";
    // Written in place (two links) by a saver whose address space has room for 256 MiB more:
    // the old file is far larger than that, the new content is not.
    QTest::newRow("2 GiB sparse file, two hard links, little memory")
        << Target::LargeSparseHardLinks << true << true << "";
}

// Saving onto each kind of target: what is saved or refused, and what of the old file is kept.
void TextExportTest::targets()
{
    QFETCH(Target, target);
    QFETCH(bool, saved);
    QFETCH(bool, sameInode);
    QFETCH(QString, reason);
    const bool root = ::geteuid() == 0;
    if (needsRoot(target) && !root) {
        if (runningUnderCi())
            QFAIL("CI runs as root and must run this case");
        QSKIP("owners, device nodes and mounts need root");
    }

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // Another user must be able to reach the files: QTemporaryDir makes its folder 0700.
    QVERIFY(QFile::setPermissions(
        scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                            QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    std::unique_ptr<ScratchMount> mount;
    QString folder = scratch.path();
    if (target == Target::FullDisk || target == Target::FullDiskHardLinks) {
        mount = std::make_unique<ScratchMount>("size=64k");
        QVERIFY(mount->mounted());
        folder = mount->path();
    }
    const QByteArray old = "the old content\r\n";
    QString savePath = folder + "/term.txt"; // what the user picks in the dialog
    QString filePath = savePath;             // the file whose content is checked
    QString twin;                            // a second hard link to it
    bool asOtherUser = false;
    rlim_t sizeLimit = RLIM_INFINITY;
    rlim_t memoryMargin = RLIM_INFINITY;
    // A locked folder is made writable again for the clean-up, however the test ends.
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(folder + "/locked",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const auto run = [](const char* command, const QStringList& arguments) {
        return QProcess::execute(command, arguments) == 0;
    };

    switch (target) {
    case Target::Plain:
        QVERIFY(writeFile(filePath, old));
        QVERIFY(QFile::setPermissions(filePath,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(run("setfacl", {"-m", "u:1234:r", filePath}));
        QVERIFY(run("setfattr", {"-n", "user.origin", "-v", "kept", filePath}));
        if (root)
            QCOMPARE(::chown(QFile::encodeName(filePath).constData(), -1, kOtherUser), 0);
        break;
    case Target::OtherOwner:
        QVERIFY(writeFile(filePath, old));
        QCOMPARE(::chown(QFile::encodeName(filePath).constData(), kOtherUser, kOtherUser), 0);
        QCOMPARE(::chmod(QFile::encodeName(filePath).constData(), 0640), 0);
        break;
    case Target::Setgid:
    case Target::Sticky:
        QVERIFY(writeFile(filePath, old));
        // As root, a group of another user: the new file's chown must not cost the bit.
        if (root)
            QCOMPARE(::chown(QFile::encodeName(filePath).constData(), -1, kOtherUser), 0);
        QCOMPARE(::chmod(QFile::encodeName(filePath).constData(),
                         target == Target::Setgid ? 02664 : 01664),
                 0);
        break;
    case Target::SyncFailsReplaced:
        QVERIFY(writeFile(filePath, old));
        break;
    case Target::HardLinks:
    case Target::FullDiskHardLinks:
    case Target::PartWayInPlace:
    case Target::SyncFailsInPlace:
    case Target::LargeSparseHardLinks:
        // Empty on the full disk, so that the new content needs a block that is not there.
        QVERIFY(writeFile(filePath, target == Target::FullDiskHardLinks ? QByteArray() : old));
        twin = folder + "/twin.txt";
        QCOMPARE(
            ::link(QFile::encodeName(filePath).constData(), QFile::encodeName(twin).constData()),
            0);
        if (target == Target::LargeSparseHardLinks) {
            // The old content, then a hole up to 2 GiB: no disk space, and a size that no
            // buffer of the saver may take.
            QCOMPARE(::truncate(QFile::encodeName(filePath).constData(), qint64(2) << 30), 0);
            memoryMargin = rlim_t(256) << 20;
        }
        break;
    case Target::UnwritableFolder:
        QVERIFY(QDir(folder).mkdir("locked"));
        filePath = savePath = folder + "/locked/term.txt";
        QVERIFY(writeFile(filePath, old));
        // Root passes every permission check: the save then runs as another user, who owns
        // the file but may not write the folder.
        if (root) {
            asOtherUser = true;
            QCOMPARE(::chown(QFile::encodeName(filePath).constData(), kOtherUser, kOtherUser), 0);
        }
        QVERIFY(QFile::setPermissions(folder + "/locked", QFile::ReadOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther));
        break;
    case Target::Fifo:
        filePath = savePath = folder + "/pipe";
        QCOMPARE(::mkfifo(QFile::encodeName(filePath).constData(), 0644), 0);
        break;
    case Target::Socket:
        filePath = savePath = folder + "/socket";
        QVERIFY(bindSocket(filePath));
        break;
    case Target::Device:
        // The same device as /dev/null, so even a wrong write could do no harm.
        filePath = savePath = folder + "/null";
        QCOMPARE(::mknod(QFile::encodeName(filePath).constData(), S_IFCHR | 0666, makedev(1, 3)),
                 0);
        break;
    case Target::Symlink:
        filePath = folder + "/real.txt";
        QVERIFY(writeFile(filePath, old));
        QVERIFY(QFile::link("real.txt", savePath));
        break;
    case Target::DanglingSymlink:
        filePath = folder + "/missing.txt";
        QVERIFY(QFile::link("missing.txt", savePath));
        break;
    case Target::SymlinkLoop:
        QVERIFY(QFile::link("loop.txt", savePath));
        QVERIFY(QFile::link("term.txt", folder + "/loop.txt"));
        break;
    case Target::FullDisk:
        QVERIFY(writeFile(filePath, old));
        break;
    case Target::PartWayReplaced:
        QVERIFY(writeFile(filePath, old));
        break;
    case Target::ProcFile:
        filePath = savePath = "/proc/version";
        break;
    case Target::NewNameInProc:
        filePath = savePath = "/proc/sys/vantrel-term.txt";
        break;
    case Target::LineBreakInName:
        filePath = savePath = folder + "/line\nbreak.txt";
        break;
    case Target::LineSeparatorInName:
        filePath = savePath = folder + "/line" + QChar(0x2028) + "separator.txt";
        break;
    case Target::ParagraphSeparatorInName:
        filePath = savePath = folder + "/paragraph" + QChar(0x2029) + "separator.txt";
        break;
    }
    const bool failSync = target == Target::SyncFailsReplaced || target == Target::SyncFailsInPlace;
    if (target == Target::PartWayReplaced || target == Target::PartWayInPlace)
        sizeLimit = 300; // the new content is longer: the write stops at 300 bytes
    if (mount) {
        // Fill the rest of the disk.
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }

    const Snapshot before = snapshot(filePath);
    const Snapshot link = snapshot(savePath);
    const QString listed = QFileInfo(filePath).absolutePath();
    const QStringList namesBefore =
        QDir(listed).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"SIMM")); // nearly 1,000 bytes: longer than the old content and the size limit
    const QByteArray expected = *TextExport::toCodePage932(
        p.main->bannerText() + "\r\n" + p.main->headwordText() + "\r\n" + p.main->readingText() +
        "\r\n" + p.main->explanationText() + "\r\n");
    QVERIFY(expected.size() > 3 * 300);
    QString message;
    if (asOtherUser || sizeLimit != RLIM_INFINITY || memoryMargin != RLIM_INFINITY || failSync) {
        bool ran = false;
        const std::optional<SaveFailure::Cause> failure =
            saveInChild(savePath, expected, asOtherUser, sizeLimit, memoryMargin, failSync, &ran);
        QVERIFY2(ran, "the saving child process set itself up and ended normally");
        if (failure)
            message = savePath + kFailed + SaveFailure::reason(*failure);
    } else {
        p.dialogs.savePath = savePath;
        p.action("save")->trigger();
        QVERIFY(p.dialogs.messages.size() <= 1);
        if (!p.dialogs.messages.isEmpty()) {
            QCOMPARE(p.dialogs.messages[0].title, "Vantrel用語");
            message = p.dialogs.messages[0].text;
        }
    }
    const Snapshot after = snapshot(filePath);

    if (saved) {
        QCOMPARE(message, "");
        QVERIFY(S_ISREG(after.mode));
        QCOMPARE(after.content, expected);
    } else {
        QCOMPARE(message, savePath + kFailed + reason);
        QCOMPARE(after.exists, before.exists);
        QCOMPARE(after.content, before.content); // byte for byte
    }
    if (before.exists) {
        // What the user owns stays: kind, owner, group, mode, ACLs and attributes.
        QCOMPARE(after.mode, before.mode);
        QCOMPARE(after.uid, before.uid);
        QCOMPARE(after.gid, before.gid);
        QCOMPARE(after.device, before.device);
        QCOMPARE(after.links, before.links);
        QCOMPARE(after.attributes, before.attributes);
        QCOMPARE(after.inode == before.inode, sameInode);
    } else if (saved) {
        QCOMPARE(after.mode & 07777, 0666 & ~currentUmask());
    }
    if (target == Target::Plain) {
        QVERIFY(before.attributes.contains("system.posix_acl_access"));
        QCOMPARE(before.attributes.value("user.origin"), "kept");
    }
    if (!twin.isEmpty()) {
        const Snapshot other = snapshot(twin);
        QCOMPARE(other.inode, after.inode);
        QCOMPARE(other.content, after.content);
    }
    if (S_ISLNK(link.mode)) {
        const Snapshot linkAfter = snapshot(savePath);
        QVERIFY(S_ISLNK(linkAfter.mode));
        QCOMPARE(linkAfter.linkTarget, link.linkTarget);
    }
    if (!filePath.startsWith("/proc/")) {
        // Nothing left behind, nothing taken away; only the dangling link's file is new.
        QStringList namesAfter =
            QDir(listed).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        if (target == Target::DanglingSymlink)
            QVERIFY(namesAfter.removeOne("missing.txt"));
        QCOMPARE(namesAfter, namesBefore);
    }
}

void TextExportTest::unmappableCharacterIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("term.txt");
    QVERIFY(writeFile(path, "old"));
    const QString loneHigh(QChar(0xD800)), loneLow(QChar(0xDC00));
    for (const QString& text : {QString("é"), QString("😀"), QString("¥"), QString("—"),
                                QString("〜"), loneHigh, "X" + loneHigh, loneLow + "X"}) {
        QVERIFY(!TextExport::toCodePage932(text));
        const std::optional<QString> failure =
            TextExport::writeTerm(path, "banner\r\n", "X", "", text);
        QCOMPARE(failure.value_or("<saved>"), "Shift_JIS で表せない文字が含まれています。");
        QCOMPARE(readAll(path), QByteArray("old"));
    }
}

// U+F86F has no character of its own in code page 932: the converter writes it as the bytes of
// "№", so the file would not read back as what was on show.
void TextExportTest::oneWayMappingIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("term.txt");
    QVERIFY(writeFile(path, "old"));
    const QString text = QStringLiteral("A") + QChar(0xF86F);
    QVERIFY(!TextExport::toCodePage932(text));
    QVERIFY(TextExport::writeTerm(path, "banner\r\n", "X", "", text));
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(TextExport::toCodePage932(u"№").value_or("<refused>"), QByteArray("\x87\x82"));
}

QTEST_MAIN(TextExportTest)
#include "tst_textexport.moc"
