/*
 * Gathers the per-subsystem setup calls: one function registers component types, the other
 * installs services into the world it is given. Types go to the shared registry, while services
 * are set up for each world separately.
 */
#include "engine/engine.h"

#include "engine/animation/register.h"
#include "engine/animation/system.h"
#include "engine/audio/audio_system.h"
#include "engine/gui/gui_texture.h"
#include "engine/render/scene/rendering.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/ui/ui.h"
#include "engine/video/video_player.h"

namespace engine {

void register_engine_components() {
    register_engine_ui();
    register_engine_audio();
    register_engine_animation();
    register_engine_physics_2d();
    register_engine_physics_3d();
    register_engine_rendering();
    registry().add<GuiTexture>("GuiTexture");
    register_engine_video();
}

// Video components are registered above, but this function makes no install call for video.
void install_headless(World& world) {
    install_ui(world);
    install_audio(world);
    install_animation(world);
    install_physics_2d(world);
    install_physics_3d(world);
    install_rendering(world);
}

}  // namespace engine
