/*
 * Picks the autoplay for the loaded stage: the scene's name leads to a JSON description, and the
 * player kind read there selects which StagePlayer to build.
 */
#include "app/stage_player.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/autoplay_foot.h"
#include "app/autoplay_fly.h"
#include "engine/world.h"

namespace app {

std::string player_kind_of(const engine::World& world) {
    std::string name = world.scene_name();
    // Descriptions are looked up in lower case, so a scene "Stage1" reads stages/stage1.json.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ifstream in(world.assets() / "stages" / (name + ".json"));
    if (!in) return {};
    // Parsed without exceptions: malformed text comes back discarded and gives the empty kind, as
    // a missing file does.
    const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    if (d.is_discarded() || !d.contains("player") || !d["player"].is_object()) return {};
    // A missing "kind" becomes null, which is not a string and so ends as empty too.
    const nlohmann::json& kind = d["player"].value("kind", nlohmann::json());
    return kind.is_string() ? kind.get<std::string>() : std::string();
}

// One line a mode: the kind as the descriptions spell it, and how to make its player.
std::unique_ptr<StagePlayer> make_stage_player(engine::World& world, PlayInput how, const std::string& kind) {
    if (kind.empty() || kind == "launcher position") return std::make_unique<Autoplay>(world, how);
    if (kind == "on foot") return std::make_unique<AutoplayFoot>(world, how);
    if (kind == "aircraft") return std::make_unique<FlyAutoplay>(world, how);
    return nullptr;
}

}  // namespace app
