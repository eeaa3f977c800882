// The air base at dusk as a player meets it, nobody firing back: fighters keep to their zone,
// jets roar past, missile jets fire homing missiles that raise the warning, bombers drop
// bombs on the ground and attack jets fire at it.
#include <cmath>
#include <string>
#include <vector>

#include "aircraft/FighterAI.h"
#include "engine/audio/recording_audio_output.h"
#include "jets_fixture.h"
#include "missiles/warning_display.h"
#include "shared/counter_text.h"

namespace aircraft::test {
namespace {

TEST_F(JetsTest, AirBaseAttackersFlyFireAndBomb) {
    world.load_scene_now("stage4");
    std::vector<FighterAI*> fighters;
    world.find_components(fighters);
    ASSERT_EQ(fighters.size(), 4u);
    bool bombed = false, rocketed = false, warned = false, roared = false;
    // Each fighter strays past 0.7 of its radius now and then; it must come back inside.
    std::vector<int> strayed(fighters.size(), 0), returned(fighters.size(), 0);
    for (int second = 0; second < 60; ++second) {
        world.step_seconds(1);
        auto& heard = world.recorded_audio();
        roared |= !heard.events(engine::AudioEventKind::PlayAtPoint, "jet_flyby").empty();
        heard.clear_events();  // only the newest are kept
        for (engine::SceneObject* r : world.roots()) {
            bombed |= r->name() == "Bomb(Clone)";
            rocketed |= r->name() == "JetRocket(Clone)";
        }
        if (engine::SceneObject* h = missiles::hoshdar(world)) warned |= !shared::text_of(h).empty();
        for (size_t i = 0; i < fighters.size(); ++i) {
            const FighterAI& f = *fighters[i];
            const engine::Vec3 p = f.transform().position() - f.centerPoint;
            const bool out = std::hypot(p.x, p.z) > FighterAI::kReturnShare * f.maxRadius;
            strayed[i] |= out;
            returned[i] |= strayed[i] && !out;
            ASSERT_GE(f.transform().position().y, f.minAltitude);
        }
    }
    EXPECT_TRUE(bombed);
    EXPECT_TRUE(rocketed);
    EXPECT_TRUE(warned);
    for (size_t i = 0; i < fighters.size(); ++i) EXPECT_TRUE(!strayed[i] || returned[i]) << fighters[i]->name();
    EXPECT_TRUE(roared);

}

}  // namespace
}  // namespace aircraft::test
