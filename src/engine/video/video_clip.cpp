/*
 * Loads a clip from JSON and works out how a still shows at a given time. Parsing checks each
 * still against the clip's duration, so frame() can do plain arithmetic on the times. A clip is
 * only returned once all its stills have passed.
 */
#include "engine/video/video_clip.h"

#include <algorithm>

#include "engine/json_reader.h"

namespace engine {

StillFrame VideoClip::frame(const VideoStill& s, double time) const {
    const auto t = static_cast<float>(time);
    // The end is exclusive: of two stills that meet at 2 seconds, only the later one shows at 2.
    // Passing this test also means to is above from, so the division for the zoom is never by
    // zero.
    if (t < s.from || t >= s.to) return {};
    float alpha = 1;
    if (s.fade_in > 0) alpha = std::min(alpha, (t - s.from) / s.fade_in);
    // The smaller fade wins where the two overlap. For a still from 0 to 3 with fades of 0.6,
    // alpha is 0.5 at 0.3 and again at 2.7.
    if (s.fade_out > 0) alpha = std::min(alpha, (s.to - t) / s.fade_out);
    // Zoom runs linearly over the whole still: from scale 1 to 1.1, the halfway point gives 1.05.
    const float along = (t - s.from) / (s.to - s.from);
    return {std::clamp(alpha, 0.0f, 1.0f), s.scale_from + (s.scale_to - s.scale_from) * along};
}

namespace {

VideoStill read_still(const nlohmann::json& j, const JsonWhere& where, float duration) {
    const JsonObject r(j, where, {"texture", "from", "to", "fade_in", "fade_out", "scale_from", "scale_to"});
    VideoStill s;
    s.texture = r.string("texture");
    if (s.texture.empty()) r.at("texture").fail("a texture recipe's name");
    // Both read as floats first: the file's 1.8 and the duration's 1.8 are then the same number.
    const NumberRange seconds{0, NumberRange::kMax, false, "seconds, 0 or more"};
    s.from = r.number("from", seconds);
    s.to = r.number("to", seconds);
    if (s.from >= duration) r.at("from").fail("a time before the clip's end");
    if (s.to > duration) r.at("to").fail("a time within the clip's duration");
    if (!(s.to > s.from)) r.at("to").fail("a time after \"from\"");
    // Each fade is checked alone, so together they may outlast the still.
    const NumberRange fade{0, s.to - s.from, false, "a fade no longer than the still is shown"};
    s.fade_in = r.number("fade_in", 0, fade);
    s.fade_out = r.number("fade_out", 0, fade);
    const NumberRange scale{0, 16, true, "a scale above 0, up to 16"};
    s.scale_from = r.number("scale_from", 1, scale);
    s.scale_to = r.number("scale_to", 1, scale);
    return s;
}

}  // namespace

VideoClip parse_video_clip(const nlohmann::json& j, std::string name, const std::string& source) {
    const JsonObject r(j, JsonWhere::root(source), {"duration", "background", "stills"});
    VideoClip clip;
    clip.name = std::move(name);
    // Read before the stills, which are checked against it.
    clip.duration = r.number("duration", {0, 3600, true, "seconds above 0, up to an hour"});
    if (r.has("background")) {
        const std::vector<float> c = r.numbers("background", 4, {0, 1, false, "a colour channel from 0 to 1"});
        clip.background = {c[0], c[1], c[2], c[3]};
    }
    const nlohmann::json& stills = r.array_or_empty("stills");
    for (size_t i = 0; i < stills.size(); ++i) clip.stills.push_back(read_still(stills[i], r.at("stills") / i, clip.duration));
    return clip;
}

VideoClip load_video_clip(const std::string& file, std::string name) {
    return parse_video_clip(read_json_file(file), std::move(name), file);
}

}  // namespace engine
