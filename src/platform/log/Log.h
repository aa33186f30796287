#pragma once
#include <functional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's log. Lines go to every sink in order; the stderr sink is there unless a test
// replaces it. Plain text, one line per call.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Whether lines also go to stderr (on by default).
    static void SetStderr(bool on);
    // Only lines at this level or above reach stderr (sinks get every line).
    static void SetStderrLevel(LogLevel level);

    // A stored value or an outside text as it may appear inside a line: in double quotes,
    // control characters written as \n, \t, \x1b and the like (so no text can steer the
    // terminal), quotes and backslashes escaped, and cut after kQuoteLimit characters with the
    // whole length given.
    static constexpr std::size_t kQuoteLimit = 200;
    static std::string Quote(std::string_view text);
    // The same escapes without quotes or cut: what stderr receives for every line.
    static std::string Escape(std::string_view text);
};

const char* LevelName(LogLevel level);

// Collects every line written while it lives; tests read `lines` or ask with Count/Contains.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines;
    int Count(const std::string& text) const;  // lines equal to text
    int CountContaining(const std::string& fragment, LogLevel level) const;
    bool Contains(const std::string& fragment) const;
    void Clear() { lines.clear(); }

private:
    int _id;
};

}  // namespace platform
