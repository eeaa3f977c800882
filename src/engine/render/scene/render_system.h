#pragma once
// The frame's rendering phase: after on_late_frame, every active, enabled ParticleSystem
// advances by the scaled frame time and every TrailRenderer takes its object's new
// position, in creation order. Also holds the screen size cameras convert with.
#include <vector>

#include "engine/world.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;

class RenderSystem final : public System {
public:
    // Room for a big stage's systems and trails from the start: the frames' lists grow
    // only past that.
    RenderSystem() {
        particles_.reserve(2048);
        trails_.reserve(512);
    }
    void after_update(World& world) override;

    // The screen's size in pixels. collect_scene records the size it draws at; until
    // anything is set, the Input service's screen size, else 1280 x 720.
    void set_screen_size(int width, int height);
    bool has_screen_size() const { return has_size_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::vector<ParticleSystem*> particles_;  // this frame's; reused, so frames allocate nothing
    std::vector<TrailRenderer*> trails_;
    int width_ = 1280, height_ = 720;
    bool has_size_ = false;
};

// The screen size cameras use (see RenderSystem::set_screen_size).
void screen_size(const World& world, int& width, int& height);

}  // namespace engine
