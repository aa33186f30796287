#include "platform/log/Log.h"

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
}  // namespace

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
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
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
