#include "hud/typewriter.h"

#include "engine/world.h"
#include "platform/text/utf8.h"

namespace hud {

namespace {
// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte, which then
// goes out on its own and the text component shows it as a replacement).
size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

std::string unify_line_ends(std::string s) {
    size_t out = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r') {
            s[out++] = s[i];
            continue;
        }
        s[out++] = '\n';
        if (i + 1 < s.size() && s[i + 1] == '\n') ++i;  // "\r\n" is one line end
    }
    s.resize(out);
    return s;
}

void Typewriter::on_create() {
    if (!displayText) displayText = engine::Ref<platform::RtlText>(get_component<platform::RtlText>());
}

void Typewriter::prepare_source() {
    if (!audioSource) audioSource = engine::Ref<engine::AudioSource>(get_component<engine::AudioSource>());
    if (!audioSource) audioSource = engine::Ref<engine::AudioSource>(&world().add<engine::AudioSource>(object()));
    audioSource->play_on_awake = false;
    audioSource->ignore_listener_pause = true;
}

double Typewriter::clock(bool realtime) const {
    return realtime ? world().time().real_time() : world().time().time();
}

engine::Routine Typewriter::type(std::string text, Run how) {
    platform::RtlText* shown = displayText.get();
    if (!shown) co_return;
    shown->set_enabled(true);
    shown->set_text("");
    const double begin = world().time().real_time() + waitTime;
    co_await engine::until([this, begin] { return world().time().real_time() >= begin; });
    if (how.sound && !typeSound.empty())
        if (engine::AudioSource* source = audioSource.get()) source->play_one_shot(typeSound, volume);

    std::string typed;
    typed.reserve(text.size());
    // When the next character goes on: in real time from the end of the wait, however late
    // the frame came that ended it.
    double due = how.realtime ? begin : clock(false);
    for (size_t at = 0; at < text.size();) {
        // Two small captures, so that a wait allocates nothing.
        if (clock(how.realtime) < due) {
            if (how.realtime)
                co_await engine::until([this, due] { return world().time().real_time() >= due; });
            else
                co_await engine::until([this, due] { return world().time().time() >= due; });
        }
        const size_t n = std::min(sequence_length(static_cast<unsigned char>(text[at])), text.size() - at);
        typed.append(text, at, n);
        if (!(shown = displayText.get())) co_return;
        shown->set_text(typed);
        due += typingSpeed + (text[at] == '\n' ? how.newLineExtraDelay : 0.0f);
        at += n;
    }
}

}  // namespace hud
