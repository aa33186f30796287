#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The one way the game opens a file it reads from its data folder or its content: only a
// regular file is taken, as the open descriptor says (a FIFO, a device or a folder in its place
// would hang or fool a plain open), never by waiting on it, and never more than a size limit.
// Anything else is refused with a reason to put after "<path>: ".
class RegularFile {
public:
    // A path the game made itself is opened without following a link at its end; content, whose
    // folders may be linked on purpose, follows them.
    enum class Links { Refuse, Follow };

    struct Contents {
        enum class Status { Read, Missing, Refused } status = Status::Missing;
        std::string bytes;
        std::string reason;  // why it was refused: "a FIFO, not a regular file"

        bool Ok() const { return status == Status::Read; }
    };

    // The whole file, at most `limit` bytes; a missing file is Missing, not Refused.
    static Contents Read(const std::filesystem::path& path, std::size_t limit, Links links = Links::Refuse);

    // Opens with `flags` (O_RDONLY, O_WRONLY | O_CREAT | O_APPEND...), close-on-exec; answers the
    // descriptor, or -1 with `reason` set (errno kept for a failed open).
    static int Open(const std::filesystem::path& path, int flags, std::string& reason, Links links = Links::Refuse,
                    mode_t mode = 0600);

    // Writes `bytes` as the whole file: into "<path>.tmp", synced, then renamed over `path`, so a
    // reader never sees half of it and a write that fails leaves what was there. Something other
    // than a regular file at `path` (a folder, a FIFO, a device, a link) is left alone and
    // refused. Answers why not, or empty.
    static std::string Replace(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600);

    // Moves whatever is at `path` (a file, a link, a FIFO, a folder) out of the way, to
    // "<path>.unreadable-<UTC time>", never deleting it. Answers the new path, or empty with
    // `reason` set.
    static std::filesystem::path SetAside(const std::filesystem::path& path, std::string& reason);

    // A free name beside `path` for what is moved out of the way: "<path>.<why>-<UTC time>",
    // with "-2", "-3"... when that is taken.
    static std::filesystem::path AsideName(const std::filesystem::path& path, const std::string& why);
};

}  // namespace platform
