#pragma once
// Draws a mesh with a material at its object's world pose, on its object's layer.
//
// Materials, here and on the other renderers, are handed out as the engines the game
// was made with do: shared_material() is the one every renderer naming that material
// draws (changing it changes them all); material() is this renderer's own copy, made
// from the shared one on the first call and drawn from then on.
#include "engine/component.h"
#include "engine/describe.h"
#include "engine/render/scene/render_assets.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRef mesh;            // "box", "sphere"... or a mesh made in code; none draws nothing
    bool cast_shadows = true;
    Color tint;              // multiplies the material's colour for this renderer alone
    // "material" in files: a materials/<name>.json file; none draws white Lit.

    // The own copy; never null (with no material set, a white Lit one).
    render::Material& material() { return material_.instance(world()); }
    // The shared material; null when none is set.
    render::Material* shared_material() const { return material_.shared(world()); }
    // Replaces the material and drops the own copy.
    void set_material(MaterialRef m) { material_ = std::move(m); }
    const MaterialRef& material_ref() const { return material_; }
    bool has_own_material() const { return material_.has_instance(); }

    // What collect_scene draws: the own copy once made, else the shared one.
    const render::Material* drawn_material() const { return material_.drawn(world()); }
    const Mesh* drawn_mesh() const { return mesh.get(world()); }

    static void describe(Describe<MeshRenderer>& d);

private:
    MaterialRef material_;
};

}  // namespace engine
