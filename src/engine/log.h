#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log: lines go to standard error unless captured (tests read them).
void log(LogLevel level, std::string_view message);
inline void log_info(std::string_view m) { log(LogLevel::Info, m); }
inline void log_warning(std::string_view m) { log(LogLevel::Warning, m); }
inline void log_error(std::string_view m) { log(LogLevel::Error, m); }

// Text from outside (file contents, keys, names) made safe for a one-line message:
// control characters and line separators escaped ("\n", "\x1b", "\u2028"), bytes that
// are not UTF-8 shown as "\xff"; valid text, Persian included, is kept as it is.
// Escaping escaped text changes nothing.
std::string escape_text(std::string_view text);
// At most `max_bytes` bytes of `text`, with "..." when cut; never cuts inside a UTF-8
// character.
std::string cut_text(std::string_view text, size_t max_bytes);

// Logs a message only the first time its key is seen in this process (or, while a
// capture is alive, in that capture).
void log_once(std::string_view key, LogLevel level, std::string_view message);

// While alive, standard error goes to /dev/null: for libraries that print their own
// lines (sound and display back ends probing for devices) where one line of ours says it.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// While a capture is alive, lines are kept in `lines` instead of being printed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
    bool contains(std::string_view text) const;

private:
    friend void log_once(std::string_view, LogLevel, std::string_view);
    LogCapture* previous_;
    std::unordered_set<std::string> said_once_;
};

}  // namespace engine
