#pragma once

#include <QString>

// Why a save did not happen, as the user is told it: one short Japanese sentence per cause.
namespace SaveFailure {

enum class Cause {
    NoSuchFolder,       // the folder to save into does not exist
    NotPermitted,       // no permission to write the file or to create it in its folder
    ReadOnlyFileSystem, // the file system is mounted read-only
    DiskFull,           // no space left (or the quota is used up)
    NameTooLong,        // the name or the whole path is longer than the file system allows
    NotARegularFile,    // a folder, pipe, socket, device or a loop of symbolic links
    InvalidName,        // the name holds a control character such as a line break
    Unencodable,        // the text holds a character that code page 932 lacks
    General,            // anything else the system reports
};

// The cause of a failed file-system call, from its errno.
Cause fromErrno(int error);

// The sentence that tells the user the cause.
QString reason(Cause cause);

} // namespace SaveFailure
