#pragma once
// The scene side of 3D rendering: cameras, the sun and scene settings, mesh, line and
// trail renderers, particle systems, the assets they draw with and the quality level.
// collect_scene (collect_scene.h) turns them into a render::RenderFrame each frame.
#include "engine/render/scene/camera.h"
#include "engine/render/scene/lighting.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"
#include "engine/render/scene/quality.h"
#include "engine/render/scene/render_assets.h"
#include "engine/render/scene/render_system.h"
#include "engine/render/scene/sea.h"
#include "engine/world.h"

namespace engine {

// Adds Camera, Light, RenderSettings, MeshRenderer, LineRenderer, TrailRenderer and
// ParticleSystem and Sea to the registry (register.cpp).
void register_engine_rendering();

// Installs the world's RenderAssets, QualitySettings and RenderSystem (which advances
// particles and trails); a second call does nothing. Call it before the world runs a
// frame: systems cannot be added from inside one.
RenderSystem& install_rendering(World& world);

}  // namespace engine
