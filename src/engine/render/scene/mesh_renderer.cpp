/*
 * Lists the fields a MeshRenderer is read and saved with; the private material_ appears as
 * "material".
 */
#include "engine/render/scene/mesh_renderer.h"

namespace engine {

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material_)
        .field("cast_shadows", &MeshRenderer::cast_shadows)
        .field("tint", &MeshRenderer::tint);
}

}  // namespace engine
