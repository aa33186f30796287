#include "platform/log/Log.h"

#include <fmt/format.h>

#include <cstdio>
#include <map>

#include "platform/core/Statics.h"

namespace platform {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
};
LogState& State() {
    static LogState state;
    return state;
}
// Sinks added by a test go away with it, but stderr stays as the user set it on the command line.
const bool kStatics = Statics::Register([] { State().sinks.clear(); });

// Appends text with every C0 control, DEL and C1 control (U+0080..U+009F, which some terminals
// obey too) escaped; with `quoted`, also the quote and the backslash.
void AppendEscaped(std::string& out, std::string_view text, bool quoted) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
        else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 1]) <= 0x9f)
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[++i]));
        else if (quoted && (c == '"' || c == '\\')) (out += '\\') += static_cast<char>(c);
        else out += static_cast<char>(c);
    }
}

}  // namespace

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text, false);
    return out;
}

std::string Log::Quote(std::string_view text) {
    // Cut at a character boundary: count the bytes that start a UTF-8 character.
    std::size_t characters = 0, cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) continue;
        if (characters++ == kQuoteLimit) {
            cut = i;
            break;
        }
    }
    std::string out = "\"";
    AppendEscaped(out, text.substr(0, cut), true);
    out += '"';
    if (cut < text.size()) out += fmt::format("... ({} bytes in all)", text.size());
    return out;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, const std::string& text) {
    LogLine line{level, text};
    auto& state = State();
    if (state.toStderr && level >= state.stderrLevel)
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), Escape(text).c_str());
    // A sink may remove itself while we walk, so walk a copy of the ids.
    std::vector<int> ids;
    for (auto& [id, sink] : state.sinks) ids.push_back(id);
    for (int id : ids) {
        auto it = state.sinks.find(id);
        if (it != state.sinks.end()) it->second(line);
    }
}

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

int Log::AddSink(Sink sink) {
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetStderr(bool on) { State().toStderr = on; }
void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }

LogCapture::LogCapture() {
    _id = Log::AddSink([this](const LogLine& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_id); }

int LogCapture::Count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines) n += l.text == text;
    return n;
}

int LogCapture::CountContaining(const std::string& fragment, LogLevel level) const {
    int n = 0;
    for (auto& l : lines) n += l.level == level && l.text.find(fragment) != std::string::npos;
    return n;
}

bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& l : lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace platform
