#pragma once
// Draws a RenderFrame with OpenGL 3.3 core (functions loaded by libepoxy).
//
// Per frame: cameras with a render target first, then screen cameras, each group in
// depth order (lower first). Per camera: its clear, opaque meshes batched by (mesh,
// material) into instanced draws, the sky (for a sky clear) where they left the depth
// clear, so covered pixels are not shaded twice, transparent meshes back to front (by bounds centre),
// lines, then particles (blended in batch order, not sorted), then its post effect if
// it has one (the camera draws into an offscreen image that is then drawn through the
// effect into its viewport). The interface goes on top of everything, at full
// resolution, alpha blended and clipped by each item's rect.
// Quality levels: see QualitySettings in render_frame.h.
//
// Shadows (quality 4 and 5) come from one sun shadow map fitted around the first
// screen camera that clears colour or sky, reaching `shadow_distance` (60 m) ahead of
// it; Lit meshes with cast_shadows cast, Lit and Water meshes receive. A mesh whose layer that
// camera does not draw casts no shadow.
#include <cstdint>
#include <memory>

#include "engine/mesh.h"
#include "engine/render/render_frame.h"

namespace engine::render {

struct RenderStats {
    uint32_t cameras = 0;
    uint32_t draw_calls = 0;
    uint32_t mesh_instances = 0;
    uint32_t triangles = 0;  // of the meshes drawn (shadow casters not counted)
    uint32_t shadow_casters = 0;
    uint32_t particles = 0;  // after the quality budget
    uint32_t ui_instances = 0;
};

class GlRenderer {
public:
    // Needs a current OpenGL 3.3 core context, which must stay current (and alive) for
    // every call, the destructor included. Throws std::runtime_error if a shader fails.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into `framebuffer` (0: the window's), which is width x height pixels.
    void render(const RenderFrame& frame, int width, int height, unsigned framebuffer = 0);

    // GPU copies of meshes are kept by Mesh address and re-uploaded when `version`
    // moves. Call this before a Mesh is destroyed, or a new mesh at the same address
    // could show the old one's geometry. Textures need nothing: their copies go when
    // the last TextureRef does.
    void forget_mesh(const Mesh* mesh);

    void set_shadow_distance(float metres);
    const RenderStats& last_stats() const { return stats_; }

private:
    struct Passes;
    std::unique_ptr<Passes> passes_;
    RenderStats stats_;
};

}  // namespace engine::render
