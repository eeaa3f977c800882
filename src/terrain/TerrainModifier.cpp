/*
 * Lowers terrain under world points, which come from the Change_Terrain op or from test clicks
 * cast through cam as rays. Both paths rely on myTerrain and the resolutions cached by on_create,
 * and without a terrain they do nothing. sample_under turns the point into a sample index, and the
 * functions in terrain_edits change the field.
 */
#include "terrain/TerrainModifier.h"

#include "engine/input/input.h"
#include "engine/physics/components/physics_3d_system.h"
#include "terrain/terrain_edits.h"

namespace terrain {

void TerrainModifier::on_create() {
    myTerrain = get_component<engine::Terrain>();
    if (!myTerrain) return;
    const engine::HeightField& f = myTerrain->terrain_data();
    // Cached once; sample_under scales points by these copies but checks bounds against the
    // field's own resolution.
    xResolution = zResolution = f.resolution();
    alphaMapWidth = alphaMapHeight = f.alphamap_resolution();
    numOfAlphaLayers = f.layers();
}

// The op takes no argument, so the caller has to set damaged_point first.
void TerrainModifier::Change_Terrain() { lower_point(damaged_point, kHitAmount); }

void TerrainModifier::lower_point(engine::Vec3 point, float amount) {
    if (!myTerrain) return;
    engine::HeightField& f = myTerrain->terrain_data();
    if (const auto at = sample_under(f, point, xResolution, zResolution)) add_to_sample(f, *at, amount);
}

void TerrainModifier::on_frame() {
    if (!TestWithMouse) return;
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    if (input->get_mouse_button_down(0)) test_click(true);
    if (input->get_mouse_button_down(1)) test_click(false);
}

void TerrainModifier::test_click(bool primary) {
    const engine::Input* input = world().service<engine::Input>();
    if (!cam || !myTerrain || !input) return;
    const engine::Ray ray = cam->screen_point_to_ray(input->mouse_position());
    const auto hit = engine::physics(world()).raycast(ray.origin, ray.direction);
    if (!hit) return;
    if (primary) return lower_point(hit->point, kClickAmount);
    engine::HeightField& f = myTerrain->terrain_data();
    // With SmoothArea 0 the basin is 10 + 0 + 1 = 11 samples a side.
    if (const auto at = sample_under(f, hit->point, xResolution, zResolution))
        lower_area(f, *at, kAreaSamples, kAreaSamples, SmoothArea, kAreaAmount);
    // Painting does its own clipping, so it runs even when the point has no height sample.
    paint_crater(f, hit->point, kCraterMetres, 0);
}

void TerrainModifier::describe(engine::Describe<TerrainModifier>& d) {
    d.field("TestWithMouse", &TerrainModifier::TestWithMouse)
        .field("SmoothArea", &TerrainModifier::SmoothArea)
        .field("cam", &TerrainModifier::cam)
        .field("damaged_point", &TerrainModifier::damaged_point)
        .field("DeformationTextureNum", &TerrainModifier::DeformationTextureNum)
        .op("Change_Terrain", &TerrainModifier::Change_Terrain);
}

}  // namespace terrain
