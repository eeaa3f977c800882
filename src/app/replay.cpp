/*
 * Writes a run to a text file as it is played and turns such a file back into the same input.
 * Recorder puts down the starting state when constructed, capture() adds what changed or was
 * queued for one frame, and finish() ends the text with the frame count. Replay parses the whole
 * file up front into separate lists of frame times, screens and events, and feed() walks them with
 * cursors that only move forward. Both sides share the kind words and the %XX escaping, so a
 * change to one needs its match in the other.
 */
#include "app/replay.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/world.h"

namespace app {

namespace {

using Kind = engine::Input::Pending::Kind;

constexpr const char* kMagic = "separ-replay";
// The reader accepts exactly this version, so raising it makes earlier recordings unreadable.
constexpr int kVersion = 1;

// The words of the event kinds, in the order of Kind.
constexpr const char* kKindWords[] = {"key-down",   "key-up",          "mouse-move",    "mouse-down",
                                      "mouse-up",   "wheel",           "touch-down",    "touch-move",
                                      "touch-up",   "touch-cancel",    "controller-axis", "controller-down",
                                      "controller-up", "controller-gone", "focus-lost"};
// This checks the count, not the order. The recorder indexes the table by Kind and the reader
// turns the found index back into a Kind, so two swapped words would still round-trip in one build
// but would give other events when an earlier file is read.
static_assert(std::size(kKindWords) == static_cast<size_t>(Kind::FocusLost) + 1);

// Spaces, '%' and control characters as %XX, so every field is one word.
std::string escape(std::string_view s) {
    std::string out;
    for (const char c : s) {
        // A plain char may be signed: the bytes of a non-ASCII UTF-8 letter would then be
        // negative, count as below ' ' and be escaped. As unsigned values they are copied
        // unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || c == '%' || u == 0x7f) {
            // Room for '%', two hex digits and the ending zero: "a b" becomes "a%20b" and "50%"
            // becomes "50%25".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- recording

Recorder::Recorder(const std::filesystem::path& file, uint64_t seed, const std::string& scene,
                   const engine::Input& input, const engine::Store& store)
    : path_(file) {
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) throw std::runtime_error("cannot write the recording " + file.string() + ": " + std::strerror(errno));
    std::fprintf(out_, "%s %d\nseed %" PRIu64 "\nscene %s\n", kMagic, kVersion, seed, escape(scene).c_str());
    // Frame -1 leaves the frame number off, which makes this the starting screen line. The call
    // also fills width_, height_ and dpi_, so the first capture() writes a screen line only if
    // something changed in between.
    write_screen(-1, input);
    for (const engine::Store::Entry& e : store.entries()) {
        if (e.is_int)
            std::fprintf(out_, "store int %s %d\n", escape(e.key).c_str(), e.int_value);
        else
            std::fprintf(out_, "store text %s %s\n", escape(e.key).c_str(), escape(e.text).c_str());
    }
    // Flushed before the first frame, so a crash while the scene loads still leaves a start that
    // can be parsed.
    std::fflush(out_);
}

// Adds no end line: a recording dropped before finish() reads back as cut off, with complete()
// false.
Recorder::~Recorder() {
    if (out_) std::fclose(out_);
}

void Recorder::write_screen(long frame, const engine::Input& input) {
    width_ = input.screen_width();
    height_ = input.screen_height();
    dpi_ = input.dpi();
    if (frame >= 0) std::fprintf(out_, "%ld ", frame);
    // Nine significant digits bring any finite float back bit for bit; the six that %g gives by
    // default would not, and the replayed run could drift from the recorded one.
    std::fprintf(out_, "screen %d %d %.9g\n", width_, height_, dpi_);
}

// Call it once the frame's input is queued and before the frame runs. It reads the queue through a
// const reference and leaves the events for the frame itself.
void Recorder::capture(long frame, float dt, const engine::Input& input) {
    if (finished_) return;
    // dt_ starts at -1, so the first frame's time is written. At a steady rate that one line
    // serves the whole run, as the reader keeps a frame time until the next dt line.
    if (dt != dt_) {
        std::fprintf(out_, "%ld dt %.9g\n", frame, dt);
        dt_ = dt;
    }
    // Comes ahead of the events, just as feed() sets the screen before it injects the frame's
    // input.
    if (input.screen_width() != width_ || input.screen_height() != height_ || input.dpi() != dpi_)
        write_screen(frame, input);
    for (const engine::Input::Pending& p : input.queued()) {
        std::fprintf(out_, "%ld %s", frame, kKindWords[static_cast<size_t>(p.kind)]);
        switch (p.kind) {
            case Kind::KeyDown:
            // Keys and controller buttons go out by name instead of by id; feed() looks the id up
            // again.
            case Kind::KeyUp: std::fprintf(out_, " %s", escape(input.key_name(p.id)).c_str()); break;
            case Kind::ControllerDown:
            case Kind::ControllerUp:
                std::fprintf(out_, " %s", escape(input.controller_button_name(p.id)).c_str());
                break;
            case Kind::MouseMove:
                std::fprintf(out_, " %.9g %.9g", p.position.x, p.position.y);
                // The optional pair stands last on its line, so the reader can tell from leftover
                // words whether it was there. The mouse button's position below works the same
                // way.
                if (p.has_delta) std::fprintf(out_, " %.9g %.9g", p.delta.x, p.delta.y);
                break;
            case Kind::MouseDown:
            case Kind::MouseUp:
                std::fprintf(out_, " %d", p.id);
                if (p.has_position) std::fprintf(out_, " %.9g %.9g", p.position.x, p.position.y);
                break;
            case Kind::Wheel: std::fprintf(out_, " %.9g %.9g", p.delta.x, p.delta.y); break;
            case Kind::TouchDown:
            case Kind::TouchMove:
            case Kind::TouchUp:
            case Kind::TouchCancel: std::fprintf(out_, " %d %.9g %.9g", p.id, p.position.x, p.position.y); break;
            case Kind::ControllerAxis: std::fprintf(out_, " %d %.9g", p.id, p.value); break;
            case Kind::ControllerGone:
            case Kind::FocusLost: break;
        }
        std::fputc('\n', out_);
    }
    std::fflush(out_);  // a crash keeps every frame before it
}

void Recorder::finish(long frames) {
    if (finished_) return;
    // Set before writing, so a second call does nothing and a later capture() cannot add lines
    // after the end line, which the reader would refuse.
    finished_ = true;
    std::fprintf(out_, "end %ld\n", frames);
    // The stream's error flag stays set once raised, so this also finds a write that failed in an
    // earlier frame, where capture() does not look.
    if (std::fflush(out_) != 0 || std::ferror(out_))
        throw std::runtime_error("could not write the recording " + path_.string());
}

// ---------------------------------------------------------------- reading

namespace {

// One line's words, read strictly: every word must be what the line's kind expects.
class LineReader {
public:
    LineReader(const std::filesystem::path& file, int number, const std::string& line)
        : file_(file), number_(number), in_(line) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw ReplayError("replay " + file_.string() + " line " + std::to_string(number_) + ": " + what);
    }
    // Skipping the blanks first makes the end visible: std::ws sets eof when it runs out of
    // characters, so trailing spaces do not count as another word.
    bool more() {
        in_ >> std::ws;
        return !in_.eof();
    }
    std::string word(const char* what) {
        std::string w;
        if (!(in_ >> w)) fail(std::string("expected ") + what);
        return w;
    }
    // Reverses escape(): the word "a%20b" gives "a b".
    std::string text(const char* what) {
        const std::string w = word(what);
        std::string out;
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] != '%') {
                out += w[i];
                continue;
            }
            unsigned v = 0;
            // The length test comes first and keeps w[i + 2] inside the word. Both digits are
            // checked by hand because sscanf is too lenient: it would take "%2g" as 2 and "%+5" as
            // 5.
            if (i + 2 >= w.size() || std::sscanf(w.c_str() + i + 1, "%2x", &v) != 1 || !std::isxdigit(w[i + 1]) ||
                !std::isxdigit(w[i + 2]))
                fail(std::string("bad escape in ") + what + " \"" + w + "\"");
            out += static_cast<char>(v);
            i += 2;
        }
        return out;
    }
    long long integer(const char* what, long long lo, long long hi) {
        const std::string w = word(what);
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(w.c_str(), &end, 10);
        // Refuses a value beyond long long (errno), a leftover character as in "12x", and anything
        // outside the caller's range. Callers rely on that range when they narrow the result to
        // int or long.
        if (errno || *end || end == w.c_str() || v < lo || v > hi)
            fail(std::string("expected ") + what + " (a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi) + "), got \"" + w + "\"");
        return v;
    }
    float number(const char* what) {
        const std::string w = word(what);
        char* end = nullptr;
        const float v = std::strtof(w.c_str(), &end);
        // A number too large for a float, such as 1e99, comes back as infinity and is refused here
        // along with "inf" and "nan".
        if (*end || end == w.c_str() || !std::isfinite(v)) fail(std::string("expected ") + what + ", got \"" + w + "\"");
        return v;
    }
    // Run at the end of a line, so that a surplus word is an error and not silently dropped.
    void done() {
        if (more()) fail("unexpected \"" + word("") + "\" at the end of the line");
    }

private:
    // A reference is enough: a reader lives for one line, and the path outlasts it in Replay's
    // constructor.
    const std::filesystem::path& file_;
    int number_;
    std::istringstream in_;
};

}  // namespace

Replay::Replay(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ReplayError("replay " + file.string() + ": cannot be opened");
    std::string line;
    int number = 0;
    bool has_seed = false, has_scene = false, has_screen = false;
    long last_frame = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        LineReader r(file, number, line);
        if (number == 1) {
            if (r.word("the file's kind") != kMagic) r.fail(std::string("not a recording: it must begin with \"") + kMagic + "\"");
            if (r.integer("the format version", 0, 1 << 30) != kVersion)
                r.fail("format version not " + std::to_string(kVersion));
            r.done();
            continue;
        }
        if (!r.more()) r.fail("empty line");
        if (ended) r.fail("nothing may follow the end line");
        const std::string head = r.word("a line kind");
        if (head == "seed" || head == "scene" || head == "screen" || head == "store") {
            if (!steps_.empty() || !events_.empty()) r.fail("\"" + head + "\" after the first frame");
        }
        if (head == "seed") {
            const std::string w = r.word("the seed");
            char* end = nullptr;
            errno = 0;
            seed_ = std::strtoull(w.c_str(), &end, 10);
            // strtoull accepts "-1" and wraps it to a huge value, so the minus sign has to be
            // refused separately.
            if (errno || *end || w.empty() || w[0] == '-') r.fail("expected the seed (a whole number), got \"" + w + "\"");
            has_seed = true;
        } else if (head == "scene") {
            scene_ = r.text("the scene's name");
            has_scene = true;
        } else if (head == "screen") {
            width_ = static_cast<int>(r.integer("the screen width", 16, 8192));
            height_ = static_cast<int>(r.integer("the screen height", 16, 8192));
            dpi_ = r.number("the screen's dots per inch");
            if (dpi_ <= 0) r.fail("the screen's dots per inch must be above 0");
            has_screen = true;
        } else if (head == "store") {
            engine::Store::Entry e;
            const std::string type = r.word("the value's type (int or text)");
            e.key = r.text("the key");
            if (type == "int") {
                e.is_int = true;
                e.int_value = static_cast<int>(r.integer("the value", INT32_MIN, INT32_MAX));
            } else if (type == "text") {
                // An empty text is recorded as no word at all after the key, so a missing word is
                // a valid value here.
                e.text = r.more() ? r.text("the value") : std::string();
            } else {
                r.fail("a stored value is \"int\" or \"text\", not \"" + type + "\"");
            }
            store_.push_back(std::move(e));
        } else if (head == "end") {
            frames_ = static_cast<long>(r.integer("the number of frames", 0, 1L << 40));
            // Frames count from 0, so the end must be above the last one: after frame 1799 it is
            // at least 1800. Without frame times and events there is nothing to compare, and "end
            // 0" is accepted for a run that stopped before its first frame.
            if (frames_ <= last_frame && (!steps_.empty() || !events_.empty()))
                r.fail("the end comes before the last recorded frame " + std::to_string(last_frame));
            ended = true;
        } else {
            // "<frame> <what> ...": frames never go back.
            errno = 0;
            char* end = nullptr;
            const long frame = std::strtol(head.c_str(), &end, 10);
            if (errno || *end || frame < 0)
                r.fail("unknown line kind \"" + head + "\" (expected seed, scene, screen, store, end or a frame number)");
            if (!has_seed || !has_scene || !has_screen) r.fail("a frame before the seed, scene and screen lines");
            // Several lines may share a frame, but none may go back: feed() stops at the first
            // entry beyond its frame, so an earlier one behind it would be delivered late.
            if (frame < last_frame) r.fail("frame " + std::to_string(frame) + " after frame " + std::to_string(last_frame));
            last_frame = frame;
            const std::string what = r.word("a frame time, screen or input event");
            if (what == "dt") {
                const float dt = r.number("the frame time");
                if (dt < 0 || dt > 1) r.fail("the frame time must be from 0 to 1 s");
                steps_.push_back({frame, dt});
            } else if (what == "screen") {
                Screen s{frame, 0, 0, 0};
                s.width = static_cast<int>(r.integer("the screen width", 16, 8192));
                s.height = static_cast<int>(r.integer("the screen height", 16, 8192));
                s.dpi = r.number("the screen's dots per inch");
                if (s.dpi <= 0) r.fail("the screen's dots per inch must be above 0");
                screens_.push_back(s);
            } else {
                // The index of the matching word is the Kind's value, hence the cast below.
                size_t k = 0;
                while (k < std::size(kKindWords) && what != kKindWords[k]) ++k;
                if (k == std::size(kKindWords)) r.fail("unknown input event \"" + what + "\"");
                // Starts with just the frame and the kind; the switch adds what that kind carries.
                // A key or button keeps its name here and gets its id in feed().
                Event e{frame, {static_cast<Kind>(k)}, {}};
                engine::Input::Pending& p = e.event;
                auto point = [&](engine::Vec2& v) {
                    v.x = r.number("an x position");
                    v.y = r.number("a y position");
                };
                switch (p.kind) {
                    case Kind::KeyDown:
                    case Kind::KeyUp:
                    case Kind::ControllerDown:
                    case Kind::ControllerUp: e.name = r.text("a key or button name"); break;
                    case Kind::MouseMove:
                        point(p.position);
                        p.has_delta = r.more();
                        if (p.has_delta) {
                            p.delta.x = r.number("the x movement");
                            p.delta.y = r.number("the y movement");
                        }
                        break;
                    case Kind::MouseDown:
                    case Kind::MouseUp:
                        p.id = static_cast<int>(r.integer("the mouse button", 0, 4));
                        p.has_position = r.more();
                        if (p.has_position) point(p.position);
                        break;
                    case Kind::Wheel:
                        p.delta.x = r.number("the x steps");
                        p.delta.y = r.number("the y steps");
                        break;
                    case Kind::TouchDown:
                    case Kind::TouchMove:
                    case Kind::TouchUp:
                    case Kind::TouchCancel:
                        p.id = static_cast<int>(r.integer("the finger", 0, 63));
                        point(p.position);
                        break;
                    case Kind::ControllerAxis:
                        p.id = static_cast<int>(r.integer("the controller axis", 0, 5));
                        p.value = r.number("the axis value");
                        break;
                    case Kind::ControllerGone:
                    case Kind::FocusLost: break;
                }
                events_.push_back(std::move(e));
            }
        }
        r.done();
    }
    if (number == 0) throw ReplayError("replay " + file.string() + ": the file is empty");
    if (!has_seed || !has_scene || !has_screen)
        throw ReplayError("replay " + file.string() + ": it lacks its " +
                          (!has_seed ? "seed" : !has_scene ? "scene" : "screen") + " line");
    complete_ = ended;
    // With a last line at frame 41 this gives 42 frames. Later frames in which nothing changed or
    // was queued left no line, so they are not counted.
    if (!ended) frames_ = last_frame + 1;  // cut off: everything it holds
}

// The store is emptied first, so that a key the recording lacks does not linger and steer the run
// differently.
void Replay::restore(engine::Store& store) const {
    store.delete_all();
    for (const engine::Store::Entry& e : store_) {
        if (e.is_int)
            store.set_int(e.key, e.int_value);
        else
            store.set_string(e.key, e.text);
    }
}

// Call it with rising frame numbers: the cursors never go back, so feeding a frame twice injects
// its events once. Entries of a frame that was passed over are delivered with the next call, since
// the tests take everything up to the given frame.
float Replay::feed(long frame, engine::Input& input) {
    while (next_step_ < steps_.size() && steps_[next_step_].frame <= frame) dt_ = steps_[next_step_++].dt;
    while (next_screen_ < screens_.size() && screens_[next_screen_].frame <= frame) {
        const Screen& s = screens_[next_screen_++];
        input.set_screen_size(s.width, s.height);
        input.set_dpi(s.dpi);
    }
    for (; next_event_ < events_.size() && events_[next_event_].frame <= frame; ++next_event_) {
        engine::Input::Pending p = events_[next_event_].event;
        const std::string& name = events_[next_event_].name;
        // The id goes into the copy p, found in the very input that receives the event; the parsed
        // list stays as it was read.
        if (p.kind == Kind::KeyDown || p.kind == Kind::KeyUp) p.id = input.key_id(name);
        if (p.kind == Kind::ControllerDown || p.kind == Kind::ControllerUp) p.id = input.controller_button_id(name);
        input.inject(p);
    }
    // The value carries over: with dt lines at frames 0 and 50, frames 1 to 49 return the first
    // one. Before any dt line it is 1/60 s.
    return dt_;
}

}  // namespace app
