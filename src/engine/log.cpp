/*
 * Turns each message into one escaped line with a level prefix and sends it to the innermost live
 * capture or, without one, to standard error. log_once filters by key first, then takes the same
 * route. Captures form a stack through a global pointer, so they must end in the reverse order of
 * their creation. Silencing standard error works lower down, on the process's file descriptor, so
 * it also mutes output that never passes through log.
 */
#include "engine/log.h"

#include <fcntl.h>
#include <unistd.h>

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

// Length of the UTF-8 character at the start of `s`, 0 when it is not one.
size_t utf8_length(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // Checks the bound before reading, so a character cut off at the end of the text counts as
    // invalid.
    const auto cont = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return i < s.size() && b(i) >= lo && b(i) <= hi;
    };
    // Reads the first byte unchecked, so `s` must not be empty.
    const unsigned c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The narrowed second byte refuses overlong forms after 0xE0 and UTF-16 surrogates after
        // 0xED.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // Likewise, 0xF0 refuses overlong forms and 0xF4 stops at U+10FFFF.
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

void append_hex(std::string& out, const char* prefix, unsigned v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%0*x", prefix, digits, v);
    out += buf;
}
}  // namespace

std::string escape_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8_length(text.substr(i));
        const auto c = static_cast<unsigned char>(text[i]);
        // Only one byte is consumed, so decoding resumes at the next byte and valid text after a
        // bad one survives.
        if (n == 0) {
            append_hex(out, "\\x", c, 2);
            ++i;
            continue;
        }
        if (n == 1 && (c < 0x20 || c == 0x7F)) {
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else append_hex(out, "\\x", c, 2);
        } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            append_hex(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);  // C1 controls
        } else if (n == 3 && text.substr(i, 3) == "\u2028") {
            out += "\\u2028";
        } else if (n == 3 && text.substr(i, 3) == "\u2029") {
            out += "\\u2029";
        } else {
            // Backslashes pass through unescaped, which is what keeps a second escaping from
            // changing the result.
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string cut_text(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    // Leaves room for the dots, then backs up while the first dropped byte is a continuation byte.
    // With a limit of 8, a two-byte character at bytes 4 and 5 moves the cut from 5 to 4.
    size_t cut = max_bytes > 3 ? max_bytes - 3 : 0;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

void log(LogLevel level, std::string_view message) {
    std::string line = std::string(level_name(level)) + ": " + escape_text(message);
    if (g_capture) {
        g_capture->lines.push_back(std::move(line));
        return;
    }
    if (level == LogLevel::Info && g_quiet_info) return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

void log_once(std::string_view key, LogLevel level, std::string_view message) {
    // A capture keeps its own memory of what was said, so each test that reads the log
    // hears its warnings even when an earlier test in the process said them first.
    static std::unordered_set<std::string> said;
    auto& seen = g_capture ? g_capture->said_once_ : said;
    if (!seen.insert(std::string(key)).second) return;
    log(level, message);
}

QuietStderr::QuietStderr() {
    // Flushed first so that text already buffered still reaches the real standard error.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        // -1 tells the destructor that nothing was redirected.
        saved_ = -1;
    }
    if (null >= 0) close(null);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    // Flushed before restoring, so text buffered during the silence goes to /dev/null too.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::contains(std::string_view text) const {
    // Searches the stored form, prefix and escapes included; a match cannot span two lines.
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
