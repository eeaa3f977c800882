/*
 * Reshapes the built-in message so that sentences end their lines, then hands it to the typewriter
 * at start.
 */
#include "hud/farsiWriterWithSound3.h"

namespace hud {

namespace {
void replace_while(std::string& s, std::string_view from, std::string_view to) {
    // Searches from the beginning after each replacement, so a run such as three line breaks
    // shrinks to one. `to` must not contain `from`, or the loop would never end.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from)) s.replace(at, from.size(), to);
}
}  // namespace

const char* const farsiWriterWithSound3::kMessage =
    "بازیکن گرامی، از اینکه سپر را بازی می‌کنید سپاسگزاریم. "
    "این بازی با تلاش گروهی کوچک ساخته شده است و نظر شما برای ما ارزش فراوان دارد. "
    "چند خواهش از شما داریم:\r\n"
    "۱- اگر بازی را دوست داشتید، به آن امتیاز بدهید و دیدگاه خود را بنویسید. "
    "۲- اگر به ایرادی برخوردید، آن را از راه صفحه بازی با ما در میان بگذارید. "
    "۳- بازی را به دوستان خود معرفی کنید تا نسخه‌های بعدی بهتر ساخته شوند. "
    "با آرزوی پیروزی شما در همه مراحل.";

std::string farsiWriterWithSound3::AddSingleNewLineAfterDot(std::string text) {
    text = unify_line_ends(std::move(text));
    replace_while(text, ".\n\n", ".\n");
    replace_while(text, ".  \n", ".\n");
    replace_while(text, ". \n", ".\n");
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '.') continue;
        size_t next = i + 1;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
        // "A. B" becomes "A.", a break, then " B". A stop at the very end of the text gets a break
        // too.
        if (next >= text.size() || text[next] != '\n') out += '\n';
    }
    // Folds the empty lines that did not follow a full stop, which the passes above leave alone.
    replace_while(out, "\n\n", "\n");
    return out;
}

void farsiWriterWithSound3::on_start() {
    prepare_source();
    start_routine(type(AddSingleNewLineAfterDot(kMessage), {true, newLineExtraDelay, false}));
}

}  // namespace hud
