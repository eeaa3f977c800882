// Every link to a piece not built yet, held against the registry: once the folder it is due
// with exists, its type must be registered with the field or operation the link asks for, so
// a misspelt name or a piece built under another name shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/registry.h"
#include "shared/pending_links.h"

namespace game {
void register_all();
}

namespace shared::test {
namespace {

// A folder of the game, or a header when the link names one.
bool exists_in_src(std::string_view due_with) {
    const std::filesystem::path p = std::filesystem::path(SEPAR_ASSET_DIR).parent_path() / "src" / due_with;
    return std::filesystem::is_directory(p) || std::filesystem::exists(p.string() + ".h");
}

TEST(PendingLinks, EveryNameIsRegisteredOnceWhatItIsDueWithExists) {
    game::register_all();
    for (const engine::PendingLink* link : pending::all) {
        SCOPED_TRACE(std::string(link->type) + "." + std::string(link->member));
        if (!exists_in_src(link->due_with)) continue;
        const engine::TypeInfo* t = engine::registry().find(link->type);
        ASSERT_NE(t, nullptr) << "src/" << link->due_with << " exists but registers no " << link->type;
        if (link->kind == engine::PendingLink::Kind::Field) {
            EXPECT_NE(t->field(link->member), nullptr);
        }
        if (link->kind == engine::PendingLink::Kind::Operation) {
            EXPECT_NE(t->op(link->member), nullptr);
        }
    }
}

TEST(PendingLinks, TheTableNamesEachLinkOnceAndEachIsDueWithAFolderOfTheGame) {
    const std::set<std::string> folders{"state",    "mission",  "damage",  "infantry", "armour",      "missiles",
                                        "vehicles", "controls", "hud",     "terrain",  "environment", "minigame", "platform"};
    std::set<std::string> seen;
    for (const engine::PendingLink* link : pending::all) {
        const std::string name = std::string(link->type) + "." + std::string(link->member);
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        const std::string_view due = link->due_with;
        EXPECT_TRUE(folders.contains(std::string(due.substr(0, due.find('/'))))) << name << ": " << due;
        EXPECT_FALSE(link->member.empty()) << name;
    }
}

}  // namespace
}  // namespace shared::test
