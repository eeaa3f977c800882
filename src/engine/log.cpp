#include "engine/log.h"

#include <cstdio>
#include <string>
#include <unordered_set>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;
bool g_quiet_info = false;

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void log(LogLevel level, std::string_view message) {
    std::string line = std::string(level_name(level)) + ": " + std::string(message);
    if (g_capture) {
        g_capture->lines.push_back(std::move(line));
        return;
    }
    if (level == LogLevel::Info && g_quiet_info) return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

void log_once(std::string_view key, LogLevel level, std::string_view message) {
    static std::unordered_set<std::string> seen;
    if (!seen.insert(std::string(key)).second) return;
    log(level, message);
}

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
