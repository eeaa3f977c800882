#include "state/market_links.h"

#include "engine/log.h"
#include "engine/world.h"
#include "platform/device.h"

namespace state {

bool market::is_plain_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool market::open(engine::World& world, std::string_view base, std::string_view name) {
    if (!is_plain_name(name)) {
        engine::log_error("market link refused: \"" + std::string(name) + "\" is not a store name");
        return false;
    }
    return platform::device(world).open_url(std::string(base) + std::string(name));
}

void CafeIntent::OpenAPP(std::string PackageName) { market::open(world(), market::AppPage, PackageName); }
// The market's rating page is the app page opened for editing; on the web it is the same page.
void CafeIntent::Like(std::string PackageName) { market::open(world(), market::AppPage, PackageName); }
void CafeIntent::OpenDeveloperWeb(std::string DeveloperName) {
    market::open(world(), market::DeveloperPage, DeveloperName);
}

void CafeIntent::describe(engine::Describe<CafeIntent>& d) {
    d.op("OpenAPP", &CafeIntent::OpenAPP).op("Like", &CafeIntent::Like).op("OpenDeveloperWeb", &CafeIntent::OpenDeveloperWeb);
}

void MyketRate::OpenMyketForRating() {
    if (!market::is_plain_name(packageName)) {
        engine::log_error("market link refused: \"" + packageName + "\" is not a store name");
        return;
    }
    // The market's own app is reached by its app address; where that cannot be started
    // (always on the desktop) the market's web page opens instead.
    if (platform::device(world()).open_url(std::string(market::SecondMarketApp) + packageName)) return;
    engine::log_error("Failed to open Myket: no application handles " + std::string(market::SecondMarketApp) +
                      packageName);
    market::open(world(), market::SecondMarketWeb, packageName);
}

void MyketRate::describe(engine::Describe<MyketRate>& d) {
    d.field("packageName", &MyketRate::packageName).op("OpenMyketForRating", &MyketRate::OpenMyketForRating);
}

void openWeb::Open() { market::open(world(), market::AppPage, market::OtherGame); }

}  // namespace state
