#pragma once

#include "SaveFailure.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Gives a file a whole new content the way careful editors do, so that a save never takes from
// the user what the old file had, and a failed save leaves the old file byte for byte.
//
// - A symbolic link is followed to the file it names; a dangling link creates that file.
// - A missing file is created (mode 0666 less the umask, the folder's default ACL).
// - A regular file that the saver owns, with one link, in a folder the saver may write, is
//   replaced by a new file written beside it and renamed over it; the new file first gets the
//   old one's owner, group, mode, ACLs and extended attributes.
// - Any other regular file (another owner, several hard links, a folder the saver may not write,
//   or attributes a new file cannot take) is rewritten in place, keeping its inode, owner and
//   links. The part of the old content that the new one overwrites is kept in memory first and
//   written back if the write fails; the rest goes only once the new content is on the disk.
//   The memory needed is bounded by the new content, not by the old file.
// - Anything that is not a regular file (folder, pipe, socket, device, a loop of links) is
//   refused before it is opened for writing, as is a file marked read-only and a name that
//   holds a control character.
namespace SafeFileWriter {

// Nothing on success, otherwise why nothing was changed.
std::optional<SaveFailure::Cause> write(const QString& path, const QByteArray& bytes);

} // namespace SafeFileWriter
