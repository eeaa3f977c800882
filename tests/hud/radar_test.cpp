// The head-up radar: its place on the screen, icons around the player, the sweep; and
// the world-space radar's layer switching.
#include <fstream>

#include <unistd.h>

#include "engine/input/input.h"
#include "engine/render/scene/render_assets.h"
#include "hud/OrvelDrawRadar.h"
#include "hud/Radar.h"
#include "hud_fixture.h"

namespace hud::test {
namespace {

using Loc = OrvelDrawRadar::RadarLocations;

// With a size of 100 the centre sits half of it, 50 pixels, in from each edge the location
// touches: BottomRight gives 1280 - 50 = 1230 and 720 - 50 = 670. An axis the location does not
// pin to an edge takes half the screen, 640 or 360.
TEST(RadarCentre, EachLocationOnA1280x720Screen) {
    struct Case {
        Loc loc;
        float x, y;
    };
    const Case cases[] = {{Loc::TopLeft, 50, 50},      {Loc::TopCenter, 640, 50},     {Loc::TopRight, 1230, 50},
                          {Loc::BottomLeft, 50, 670},  {Loc::BottomCenter, 640, 670}, {Loc::BottomRight, 1230, 670},
                          {Loc::Left, 50, 360},        {Loc::Center, 640, 360},       {Loc::Right, 1230, 360}};
    for (const Case& c : cases) {
        const engine::Vec2 p = OrvelDrawRadar::center_for(c.loc, 100, 1280, 720);
        EXPECT_EQ(p, engine::Vec2(c.x, c.y)) << static_cast<int>(c.loc);
    }
    // Halving is in whole pixels.
    EXPECT_EQ(OrvelDrawRadar::center_for(Loc::BottomRight, 101, 1281, 721), engine::Vec2(1231, 671));
    // 101 / 2 drops to 50, so BottomRight is 1281 - 50 = 1231 and 721 - 50 = 671. The middle of
    // the screen rounds down the same way: 1281 / 2 = 640 and 721 / 2 = 360.
    EXPECT_EQ(OrvelDrawRadar::center_for(Loc::Center, 101, 1281, 721), engine::Vec2(640, 360));
}

// A HUD world with a player and one configured OrvelDrawRadar. Tests add enemies or change the
// radar's fields, step the world, then read the recorded draw commands. Expected positions count
// from the radar centre (1230, 670), which is BottomRight on a 1280x720 screen with a 100-pixel
// radar.
class RadarGui : public HudTest {
protected:
    RadarGui() : player(world.create("ShooterTankPowerFire")) {
        engine::SceneObject& o = world.create("RadarShower");
        radar = &world.add<OrvelDrawRadar>(o);
        radar->center_of_radar_object = player.ref();
        radar->radarLocation = Loc::BottomRight;
        // Every texture field gets its own id, so a draw command can be traced back to the field
        // it came from. Sharing an id between two fields would make the counts from with()
        // ambiguous.
        radar->radarTexture.id = "radar_ring";
        radar->playertex.id = "radar_player";
        radar->abrams_texture.id = "radar_abrams";
        radar->jeep_texture.id = "radar_jeep";
        radar->Helicopter_texture.id = "radar_helicopter";
        radar->enemy_tank_texture.id = "radar_enemy_tank";
        radar->landrover_Orvel_texture.id = "radar_landrover";
        radar->Scud_texture_missile.id = "radar_scud";
        radar->scope.id = "radar_sweep";
    }
    // Ids are resolved through the world's render assets, so the result can be compared directly
    // with the texture held in a draw command.
    engine::render::TextureRef tex(const char* id) { return engine::render_assets(world).texture(id); }
    // Picks out the recorded commands that use one texture, as copies in draw order. An id that
    // was not drawn gives an empty list, so check the size before indexing.
    std::vector<engine::GuiDrawCommand> with(const char* id) {
        std::vector<engine::GuiDrawCommand> out;
        for (const auto& c : drawn())
            if (c.texture == tex(id)) out.push_back(c);
        return out;
    }
    engine::SceneObject& player;
    OrvelDrawRadar* radar = nullptr;
};

TEST_F(RadarGui, ScreenPlayerIconsThenSweepInThatOrder) {
    enemy("Abrams_1", {0, 0, 200});
    world.step();
    const auto& list = drawn();
    // The assert stops the test here on a wrong count, since the lines below index the list up to
    // 3.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(radar->_radarCenter, engine::Vec2(1230, 670));
    EXPECT_EQ(list[0].texture, tex("radar_ring"));
    // The corner is the centre less half the size: 1230 - 50 = 1180 and 670 - 50 = 620. The
    // 4-pixel player mark is centred likewise, at 1230 - 2 = 1228 and 670 - 2 = 668.
    EXPECT_EQ(list[0].rect, (engine::Rect{1180, 620, 100, 100}));
    EXPECT_EQ(list[1].texture, tex("radar_player"));
    EXPECT_EQ(list[1].rect, (engine::Rect{1228, 668, 4, 4}));
    EXPECT_EQ(list[2].texture, tex("radar_abrams"));
    EXPECT_EQ(list[3].texture, tex("radar_sweep"));
    EXPECT_EQ(list[3].rect, list[0].rect);
    EXPECT_TRUE(radar->available);
    ASSERT_EQ(radar->gos.size(), 1u);
}

// The radar keeps its corner when the screen is resized or goes full screen.
TEST_F(RadarGui, TheRadarKeepsItsCornerThroughAResize) {
    world.step();
    // The size changes after a frame has already been drawn, so a centre worked out once and kept
    // would fail. The new corner is 800 - 100 = 700 and 600 - 100 = 500.
    world.service<engine::Input>()->set_screen_size(800, 600);
    world.step();
    ASSERT_FALSE(drawn().empty());
    EXPECT_EQ(drawn()[0].rect, (engine::Rect{700, 500, 100, 100}));
}

// Heading-up: ahead is above the centre, the player's right is to the right.
TEST_F(RadarGui, IconsAroundThePlayerTurnWithItsHeading) {
    struct Case {
        float heading;
        engine::Vec3 player_at, enemy_at;
        float dx, dy;  // icon corner minus radar centre
    };
    // Here 200 world units come out as 10 pixels, and the 4-pixel icon's corner lies 2 up and left
    // of its middle. An enemy straight ahead is therefore at (0, -10) and its corner at (-2, -12);
    // one to the right is at (10, 0) with its corner at (8, -2).
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 200}, -2, -12},     // ahead: 10 px up
        {90, {0, 0, 0}, {0, 0, 200}, -12, -2},    // player turned right: now on its left
        {0, {0, 0, 0}, {200, 0, 0}, 8, -2},       // to the right
        {0, {0, 0, 0}, {0, 0, -200}, -2, 8},      // behind: below
        {0, {50, 3, 50}, {50, 80, 250}, -2, -12}, // measured from the player, height ignored
        {180, {0, 0, 0}, {0, 0, 200}, -2, 8},     // turned round: ahead is now behind
    };
    // One jeep is moved from case to case instead of making new ones, so exactly one jeep icon is
    // expected each time.
    engine::SceneObject& e = enemy("Jeep7", {0, 0, 0});
    for (const Case& c : cases) {
        player.transform().set_position(c.player_at);
        player.transform().set_euler_angles({0, c.heading, 0});
        e.transform().set_position(c.enemy_at);
        world.step();
        const auto icons = with("radar_jeep");
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_NEAR(icons[0].rect.x - 1230, c.dx, 0.05) << c.heading;
        EXPECT_NEAR(icons[0].rect.y - 670, c.dy, 0.05) << c.heading;
        EXPECT_EQ(icons[0].rect.width, 4);
    }
}

TEST_F(RadarGui, IconByNamePrefixOthersNotDrawn) {
    const char* names[][2] = {{"Abrams", "radar_abrams"},           {"Jeep (2)", "radar_jeep"},
                              {"EnemyTankShooter3", "radar_enemy_tank"}, {"landrover_Orvel", "radar_landrover"},
                              {"OrvelScudMissile(Clone)", "radar_scud"}, {"uh60 12", "radar_helicopter"}};
    for (const auto& n : names) enemy(n[0], {0, 0, 100});
    enemy("Ship", {0, 0, 100});
    enemy("abrams", {0, 0, 100});  // prefixes are case-sensitive
    world.step();
    for (const auto& n : names) EXPECT_EQ(with(n[1]).size(), 1u) << n[0];
    // The ring and the player mark make 2, the six known names add 6 and the sweep 1. "Ship" and
    // "abrams" add nothing here, yet they are counted in gos below, which holds all eight enemies
    // whether or not they have an icon.
    EXPECT_EQ(drawn().size(), 2u + 6u + 1u);
    EXPECT_EQ(radar->gos.size(), 8u);
}

TEST_F(RadarGui, WithoutEnemiesTheScreenAndSweepStillDraw) {
    world.step();
    // The three are the ring, the player mark and the sweep.
    EXPECT_EQ(drawn().size(), 3u);
    EXPECT_FALSE(radar->available);
    EXPECT_TRUE(radar->gos.empty());
}

TEST_F(RadarGui, SweepTurnsAboutTheCentreAndJumpsBackToZero) {
    radar->rotation_speed = 6;  // 2 degrees in a frame of 1/3 s
    struct Case {
        float from, to;
    };
    // Each frame adds 6 * 1/3 = 2 degrees. Passing 360 resets the angle to zero and drops the
    // remainder: 359 + 2 = 361 gives 0, not 1, and 358.5 + 2 = 360.5 gives 0, not 0.5.
    for (const Case c : {Case{100, 102}, Case{357, 359}, Case{359, 0}, Case{358.5f, 0}}) {
        radar->angle = c.from;
        world.step(1, 1.0f / 3.0f);
        EXPECT_NEAR(radar->angle, c.to, 1e-3) << c.from;
    }
    radar->angle = 30;
    // At zero speed the angle holds at 30 through the step, so the drawn rotation can be compared
    // with it.
    radar->rotation_speed = 0;
    world.step();
    const auto sweeps = with("radar_sweep");
    ASSERT_EQ(sweeps.size(), 1u);
    const engine::GuiDrawCommand& sweep = sweeps[0];
    EXPECT_NEAR(sweep.placed.rotation, 30, 1e-3);
    // A turn about the radar's own centre leaves that point where it was. Turning about any other
    // point, such as the screen's corner, would carry the middle away from (1230, 670).
    const engine::Vec2 middle = engine::transform_point(sweep.matrix, sweep.rect.center());
    EXPECT_NEAR(middle.x, 1230, 1e-3);
    EXPECT_NEAR(middle.y, 670, 1e-3);
    // Nothing drawn before the sweep is turned.
    EXPECT_EQ(with("radar_ring").at(0).placed.rotation, 0);
}

// ---------------------------------------------------------------- world-space radar

class RadarLayers : public HudTest {
protected:
    explicit RadarLayers(const std::filesystem::path& assets = SEPAR_ASSET_DIR) : HudTest(assets) {}
    // Builds a radar at the origin with a range of 100, tracking one new object per given
    // position. The blip template sits on layer 9, a number neither "Radar" nor "Invisible" is
    // expected to give, so a copy whose layer was never switched can be recognised.
    Radar& radar_tracking(std::initializer_list<engine::Vec3> at) {
        engine::SceneObject& o = world.create("RadarCentre");
        Radar& r = world.add<Radar>(o);
        engine::SceneObject& blip = world.create("Blip");
        blip.set_layer(9);
        blip.set_active(false);
        r.radarPrefab = blip.ref();
        r.switchDistance = 100;
        r.helpTransform = world.create("Aim", &o).ref();
        int i = 0;
        for (engine::Vec3 p : at) {
            engine::SceneObject& t = world.create("Tracked" + std::to_string(i++));
            t.transform().set_position(p);
            r.trackedObjects.push_back(t.ref());
        }
        return r;
    }
};

TEST_F(RadarLayers, InsideTheRangeTheBlipShowsOutsideTheRimMarker) {
    Radar& r = radar_tracking({{0, 0, 50}, {300, 0, 0}, {0, 0, 100}});
    world.step();
    const int radar = world.layer_from_name("Radar"), invisible = world.layer_from_name("Invisible");
    ASSERT_EQ(r.radarObjects.size(), 3u);
    ASSERT_EQ(r.borderObjects.size(), 3u);
    EXPECT_EQ(r.radarObjects[0]->layer(), radar);
    EXPECT_EQ(r.borderObjects[0]->layer(), invisible);
    EXPECT_EQ(r.radarObjects[1]->layer(), invisible);
    EXPECT_EQ(r.borderObjects[1]->layer(), radar);
    EXPECT_EQ(r.radarObjects[2]->layer(), radar);  // on the rim counts as inside
    // The object is at x = 300, beyond the range of 100, so its marker is pulled in along the same
    // direction to x = 100.
    const engine::Vec3 rim = r.borderObjects[1]->transform().position();
    EXPECT_NEAR(rim.x, 100, 1e-3);
    EXPECT_NEAR(rim.z, 0, 1e-3);
    // The blips stay where they were made; the radar moving changes which is shown.
    EXPECT_EQ(r.radarObjects[1]->transform().position(), engine::Vec3(300, 0, 0));
    // From x = 250 the object at 300 is only 50 away and its blip shows. The one at (0, 0, 50) is
    // now about 255 away, so its blip is hidden.
    world.object("RadarCentre").transform().set_position({250, 0, 0});
    world.step();
    EXPECT_EQ(r.radarObjects[1]->layer(), radar);
    EXPECT_EQ(r.radarObjects[0]->layer(), invisible);
}

// A build that names no "Invisible" layer.
class RadarUnknownLayer : public RadarLayers {
protected:
    // assets() runs before the base class is built, so the build file exists when the world is set
    // up from that folder. It has to be static, as there is no object yet to call it on.
    RadarUnknownLayer() : RadarLayers(assets()) {}
    ~RadarUnknownLayer() override {
        // The error code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir(), ec);
    }
    static std::filesystem::path dir() {
        // The process id keeps test processes running side by side out of each other's folder.
        return std::filesystem::temp_directory_path() / ("separ-hud-layers-" + std::to_string(::getpid()));
    }
    static std::filesystem::path assets() {
        std::filesystem::create_directories(dir() / "scenes");
        // The stream is a temporary, closed at the end of this statement, so the file is fully
        // written before the folder is returned.
        std::ofstream(dir() / "build.json") << R"({"scenes": [], "layers": {"Radar": 22}})";
        return dir();
    }
};

TEST_F(RadarUnknownLayer, AnUnknownLayerNameLeavesTheObjectOnItsLayer) {
    ASSERT_EQ(world.layer_from_name("Invisible"), -1);
    Radar& r = radar_tracking({{0, 0, 50}, {300, 0, 0}});
    world.step();
    // The near object's blip moves to "Radar", layer 22, while its rim marker should go to the
    // missing layer and so keeps the template's 9. For the far object the two swap roles.
    EXPECT_EQ(r.radarObjects[0]->layer(), 22);
    EXPECT_EQ(r.borderObjects[0]->layer(), 9);  // not layer 0, which every camera shows
    EXPECT_EQ(r.radarObjects[1]->layer(), 9);
    EXPECT_EQ(r.borderObjects[1]->layer(), 22);
}

}  // namespace
}  // namespace hud::test
