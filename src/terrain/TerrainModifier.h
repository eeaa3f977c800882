#pragma once
// Craters where bullets and missiles land: DestroyTerrain sets damaged_point and calls
// Change_Terrain, which lowers the one height sample under it. With TestWithMouse, clicks
// dig by hand (primary: one sample; secondary: a stepped basin and a crater texture).
// Edits last as long as the scene; nothing is written back to files.
#include "engine/describe.h"
#include "engine/render/scene/camera.h"
#include "engine/terrain/terrain_component.h"
#include "engine/world.h"

namespace terrain {

class TerrainModifier : public engine::Component {
public:
    engine::Ref<engine::Terrain> myTerrain;  // the terrain on this object, found at creation
    bool TestWithMouse = false;
    int SmoothArea = 0;                      // smoothing rings of the test mode's basin
    engine::Ref<engine::Camera> cam;         // the test mode's camera
    int xResolution = 0, zResolution = 0;    // height samples a side
    int alphaMapWidth = 0, alphaMapHeight = 0, numOfAlphaLayers = 0;
    engine::Vec3 damaged_point{0.0f};        // world point of the last hit
    int DeformationTextureNum = 1;

    static constexpr float kHitAmount = -0.1f;     // of full height, per bullet or missile
    static constexpr float kClickAmount = -0.001f;
    static constexpr float kAreaAmount = -0.01f;
    static constexpr int kAreaSamples = 10;
    static constexpr float kCraterMetres = 20.0f;

    void on_create();
    void on_frame();
    void Change_Terrain();
    // Lowers the sample under a world point; points off the grid change nothing.
    void lower_point(engine::Vec3 point, float amount);

    static void describe(engine::Describe<TerrainModifier>& d);

private:
    void test_click(bool primary);
};

}  // namespace terrain
