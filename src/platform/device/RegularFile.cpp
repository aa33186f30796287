/*
 * Opens, reads, replaces and moves aside files, taking only regular ones for reading and writing.
 * Read and Replace both go through Open, which checks the type on the descriptor and reports a
 * refusal through its reason and errno. Replace works on a temporary neighbour and renames it at
 * the end. SetAside renames too, to a name that AsideName finds unused.
 */
#include "platform/device/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a plain file";
}

}  // namespace

int RegularFile::Open(const std::filesystem::path& path, int flags, std::string& reason, Links links, mode_t mode) {
    // Without O_NONBLOCK a FIFO would wait here for its other end; a regular file ignores it.
    int all = flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::Refuse) all |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), all, mode);
    if (fd < 0) {
        // Saved at once, because the lstat calls below can overwrite errno.
        const int error = errno;
        // O_NOFOLLOW on a link answers ELOOP; say what is there rather than the errno text.
        struct stat st {};
        // A link elsewhere in the path can also give ELOOP, when links form a loop, so lstat
        // confirms that the last component is itself a link.
        if (error == ELOOP && links == Links::Refuse && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            reason = "a symbolic link, not a regular file";
        else if ((error == ENXIO || error == EISDIR) && ::lstat(path.c_str(), &st) == 0)
            reason = std::string(KindOf(st.st_mode)) + ", not a regular file";
        else reason = std::string("cannot be opened: ") + std::strerror(error);
        // Read tells a missing file from a refused one by this errno, so it is restored last.
        errno = error;
        return -1;
    }
    struct stat st {};
    // Asks the descriptor, not the path, so the answer is about the file actually opened even if
    // the path has been given to another since.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = std::string(KindOf(st.st_mode)) + ", not a regular file";
        ::close(fd);
        // The open itself succeeded, so errno is set by hand; Read then sees something other than
        // ENOENT and reports Refused.
        errno = EINVAL;
        return -1;
    }
    // Reads and writes of a regular file never wait anyway; plain blocking I/O from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

RegularFile::Contents RegularFile::Read(const std::filesystem::path& path, std::size_t limit, Links links) {
    Contents out;
    const int fd = Open(path, O_RDONLY, out.reason, links);
    if (fd < 0) {
        out.status = errno == ENOENT ? Contents::Status::Missing : Contents::Status::Refused;
        if (out.status == Contents::Status::Missing) out.reason.clear();
        return out;
    }
    struct stat st {};
    // Turns away a file that is already too large before any memory is set aside for it.
    if (::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        out.status = Contents::Status::Refused;
        out.reason = "larger than " + std::to_string(limit) + " bytes";
        return out;
    }
    // The size can change under us: read to the end, but never past the limit.
    out.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    for (;;) {
        if (used == out.bytes.size()) {
            if (used > limit) break;
            // The buffer may grow to one byte past the limit, which is how excess shows. With a
            // limit of 10 and a file of 10 bytes, the full buffer grows to 11 and the next read
            // returns 0, so the file is accepted. Had an 11th byte arrived, used would be 11 and
            // the file refused.
            out.bytes.resize(std::min(limit + 1, std::max<std::size_t>(used * 2, 4096)));
        }
        const ssize_t n = ::read(fd, out.bytes.data() + used, out.bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.reason = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            out.status = Contents::Status::Refused;
            out.bytes.clear();
            return out;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (used > limit) {
        out.status = Contents::Status::Refused;
        out.reason = "larger than " + std::to_string(limit) + " bytes";
        out.bytes.clear();
        return out;
    }
    // Drops the unused tail of the buffer; an empty file ends here with no bytes and status Read.
    out.bytes.resize(used);
    out.status = Contents::Status::Read;
    return out;
}

std::string RegularFile::Replace(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode))
        return path.string() + ": " + KindOf(there.st_mode) + ", not a regular file";
    std::filesystem::path temporary = path;
    // In the same folder as the target, since rename cannot move a file between file systems. A
    // leftover from an interrupted run is truncated and used again.
    temporary += ".tmp";
    std::string reason;
    const int fd = Open(temporary, O_WRONLY | O_CREAT | O_TRUNC, reason, Links::Refuse, mode);
    if (fd < 0) return temporary.string() + ": " + reason;
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done. Empty input skips it
    // and leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            reason = temporary.string() + ": cannot be written: " + std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(temporary.c_str());
            return reason;
        }
        done += static_cast<std::size_t>(n);
    }
    // On the disk before it takes the old file's place: a power cut must not leave an empty one.
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    // close comes first in the test so that it runs even after a failed sync. It may change errno,
    // which is why the sync error was saved.
    if (::close(fd) != 0 || !synced) {
        reason = temporary.string() + ": cannot be written: " + std::strerror(synced ? errno : syncError);
        ::unlink(temporary.c_str());
        return reason;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = path.string() + ": cannot be replaced: " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return reason;
    }
    return {};
}

std::filesystem::path RegularFile::AsideName(const std::filesystem::path& path, const std::string& why) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path.string() + "." + why + "-" + stamp;
    std::filesystem::path aside = base;
    std::error_code ec;
    // The stamp counts whole seconds, so two moves within one second want the same name; the
    // second gets "-2". symlink_status does not follow links, so a dangling link counts as taken
    // too.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

std::filesystem::path RegularFile::SetAside(const std::filesystem::path& path, std::string& reason) {
    std::filesystem::path aside = AsideName(path, "unreadable");
    // rename acts on a link itself, not on its target, and needs no open, so a FIFO cannot block
    // it.
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        reason = std::strerror(errno);
        return {};
    }
    return aside;
}

}  // namespace platform
