/*
 * Appends analytics events to a file, one JSON object a line. FormatLine builds the text and
 * Append writes it, opening the file on first use and moving it aside when the line would take it
 * past the size limit. _fd and _size describe the open file and change together; failures to open,
 * move or write go through Fail, which closes the file so that the next Append starts with a fresh
 * Open.
 */
#include "platform/services/analytics/EventLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/device/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/time/DateTime.h"

namespace platform {

namespace fs = std::filesystem;

EventLogFile::EventLogFile(fs::path path, std::int64_t rotationBytes)
    : _path(std::move(path)), _rotationBytes(rotationBytes) {}

EventLogFile::~EventLogFile() { Close(); }

void EventLogFile::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

// Warns once in the life of the object, although the file is tried again with later events;
// otherwise a lasting failure would log a warning for each one.
void EventLogFile::Fail(const std::string& why) {
    Close();
    if (_failureLogged) return;
    _failureLogged = true;
    Log::Warning("Analytics: cannot write " + _path.string() + ": " + why + "; its events are dropped");
}

bool EventLogFile::Open() {
    std::error_code ec;
    // Like the preference store beside it, the folder is the player's alone.
    if (fs::create_directories(_path.parent_path(), ec) && !ec)
        fs::permissions(_path.parent_path(), fs::perms::owner_all, fs::perm_options::replace, ec);
    // Holds a failure of either call above. A folder that already existed is no error and keeps
    // its permissions.
    if (ec) {
        Fail(ec.message());
        return false;
    }
    // A FIFO in its place would hold the game at the open until something read it.
    std::string reason;
    _fd = RegularFile::Open(_path, O_WRONLY | O_CREAT | O_APPEND, reason);
    if (_fd < 0) {
        Fail(reason);
        return false;
    }
    struct stat st {};
    // The file may hold lines from an earlier run, which count towards the rotation limit too.
    _size = ::fstat(_fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
    return true;
}

bool EventLogFile::Append(const std::string& line) {
    // A file that failed is tried again with every event: the folder may come back.
    if (_fd < 0 && !Open()) return false;
    const auto length = static_cast<std::int64_t>(line.size()) + 1;
    // With a limit of 1048576 and 1048500 bytes written, a line of 99 characters plus its newline
    // would reach 1048600, so the file is rotated first. An empty file takes even a line longer
    // than the limit.
    if (_size > 0 && _size + length > _rotationBytes) {
        Close();
        std::error_code ec;
        fs::path aside = _path;
        aside += ".1";
        // Replaces an earlier ".1", so one old file is kept at most. The descriptor is closed
        // before this, as it would otherwise go on writing to the moved file.
        fs::rename(_path, aside, ec);
        if (ec) {
            Fail("cannot move it aside: " + ec.message());
            return false;
        }
        if (!Open()) return false;
    }
    char newline = '\n';
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&newline, 1}};
    const ssize_t written = ::writev(_fd, parts, 2);
    if (written != static_cast<ssize_t>(length)) {
        Fail(written < 0 ? std::strerror(errno) : "short write");
        return false;
    }
    _size += length;
    return true;
}

void EventLogFile::AppendQuoted(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

std::string EventLogFile::FormatLine(const std::string& service, const std::string& name,
                                     const AnalyticsParameters& parameters) {
    std::string out;
    out.reserve(96 + name.size() + parameters.size() * 32);
    out += "{\"service\":";
    AppendQuoted(out, service);
    out += ",\"event\":";
    AppendQuoted(out, name);
    out += ",\"parameters\":{";
    bool first = true;
    // Keeps the order in which the parameters were added; a key added twice is written twice.
    for (const auto& [key, value] : parameters) {
        if (!first) out += ',';
        first = false;
        AppendQuoted(out, key);
        out += ':';
        AppendQuoted(out, value);
    }
    out += "},\"time\":";
    AppendQuoted(out, DateTime::UtcNow().ToIsoString() + "Z");
    out += '}';
    return out;
}

}  // namespace platform
