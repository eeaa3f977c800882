#pragma once
// A large sea surface centred on its object, at the object's height: a flat grid drawn
// with the water shader (lit like the ground, waves moving in the shader, the sun's glint).
// The waves are only drawn: what floats or is hit meets a flat collider at sea level,
// which the sea's template puts beside it.
#include <memory>

#include "engine/component.h"
#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/render/render_frame.h"

namespace engine {

class RenderAssets;

class Sea : public Component {
public:
    Vec2 size{4000.0f, 4000.0f};  // metres across x and z
    int cells = 160;              // grid cells along each side (vertices carry the swell), 1..1024
    Color color{0.09f, 0.27f, 0.36f, 1.0f};
    float wave_height = 0.4f;   // metres from trough to mean of the short waves
    float wave_length = 16.0f;  // metres between crests of the short waves; the swell is 3-5x
    float wave_speed = 3.0f;    // metres a second the crests travel

    // The grid (made, or remade after a change of size or cells, with `assets`' meshes so
    // the renderer hears of its end) and its placement: centred on the object.
    const Mesh* drawn_mesh(RenderAssets* assets) const;
    Mat4 model() const;
    // The water material for this frame's field values.
    const render::Material& drawn_material() const;

    static void describe(Describe<Sea>& d);

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable Vec2 built_size_{0.0f};
    mutable int built_cells_ = 0;
    mutable render::Material material_;
};

}  // namespace engine
