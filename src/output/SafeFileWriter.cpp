#include "SafeFileWriter.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// Plain POSIX calls rather than QSaveFile: the message must name the cause, which only errno
// tells, and the in-place route and the attributes need the descriptors themselves.

namespace SafeFileWriter {

namespace {

using SaveFailure::Cause;
using SaveFailure::fromErrno;

constexpr char kAclAccess[] = "system.posix_acl_access";
constexpr int kMaxLinkHops = 40; // as the kernel's own limit before ELOOP

// A descriptor closed when it goes out of scope; close() reports the error of an explicit close.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

bool holdsControlCharacter(QStringView name)
{
    for (const QChar c : name) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
    }
    return false;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

struct Target {
    QByteArray path;
    std::optional<Cause> failure;
};

// The file that `path` finally names once every symbolic link is followed. It need not exist:
// a dangling link names the file that the save creates.
Target followLinks(QByteArray path)
{
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0)
            return errno == ENOENT ? Target{path, {}} : Target{{}, fromErrno(errno)};
        if (!S_ISLNK(st.st_mode))
            return {path, {}};
        std::array<char, PATH_MAX> buffer;
        const ssize_t size = ::readlink(path.constData(), buffer.data(), buffer.size());
        if (size < 0)
            return {{}, fromErrno(errno)};
        const QByteArray link(buffer.data(), size);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return {{}, Cause::NotARegularFile}; // a loop of links
}

// 0 or the errno of the failed call.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        left -= written;
    }
    return 0;
}

// Writes all of `bytes` at `offset`: 0 or the errno of the failed call.
int writeAllAt(int fd, const QByteArray& bytes, off_t offset)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, static_cast<size_t>(left), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        left -= written;
        offset += written;
    }
    return 0;
}

// Reads the first `size` bytes of the file (fewer if it is shorter): 0 or the errno.
int readStart(int fd, qsizetype size, QByteArray* bytes)
{
    bytes->resize(size);
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes->data() + got, static_cast<size_t>(size - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        got += n;
    }
    bytes->truncate(got);
    return 0;
}

// Writes `bytes` to the new file `fd`, puts them on the disk and closes it: 0 or the errno of
// the step that failed (a full disk may only show at the sync or the close).
int writeSyncAndClose(Descriptor& fd, const QByteArray& bytes)
{
    if (const int error = writeAll(fd.get(), bytes))
        return error;
    if (::fsync(fd.get()) != 0)
        return errno;
    return fd.close();
}

// A name that did not exist: create it. A failure removes what was created.
std::optional<Cause> createNew(const QByteArray& path, const QByteArray& bytes)
{
    Descriptor fd(
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) {
        const int error = errno;
        // A folder that exists but takes no new names (as in /proc) is no missing folder.
        struct stat folder {};
        if (error == ENOENT && ::stat(folderOf(path).constData(), &folder) == 0 &&
            S_ISDIR(folder.st_mode))
            return Cause::NotPermitted;
        return fromErrno(error);
    }
    if (const int error = writeSyncAndClose(fd, bytes); error != 0) {
        ::unlink(path.constData());
        return fromErrno(error);
    }
    return std::nullopt;
}

// Gives the new file `fd` the owner, group, mode, ACLs and extended attributes of `old`.
bool copyAttributes(const QByteArray& oldPath, const struct stat& old, int fd)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 || ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    const ssize_t listSize = ::llistxattr(oldPath.constData(), nullptr, 0);
    if (listSize < 0)
        return errno == ENOTSUP;
    QByteArray names(listSize, '\0');
    const ssize_t got = ::llistxattr(oldPath.constData(), names.data(), names.size());
    if (got < 0)
        return false;
    names.truncate(got);
    bool oldHasAcl = false;
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        oldHasAcl = oldHasAcl || name == kAclAccess;
        const ssize_t valueSize = ::lgetxattr(oldPath.constData(), name.constData(), nullptr, 0);
        if (valueSize < 0)
            return false;
        QByteArray value(valueSize, '\0');
        const ssize_t read =
            ::lgetxattr(oldPath.constData(), name.constData(), value.data(), value.size());
        if (read < 0 ||
            ::fsetxattr(fd, name.constData(), value.constData(), static_cast<size_t>(read), 0) != 0)
            return false;
    }
    // The new file may have taken the folder's default ACL, which the old file did not have.
    if (!oldHasAcl && ::fremovexattr(fd, kAclAccess) != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    return true;
}

struct Outcome {
    enum Kind { Saved, Failed, WriteInPlace } kind;
    Cause cause = Cause::General;
};

// Writes a new file beside the old one, with its attributes, and renames it over the old one.
// The old file is untouched unless this succeeds.
Outcome replaceWithNewFile(const QByteArray& path, const struct stat& old, const QByteArray& bytes)
{
    QByteArray temporary = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid())
        return {Outcome::WriteInPlace}; // no new name can be made there: the file itself may do
    const auto discard = [&](Outcome outcome) {
        ::unlink(temporary.constData());
        return outcome;
    };
    if (!copyAttributes(path, old, fd.get()))
        return discard({Outcome::WriteInPlace});
    int error = writeSyncAndClose(fd, bytes);
    if (error == 0 && ::rename(temporary.constData(), path.constData()) != 0)
        error = errno;
    if (error != 0)
        return discard({Outcome::Failed, fromErrno(error)});
    return {Outcome::Saved};
}

// Rewrites the file itself, keeping its inode, owner and links. What the new content overwrites
// is read first (as much of the old file's start as the new content is long) and written back
// when the new content cannot be written whole; the old file's tail goes only when the new
// content is on the disk, by cutting the file to its new length. So the memory a save needs is
// bounded by the new content, whatever the size of the old file.
std::optional<Cause> writeInPlace(const QByteArray& path, const struct stat& old,
                                  const QByteArray& bytes)
{
    // Checked as a regular file just before; O_NOFOLLOW and O_NONBLOCK keep a link or a pipe
    // put there meanwhile from being followed or from blocking.
    Descriptor fd(::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return fromErrno(errno);
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0)
        return fromErrno(errno);
    if (!S_ISREG(now.st_mode))
        return Cause::NotARegularFile;
    if (now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        return Cause::General; // replaced by another file since it was looked at

    QByteArray overwritten;
    if (const int error =
            readStart(fd.get(), qMin<qsizetype>(bytes.size(), now.st_size), &overwritten))
        return fromErrno(error);
    int error = writeAllAt(fd.get(), bytes, 0);
    if (error == 0 && ::fsync(fd.get()) != 0)
        error = errno;
    if (error == 0 && bytes.size() < now.st_size && ::ftruncate(fd.get(), bytes.size()) != 0)
        error = errno;
    if (error != 0) {
        // Shrinking back and overwriting blocks that the file already has needs no new space.
        if (bytes.size() > now.st_size)
            ::ftruncate(fd.get(), now.st_size);
        writeAllAt(fd.get(), overwritten, 0);
        ::fsync(fd.get());
        return fromErrno(error);
    }
    // The new content is complete; a failure to put the new length on the disk is still told.
    if (::fsync(fd.get()) != 0)
        return fromErrno(errno);
    return std::nullopt;
}

bool mayWrite(const QByteArray& path, int mode)
{
    return ::faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) == 0;
}

} // namespace

std::optional<SaveFailure::Cause> write(const QString& path, const QByteArray& bytes)
{
    if (holdsControlCharacter(QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1)))
        return Cause::InvalidName;
    const Target target = followLinks(QFile::encodeName(path));
    if (target.failure)
        return target.failure;

    struct stat old {};
    if (::stat(target.path.constData(), &old) != 0) {
        if (errno == ENOENT)
            return createNew(target.path, bytes);
        return fromErrno(errno);
    }
    if (!S_ISREG(old.st_mode))
        return Cause::NotARegularFile;
    // A file without any write permission is read-only, for root as well.
    if ((old.st_mode & 0222) == 0)
        return Cause::NotPermitted;
    if (!mayWrite(target.path, W_OK))
        return fromErrno(errno);

    if (old.st_uid == ::geteuid() && old.st_nlink == 1 &&
        mayWrite(folderOf(target.path), W_OK | X_OK)) {
        const Outcome outcome = replaceWithNewFile(target.path, old, bytes);
        if (outcome.kind == Outcome::Saved)
            return std::nullopt;
        if (outcome.kind == Outcome::Failed)
            return outcome.cause;
    }
    return writeInPlace(target.path, old, bytes);
}

} // namespace SafeFileWriter
