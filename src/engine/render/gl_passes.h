#pragma once
// The renderer's passes, each owning its programs and buffers. GlRenderer runs them in
// order for every camera; nothing here allocates once its vectors have grown.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/gl_renderer.h"
#include "engine/render/gl_resources.h"
#include "engine/render/render_frame.h"

namespace engine::render {

// What the passes share for a frame.
struct FrameContext {
    const RenderFrame& frame;
    QualitySettings quality;
    TextureCache& textures;
    RenderTargets& targets;
    RenderStats& stats;
    // resolved[i]: the GPU copy of frame.meshes[i], or null when it cannot be drawn.
    const std::vector<const GpuMesh*>& resolved;
};

// A plane a.x*x + a.y*y + a.z*z + a.w >= 0 holds the inside.
using Frustum = std::array<Vec4, 6>;
Frustum frustum_of(const Mat4& view_projection);
bool sphere_outside(const Frustum& frustum, Vec3 center, float radius);

// The bounding sphere of a mesh placed by `model`.
struct Sphere {
    Vec3 center;
    float radius;
};
Sphere world_bounds(const GpuMesh& mesh, const Mat4& model);

// The camera being drawn.
struct CameraContext {
    const CameraView& camera;
    Mat4 view_projection;
    Vec3 position;
    Vec3 forward;
    Frustum frustum;
    static CameraContext of(const CameraView& camera);
};

bool layer_visible(uint32_t culling_mask, uint32_t layer);

// Fog uniform locations of one program, and their values for a camera.
struct FogUniforms {
    GLint mode = -1, color = -1, params = -1, camera = -1;
    explicit FogUniforms(const GlProgram& program);
    // Additive draws fade to black rather than to the fog colour.
    void set(const Light& light, Vec3 camera_position, bool additive) const;
};

// Blending, depth writes and face culling for a shader kind.
void apply_blend_state(Shader shader);

class ShadowPass {
public:
    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Draws the casters seen around `main` into the shadow map. Leaves the framebuffer
    // binding to the caller.
    void render(const FrameContext& ctx, const CameraContext& main, float distance);
    bool ready() const { return ready_; }
    void disable() { ready_ = false; }
    GLuint map() const { return depth_texture_; }
    const Mat4& shadow_matrix() const { return shadow_matrix_; }  // world to map coords
    float texel() const { return texel_; }
    float world_texel() const { return world_texel_; }
    // Whether a sphere can fall on the map at all: beyond it nothing is shadowed, and a mesh
    // there is lit on each vertex as at the levels without shadows.
    bool reaches(Vec3 center, float radius) const;

private:
    void ensure_size(int size);
    GlProgram program_;
    GLint light_view_projection_;
    DynamicBuffer instances_buffer_{GL_ARRAY_BUFFER};
    std::vector<InstanceData> instances_;
    struct Caster {
        const GpuMesh* mesh;
        bool mirrored;
        bool back_faces;  // drawn from its faces turned from the sun
        uint32_t index;
    };
    std::vector<Caster> casters_;
    GLuint fbo_ = 0, depth_texture_ = 0;
    int size_ = 0;
    float map_radius_ = 1.0f;  // half the side of the square the map covers, in metres
    bool ready_ = false;
    Mat4 shadow_matrix_{1.0f};
    float texel_ = 0.0f, world_texel_ = 0.0f;
};

class MeshPass {
public:
    MeshPass();
    // Culls and batches the frame's meshes for the camera and uploads their instances.
    void prepare(const FrameContext& ctx, const CameraContext& cam, const ShadowPass& shadows);
    void draw_opaque(const FrameContext& ctx, const CameraContext& cam, const ShadowPass& shadows);
    void draw_transparent(const FrameContext& ctx, const CameraContext& cam,
                          const ShadowPass& shadows);

private:
    struct Queued {
        const Material* material;
        const GpuMesh* mesh;
        bool mirrored;
        bool by_vertex;  // lit and fogged on each vertex
        float distance;  // squared, from the camera
        uint32_t index;
    };
    struct Batch {
        const Material* material;
        const GpuMesh* mesh;
        bool mirrored;
        bool by_vertex;
        uint32_t first, count;
        float nearest;  // squared distance of its nearest instance
    };
    struct ProgramUniforms {
        GLint view_projection, uv_transform, rows_bottom_up, color, opaque, texture;
        GLint to_sun = -1, sun_color = -1, ambient = -1, shadow_taps = -1, shadow_map = -1,
              shadow_matrix = -1, shadow_texel = -1, shadow_normal_bias = -1,
              shadow_depth_bias = -1, time = -1, waves = -1;
        FogUniforms fog;
        explicit ProgramUniforms(const GlProgram& program);
    };
    void batch(const FrameContext& ctx, const std::vector<Queued>& queue, std::vector<Batch>& out);
    void draw(const FrameContext& ctx, const CameraContext& cam, const ShadowPass& shadows,
              const std::vector<Batch>& batches);
    // Which of the programs draws a shader kind.
    enum class Program : uint8_t { Unlit, Lit, Water, UnlitByVertex, LitByVertex };
    static Program program_of(Shader s, bool by_vertex);
    void begin_program(Program program, const FrameContext& ctx, const CameraContext& cam,
                       const ShadowPass& shadows);
    const ProgramUniforms& uniforms(Program program) const;

    const GlProgram& program(Program p) const;
    GlProgram lit_, unlit_, water_, unlit_by_vertex_, lit_by_vertex_;
    ProgramUniforms lit_uniforms_, unlit_uniforms_, water_uniforms_, unlit_by_vertex_uniforms_,
        lit_by_vertex_uniforms_;
    DynamicBuffer instances_buffer_{GL_ARRAY_BUFFER};
    std::vector<InstanceData> instances_;
    std::vector<Queued> opaque_queue_, transparent_queue_;
    std::vector<Batch> opaque_, transparent_;
};

// Lines (ribbons built here each camera) and particles (instanced quads).
class EffectsPass {
public:
    EffectsPass();
    ~EffectsPass();
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;

    void draw_lines(const FrameContext& ctx, const CameraContext& cam);
    void draw_particles(const FrameContext& ctx, const CameraContext& cam);

private:
    struct LineVertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
    };
    struct ParticleInstance {
        Vec4 position_size;
        Vec4 color;
        float rotation;
    };
    struct Run {
        const Material* material;
        uint32_t first, count;
    };
    // A program with the uniform locations the draws set.
    struct Program {
        GlProgram program;
        GLint view_projection, view, projection, rows_bottom_up, color, texture;
        FogUniforms fog;
        Program(const char* vertex_source, const char* fragment_source);
    };
    void append_ribbon(const RenderFrame& frame, const LineDraw& line, Vec3 eye);
    // Points the particle VAO's instanced attributes at instance `first` on.
    void point_particle_instances(size_t first);
    // Blending, texture and colour of one run.
    void begin_run(const Program& p, const FrameContext& ctx, const CameraContext& cam,
                   const Material* material, Shader fallback);

    Program lines_, particles_;
    DynamicBuffer line_buffer_{GL_ARRAY_BUFFER}, particle_buffer_{GL_ARRAY_BUFFER};
    GLuint line_vao_ = 0, particle_vao_ = 0;
    std::vector<LineVertex> line_vertices_;
    std::vector<ParticleInstance> particle_instances_;
    std::vector<Run> runs_;
};

// Sky gradient and post effects: one full-screen triangle each.
class FullscreenPass {
public:
    FullscreenPass();
    ~FullscreenPass();
    FullscreenPass(const FullscreenPass&) = delete;
    FullscreenPass& operator=(const FullscreenPass&) = delete;

    // The sky gradient wherever the depth buffer is still clear (after the opaque meshes).
    void sky(const CameraContext& cam);
    // Draws `source` through the effect's shader into the bound framebuffer.
    void post(const Material& effect, GLuint source, float time);
    // Draws `source` over the bound viewport, filtered: scaling through a draw keeps
    // the work on the rasteriser's threads, where a scaling blit may not.
    void copy(GLuint source);

private:
    void draw(const GlProgram& program, GLuint source);
    void draw_triangle();  // no depth, no blending
    void triangle();       // the screen's triangle under the depth test as set, writing no depth
    GlProgram sky_, copy_, night_vision_;
    GLuint vao_ = 0;
};

// The interface: quads and glyph runs in order, consecutive ones with the same texture
// in one instanced draw.
class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void draw(const FrameContext& ctx, int width, int height);

private:
    struct Instance {
        Vec4 rect, uv, color, clip, fill;
        Vec3 rotation;  // radians, pivot x, pivot y
    };
    struct Run {
        GpuTextureView texture;
        uint32_t first, count;
    };
    void add(GpuTextureView texture, const Instance& instance);

    GlProgram program_;
    GLint screen_, rows_bottom_up_, texture_;
    DynamicBuffer buffer_{GL_ARRAY_BUFFER};
    GLuint vao_ = 0;
    std::vector<Instance> instances_;
    std::vector<Run> runs_;
};

}  // namespace engine::render
