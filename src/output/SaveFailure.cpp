/*
 * Turns the errno of a failed call into the cause a save reports, and each cause into the Japanese
 * sentence the user is shown; SafeFileWriter produces causes through fromErrno, and TextExport
 * passes them to reason.
 */
#include "SaveFailure.h"

#include <cerrno>

namespace SaveFailure {

Cause fromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Cause::NoSuchFolder;
    case EACCES:
    case EPERM:
        return Cause::NotPermitted;
    case EROFS:
        return Cause::ReadOnlyFileSystem;
    case ENOSPC:
    case EDQUOT:
        return Cause::DiskFull;
    case ENAMETOOLONG:
        return Cause::NameTooLong;
    case EISDIR:
    // An open with O_NOFOLLOW gives ELOOP on a symbolic link, so it counts as a special file.
    case ELOOP:
    case ENXIO:
    case ENODEV:
        return Cause::NotARegularFile;
    case EILSEQ:
        return Cause::InvalidName;
    default:
        return Cause::General;
    }
}

QString reason(Cause cause)
{
    switch (cause) {
    case Cause::NoSuchFolder:
        return QStringLiteral("保存先のフォルダーが見つかりません。");
    case Cause::NotPermitted:
        return QStringLiteral("このファイルに書き込む権限がありません。");
    case Cause::ReadOnlyFileSystem:
        return QStringLiteral("保存先は読み取り専用です。");
    case Cause::DiskFull:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case Cause::NameTooLong:
        return QStringLiteral("ファイル名が長すぎます。");
    case Cause::NotARegularFile:
        return QStringLiteral("保存先が通常のファイルではありません。");
    case Cause::InvalidName:
        return QStringLiteral("ファイル名に使えない文字が含まれています。");
    case Cause::Unencodable:
        return QStringLiteral("Shift_JIS で表せない文字が含まれています。");
    // General leaves the switch for the shared sentence below, which also answers a value outside
    // the enumerators.
    case Cause::General:
        break;
    }
    return QStringLiteral("ファイルを書き込めませんでした。");
}

} // namespace SaveFailure
