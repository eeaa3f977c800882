/*
 * Turns the command line into Options for the run, or into an exit code when the program should
 * stop at once. CLI11 first applies the declared options with their checks, needs and exclusions,
 * writing simple values straight into the result. Numbers, the window size and the safe area are
 * kept as text and converted afterwards, so that a refusal can name the accepted range. Library
 * errors and refusals made here leave through the same catch blocks, and size must be settled
 * before the safe area is measured against it.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/json_reader.h"
#include "engine/log.h"
#include "state/keys.h"

namespace app {
namespace {

std::string in_quotes(const std::string& s) { return "\"" + engine::escape_text(s) + "\""; }

// Throws a kind of CLI::ParseError, so a call inside the try block of parse_options ends as a
// usage error with exit code 2.
[[noreturn]] void refuse(const CLI::Option* o, const std::string& expected, const std::string& got) {
    throw CLI::ValidationError(o->get_name(), "expected " + expected + ", got " + in_quotes(got));
}

// A whole number from lo to hi, written in plain digits.
long long whole_number(const CLI::Option* o, long long lo, unsigned long long hi) {
    const std::string text = o->as<std::string>();
    const std::string expected = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so the end check refuses "12x"; a
    // number too large for long long sets ec. The lower bound is tested before the cast, since
    // with lo at 0 or more a negative v would otherwise turn into a huge unsigned value.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo ||
        static_cast<unsigned long long>(v) > hi)
        refuse(o, expected, text);
    return v;
}

// A value that is another option ("--scene --headless") or empty is a usage error.
CLI::Validator plain_value() {
    return CLI::Validator(
        [](std::string& v) -> std::string {
            if (v.empty()) return "expected a value, got an empty one";
            // A minus sign followed by a digit or a point passes here, so "-5" reaches the number
            // check and gets the message with the range. A lone "-" passes too.
            if (v.size() > 1 && v[0] == '-' && !std::isdigit(static_cast<unsigned char>(v[1])) && v[1] != '.')
                return "expected a value, got the option " + in_quotes(v) + " (write ./" + engine::escape_text(v) +
                       " for a file so named)";
            return {};
        },
        "");
}

}  // namespace

ParseResult parse_options(int argc, const char* const* argv) {
    ParseResult r;
    // A reference into the result, so what CLI11 stores through these bindings needs no copying at
    // the end.
    Options& o = r.options;
    CLI::App cli{"separ: a military action game with Persian texts"};
    const CLI::Validator value = plain_value();
    cli.add_flag("--headless", o.headless, "Run without a window");
    auto* scene = cli.add_option("--scene", o.scene, "Scene of the build list to start in (letter case ignored)")
                      ->check(value);
    cli.add_option("--scene-file", o.scene_file, "Start in the scene stored in this file")
        ->check(value)
        ->check(CLI::ExistingFile)
        ->excludes(scene);
    // No variable is bound: the text stays in the option until whole_number reads it after the
    // parse.
    auto* frames = cli.add_option("--frames")->description("Number of frames to run, then stop (1 to " +
                                                  std::to_string(kMaxFrames) + ", a day)")
                       ->check(value);
    auto* seconds = cli.add_option("--seconds")->description("Seconds of game time to run, then stop (up to " +
                                                    engine::format_number(kMaxSeconds) + ", a day)")
                        ->check(value);
    frames->excludes(seconds);
    cli.add_option("--data-dir", o.data_dir, "Folder of the stored settings")->check(value);
    auto* seed = cli.add_option("--seed")->description("Seed of the random numbers, for repeatable runs (0 to " +
                                              std::to_string(kMaxSeed) + ")")
                     ->check(value);
    cli.add_flag("--dev-keys", o.dev_keys, "Enable the developers' test keys");
    // Bound by reference, like size and safe_area below, so it has to live until the parse is
    // over.
    std::string play_input;
    // Zero or one value is accepted; a bare --autoplay takes the default string, "mouse".
    auto* autoplay = cli.add_option("--autoplay", play_input,
                                    "Play the scene through the on-screen controls, then print the outcome: with "
                                    "the mouse (the default) or with touches (--autoplay=touch)")
                         ->expected(0, 1)
                         ->default_str("mouse")
                         ->check(CLI::IsMember({"mouse", "touch"}));
    cli.add_option("--assets", o.assets, "Folder of the game's scenes and templates")
        ->check(value)
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", o.screenshot, "Render offscreen and write the last frame to this PNG")
        ->check(value);
    auto* campaign = cli.add_flag("--campaign", o.campaign,
                                  "With --autoplay: play the campaign from the start-up scene through the menus, "
                                  "stage after stage, printing each stage's results; it stops at the first stage it "
                                  "cannot win")
                         ->needs(autoplay);
    // The needs form a chain: --from-stage requires --campaign, which in turn requires --autoplay.
    auto* from_stage =
        cli.add_option("--from-stage")
            ->description("With --campaign: begin as a player who has won stages 1 to N-1 (the first-run stock and "
                          "each of those wins' unlock stored as the results screen stores it), so the campaign "
                          "plays on from stage N (1 to " + std::to_string(state::keys::StageCount) + ")")
            ->check(value)
            ->needs(campaign);
    auto* record = cli.add_option("--record", o.record, "Write the run's seed, scene, screen and input to this file")
                       ->check(value);
    auto* replay = cli.add_option("--replay", o.replay, "Play back a file written by --record (headless or in a window)")
                       ->check(value)
                       ->check(CLI::ExistingFile);
    auto* fps = cli.add_option("--fps")->description("Frames a second the window holds to when the display does not "
                                                      "pace it (0, no cap, to 1000; default 60)")
                    ->check(value);
    std::string size;
    auto* size_opt =
        cli.add_option("--size", size, "Window or screenshot size, WxH (default 1280x720)")->check(value);
    auto* max_file = cli.add_option("--max-file-mb")->description("Largest scene or template file read, in MB (1 to " +
                                                         std::to_string(kMaxFileMb) + ", default 16)")
                         ->check(value);
    std::string safe_area;
    auto* safe_opt = cli.add_option("--safe-area", safe_area,
                                    "The screen's safe area, X,Y,W,H in pixels from the top left (a notch or "
                                    "rounded corners outside it); the whole screen by default")
                         ->check(value);
    // get_option throws for a name not yet added, so these exclusions come after the declarations.
    // CLI11 makes an exclusion mutual, so stating it on one side is enough.
    campaign->excludes(cli.get_option("--scene"))->excludes(cli.get_option("--scene-file"));
    record->excludes(cli.get_option("--screenshot"))->excludes(cli.get_option("--scene-file"));
    // A recording holds its own seed, scene, screen and input, so options that would set those
    // again cannot go with it.
    replay->excludes(record)->excludes(autoplay)->excludes(cli.get_option("--scene"))->excludes(seed)
        ->excludes(size_opt)->excludes(safe_opt)->excludes(frames)->excludes(seconds)->excludes(cli.get_option("--screenshot"))
        ->excludes(cli.get_option("--scene-file"));
    try {
        cli.parse(argc, argv);
        // count() is zero for an option not given, and the field then keeps its default from
        // Options. The same holds for the blocks below.
        if (frames->count()) o.frames = static_cast<long>(whole_number(frames, 1, kMaxFrames));
        if (seconds->count()) {
            const std::string text = seconds->as<std::string>();
            double s = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
            // from_chars also reads "inf" and "nan". A NaN would slip through both comparisons, as
            // each is false for it, so isfinite has to refuse it.
            if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(s) || s <= 0 ||
                s > kMaxSeconds)
                refuse(seconds, "a number of seconds above 0 up to " + engine::format_number(kMaxSeconds), text);
            o.seconds = s;
        }
        if (seed->count()) o.seed = static_cast<unsigned long long>(whole_number(seed, 0, kMaxSeed));
        if (from_stage->count()) o.from_stage = static_cast<int>(whole_number(from_stage, 1, state::keys::StageCount));
        if (fps->count()) o.fps = static_cast<int>(whole_number(fps, 0, 1000));
        if (max_file->count()) o.max_file_mb = static_cast<int>(whole_number(max_file, 1, kMaxFileMb));
        if (autoplay->count()) o.autoplay = play_input == "touch" ? PlayInput::Touch : PlayInput::Mouse;
        if (size_opt->count()) {
            const size_t x = size.find_first_of("xX");
            // Gives 0 for a side that is malformed or out of range, which no valid side can be, as
            // the smallest is 16.
            const auto side = [&](std::string_view t) {
                int v = 0;
                const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
                return ec == std::errc() && end == t.data() + t.size() && v >= 16 && v <= 8192 ? v : 0;
            };
            const std::string_view text(size);
            // "1280x720" splits at index 4 into "1280" and "720". With a second x, as in
            // "1280x720x2", the height text is "720x2" and fails the end check.
            o.width = x == std::string::npos ? 0 : side(text.substr(0, x));
            o.height = x == std::string::npos ? 0 : side(text.substr(x + 1));
            if (!o.width || !o.height) refuse(size_opt, "a width and height from 16 to 8192 each, written WxH", size);
        }
        // Runs after the size block because the area is measured against the final o.width and
        // o.height.
        if (safe_opt->count()) {
            // Four whole numbers; the area lies inside the screen and is not empty.
            std::array<int, 4> a{};
            const char* at = safe_area.data();
            const char* const end = at + safe_area.size();
            bool ok = true;
            for (size_t i = 0; i < a.size() && ok; ++i) {
                const auto [next, ec] = std::from_chars(at, end, a[i]);
                const bool last = i + 1 == a.size();
                // The first three numbers must be followed by a comma and the fourth by the end of
                // the text, so "0,0,1280" fails at its third number. Testing next against end
                // first keeps the comma check inside the text.
                ok = ec == std::errc() && (last ? next == end : next != end && *next == ',');
                if (ok && !last) at = next + 1;
            }
            // Subtracting the offset avoids the int overflow that adding two large numbers could
            // cause. On a 1280 wide screen, X 40 leaves 1240, so a width of 1200 fits and 1280 is
            // refused.
            if (!ok || a[0] < 0 || a[1] < 0 || a[2] <= 0 || a[3] <= 0 || a[2] > o.width - a[0] || a[3] > o.height - a[1])
                refuse(safe_opt, "X,Y,W,H inside the " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                                     " screen",
                       safe_area);
            o.safe_area = a;
        }
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it has to be caught first; otherwise asking for
        // help would end as a usage error.
        r.exit_code = cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "separ: " << engine::escape_text(e.what()) << "\n\n" << cli.help();
        // Options may be half filled at this point, but main returns on a code of 0 or more
        // without using them.
        r.exit_code = 2;
    }
    return r;
}

}  // namespace app
