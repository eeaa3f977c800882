/*
 * Takes the text of the label on the same object through UTF-32 and back and overwrites it, so a
 * second run would convert text that is already converted.
 */
#include "hud/FarsiWriter.h"

#include "engine/log.h"
#include "platform/RtlText.h"
#include "platform/text/persian_converter.h"
#include "platform/text/utf8.h"

namespace hud {

void FarsiWriter::on_start() {
    auto* label = get_component<engine::Text>();
    if (!label) return;
    if (dynamic_cast<platform::RtlText*>(label)) {
        // Converting it too would shape the joined forms a second time.
        engine::log_once("FarsiWriter on RtlText", engine::LogLevel::Warning,
                         "FarsiWriter on \"" + name() + "\": its right-to-left text shapes itself; left as it is");
        return;
    }
    str = label->text;
    charArray = platform::text::utf8_to_utf32(str);
    // Joining comes before reversing, because a letter's joined form depends on its neighbours in
    // reading order.
    result = platform::text::utf32_to_utf8(
        platform::text::reverse_for_ltr(platform::text::to_presentation_forms(charArray)));
    label->text = result;
}

}  // namespace hud
