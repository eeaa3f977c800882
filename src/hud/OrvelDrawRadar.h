#pragma once
// The head-up radar on "RadarShower", drawn in every GUI pass: the screen, the player's
// marker, an icon per enemy (heading-up: ahead is above the centre) and the sweep.
#include <vector>

#include "engine/describe.h"
#include "engine/gui/gui.h"
#include "engine/ui/graphics.h"

namespace hud {

class OrvelDrawRadar : public engine::Component {
public:
    enum class RadarLocations : int {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        BottomLeft = 3,
        BottomCenter = 4,
        BottomRight = 5,
        Left = 6,
        Center = 7,
        Right = 8,
    };

    RadarLocations radarLocation = RadarLocations::BottomCenter;
    engine::Ref<engine::SceneObject> center_of_radar_object;  // the player's vehicle
    int _radarSize = 100;                                     // side of the radar square, pixels
    engine::Vec2 _radarCenter{0, 0};                          // GUI pixels, from the current screen
    engine::Sprite radarTexture, playertex, abrams_texture, jeep_texture, Helicopter_texture, enemy_tank_texture,
        landrover_Orvel_texture, Scud_texture_missile, scope;
    float zoom = 20;             // world units per radar pixel
    int small_circle_size = 2;   // half the side of an icon
    float rotation_speed = 45;   // of the sweep, degrees per second
    float angle = 0;             // of the sweep, degrees
    std::vector<engine::Ref<engine::SceneObject>> gos;  // the enemies of the last GUI run
    bool available = false;                              // whether there was one

    // The radar's centre for a screen of W x H pixels.
    static engine::Vec2 center_for(RadarLocations location, int size, int width, int height);

    void on_start();
    void on_frame();
    void on_gui(engine::Gui& gui);

    static void describe(engine::Describe<OrvelDrawRadar>& d);

private:
    void place();
    const engine::render::TextureRef* icon_for(const engine::SceneObject& enemy) const;
    void draw_enemies(engine::Gui& gui);

    engine::render::TextureRef screen_, player_, abrams_, jeep_, helicopter_, tank_, landrover_, scud_, scope_;
    std::vector<engine::SceneObject*> found_;  // reused by every pass
};

}  // namespace hud
