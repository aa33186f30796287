#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/services/analytics/AnalyticsParameters.h"

namespace platform {

// One service's event file: JSON objects, one a line, appended as they come. A file that would
// grow past the rotation size is moved aside to "<name>.1" (replacing the one before), so the
// events of a service never take more than about twice that size. A file that cannot be written
// is logged once and the event is dropped: measurement never stops the game.
class EventLogFile {
public:
    EventLogFile(std::filesystem::path path, std::int64_t rotationBytes);
    ~EventLogFile();
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    // Appends the line and a line break in one write; false when it could not be written.
    bool Append(const std::string& line);
    const std::filesystem::path& Path() const { return _path; }

    // {"service":..,"event":..,"parameters":{..},"time":"<UTC ISO time>Z"}, parameters in order.
    static std::string FormatLine(const std::string& service, const std::string& name,
                                  const AnalyticsParameters& parameters);
    // The text as a JSON string literal, quotes included.
    static void AppendQuoted(std::string& out, const std::string& text);

private:
    bool Open();
    void Close();
    void Fail(const std::string& why);

    std::filesystem::path _path;
    std::int64_t _rotationBytes;
    int _fd = -1;
    std::int64_t _size = 0;
    bool _failureLogged = false;
};

}  // namespace platform
