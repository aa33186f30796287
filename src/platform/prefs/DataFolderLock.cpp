/*
 * Opens or creates the lock file and takes a non-blocking flock on it; the open descriptor carries
 * the lock until the destructor closes it.
 */
#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/prefs/SqlitePreferenceStore.h"

namespace platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    CreatePrivateFolder(folder);
    const std::filesystem::path path = folder / kFileName;
    // Without O_CLOEXEC a program started by exec would inherit the descriptor and could hold the
    // lock after this object closed its own.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0)
        throw std::runtime_error(
            fmt::format("Could not open the lock file {}: {}", path.string(), std::strerror(errno)));
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) return;
    // Saved before close, which may overwrite errno; the value picks the exception below.
    const int error = errno;
    ::close(_fd);
    _fd = -1;
    if (error == EWOULDBLOCK)
        throw DataFolderInUse(fmt::format("The data folder {} is in use by another game", folder.string()));
    throw std::runtime_error(fmt::format("Could not lock {}: {}", path.string(), std::strerror(error)));
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace platform
