#pragma once
// Links to the game's pages in the phone markets. On the desktop each opens the page's
// https web address through the device service.
#include <string>
#include <string_view>

#include "engine/describe.h"

namespace state {

namespace market {
inline constexpr std::string_view AppPage = "https://market.separ.example/app/";
inline constexpr std::string_view DeveloperPage = "https://market.separ.example/developer/";
inline constexpr std::string_view SecondMarketApp = "secondmarket://comment?id=";  // the market's own app
inline constexpr std::string_view SecondMarketWeb = "https://second-market.separ.example/app/";
inline constexpr std::string_view OtherGame = "ir.separ.otherGame";  // the maker's other game

// Store identifiers and developer names are letters, digits, '.', '_' and '-' only, so
// nothing else can reach an address.
bool is_plain_name(std::string_view name);
// Opens base + name; logs and refuses an unsafe name. False when nothing opened.
bool open(engine::World& world, std::string_view base, std::string_view name);
}  // namespace market

class CafeIntent : public engine::Component {
public:
    void OpenAPP(std::string PackageName);
    void Like(std::string PackageName);  // the rating page
    void OpenDeveloperWeb(std::string DeveloperName);
    static void describe(engine::Describe<CafeIntent>& d);
};

class MyketRate : public engine::Component {
public:
    std::string packageName = "ir.separ.game";
    void OpenMyketForRating();
    static void describe(engine::Describe<MyketRate>& d);
};

class openWeb : public engine::Component {
public:
    void Open();
    static void describe(engine::Describe<openWeb>& d) { d.op("Open", &openWeb::Open); }
};

}  // namespace state
