#pragma once
// What the renderer draws in one frame, as plain data. The scene fills a RenderFrame
// each frame from its cameras, renderers, particle systems, canvases and the GUI draw
// list; GlRenderer draws it. No GL types here.
//
// Steady state allocates nothing: clear() keeps every vector's capacity, and the
// variable-length parts (line points, particles, glyph quads) live in flat pools of the
// frame that the items index into, instead of vectors inside each item.
//
// Conventions shared with the scene code:
// - World and view space are left-handed, y up, z forward, x right. A camera looks
//   along its own +z; the view matrix takes world points into that camera space.
// - Projections take camera-space z in [near, far] to GL clip space (NDC z -1 at near,
//   +1 at far); NDC y is up. Use perspective_lh / orthographic_lh / look_view below.
// - Front faces wind clockwise as seen from the front (the left-handed convention);
//   back faces are culled. A model matrix with a negative determinant (a mirror) is
//   handled: its faces are flipped back.
// - Mesh uvs have v up (v = 0 at the bottom of the image). UI and glyph uvs have v
//   down (v = 0 at the top row), like texture rows and the canvas's pixel rects.
// - Pointers (Mesh, Material) must stay valid until render() returns; nothing is kept
//   across frames except the GPU copies of meshes and textures.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math_types.h"
#include "engine/mesh.h"
#include "engine/render/texture.h"

namespace engine::render {

// ---- camera helpers --------------------------------------------------------

// Vertical field of view in degrees; aspect = width / height (guarded against 0).
Mat4 perspective_lh(float fov_y_deg, float aspect, float near_plane, float far_plane);
// Orthographic camera showing half_height world units above and below its centre.
Mat4 orthographic_lh(float half_height, float aspect, float near_plane, float far_plane);
// World-to-camera matrix of a camera at `position` turned by `rotation`.
Mat4 look_view(Vec3 position, Quat rotation);

// ---- materials -------------------------------------------------------------

enum class Shader : uint8_t {
    Lit,               // sun (Lambert) + ambient + fog, opaque; casts and takes shadows
    Unlit,             // colour x texture, opaque
    UnlitTransparent,  // alpha blended, sorted back to front
    Additive,          // added onto what is behind, sorted back to front
    // Post effects: only meaningful as CameraView::post_effect.
    Copy,         // the camera's image as it is
    NightVision,  // green, grainy, vignetted; "_Progress" 0..1 fades it in and brightens,
                  // "_Strength" (default 1) scales gain and grain
    // Lit like Lit, opaque, takes shadows (casts none), with waves moving over it in the
    // shader by RenderFrame::time: "_WaveHeight" (m, default 0.4), "_WaveLength" (m, 16),
    // "_WaveSpeed" (m/s, 3). Vertices rise with the long swell; the shorter waves and
    // the sun's glint are in the shading alone.
    Water,
};

bool is_transparent(Shader s);

// A material's named floats ("_Progress", "_Strength"...): a few entries, searched in
// order. Setting a known name never allocates.
class MaterialFloats {
public:
    float get(std::string_view name, float fallback) const;
    void set(std::string_view name, float value);
    size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, float>> entries_;
};

struct Material {
    Color color;
    TextureRef texture;                     // null: white
    Vec4 texture_scale_offset{1, 1, 0, 0};  // mesh uv * xy + zw (tiling and offset)
    Shader shader = Shader::Lit;
    MaterialFloats floats;
};

// ---- cameras and light -----------------------------------------------------

// Where a camera draws: id 0 is the screen; any other id is an offscreen colour
// texture of the given size, made on first use and shown by a Texture whose
// `render_target` is that id.
struct RenderTarget {
    uint32_t id = 0;
    int width = 0;
    int height = 0;
};

struct CameraView {
    enum class Clear : uint8_t { Color, Sky, DepthOnly, None };

    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec4 viewport{0, 0, 1, 1};  // normalised x, y (from the bottom left), width, height
    Clear clear = Clear::Sky;
    Color clear_color{0, 0, 0, 1};
    Color sky_top{0.25f, 0.45f, 0.8f, 1};
    Color sky_horizon{0.75f, 0.82f, 0.9f, 1};  // also below the horizon
    int depth = 0;                             // lower depth draws first
    uint32_t culling_mask = 0xffffffffu;       // bit n: draw items on layer n
    RenderTarget target;
    const Material* post_effect = nullptr;  // Copy or NightVision; null: none
};

enum class FogMode : uint8_t { Linear, Exponential, ExponentialSquared };

struct Light {
    Vec3 sun_direction{0.3f, -1.0f, 0.4f};  // the way sunlight travels; need not be unit
    Color sun_color{1, 0.96f, 0.9f, 1};
    float sun_intensity = 1.0f;
    Color ambient{0.35f, 0.38f, 0.42f, 1};
    bool fog = false;
    FogMode fog_mode = FogMode::Linear;
    Color fog_color{0.7f, 0.75f, 0.8f, 1};
    float fog_start = 20.0f;    // linear
    float fog_end = 300.0f;     // linear
    float fog_density = 0.01f;  // exponential modes
};

// ---- world items -----------------------------------------------------------

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // null: white Lit
    Mat4 model{1.0f};
    Color tint;          // multiplies the material colour, per draw: tinted copies still batch
    uint32_t layer = 0;  // 0..31, tested against CameraView::culling_mask
    bool cast_shadows = true;
    // A surface open below, like terrain: only its faces turned from the sun go into the
    // shadow map. They are what shadows anything behind a hill, and the faces lit by the
    // sun, which cover the whole map, cost nothing to draw there.
    bool shadow_from_back_faces = false;
};

// A camera-facing ribbon through line_points[first_point, first_point + point_count).
// Width and colour run from start to end along the points. Also trails.
struct LineDraw {
    const Material* material = nullptr;  // null: white, alpha blended
    uint32_t layer = 0;
    uint32_t first_point = 0;
    uint32_t point_count = 0;
    float start_width = 0.1f;
    float end_width = 0.1f;
    Color start_color;
    Color end_color;
};

struct ParticleDraw {
    Vec3 position{0.0f};
    float size = 1.0f;  // world units across
    Color color;
    float rotation = 0.0f;  // degrees, clockwise on screen
};

// particles[first, first + count), all with one material: one instanced draw.
struct ParticleBatch {
    const Material* material = nullptr;  // null: white, additive
    uint32_t layer = 0;
    uint32_t first = 0;
    uint32_t count = 0;
};

// ---- screen-space interface (drawn after every camera, in order) -----------

inline constexpr Vec4 kNoClip{-1.0e9f, -1.0e9f, 2.0e9f, 2.0e9f};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

struct UiFill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;  // 0..1 of the image shown
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: where the sweep starts: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;  // Radial360
};

struct UiQuad {
    Vec4 rect{0, 0, 0, 0};  // x, y, width, height in pixels from the top left
    Color color;
    TextureRef texture;   // null: white
    Vec4 uv{0, 0, 1, 1};  // u0, v0 (top left), u1, v1 (bottom right) in the texture
    UiFill fill;
    Vec4 clip = kNoClip;     // x, y, width, height in pixels: nothing shows outside
    float rotation = 0.0f;   // degrees, clockwise on screen, about the pivot
    Vec2 pivot{0.5f, 0.5f};  // in the rect, 0..1 from the top left
};

// One glyph of a laid-out run: pixels from the run's origin (y down) and atlas uvs
// (v down). The same fields as the text shaper's glyph quads.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// glyphs[first_glyph, first_glyph + glyph_count) from one atlas (usually Alpha8).
struct UiGlyphRun {
    TextureRef atlas;
    Vec2 origin{0, 0};  // pixels from the top left
    Color color;
    Vec4 clip = kNoClip;
    uint32_t first_glyph = 0;
    uint32_t glyph_count = 0;
};

using UiItem = std::variant<UiQuad, UiGlyphRun>;

// ---- quality ---------------------------------------------------------------

// What each quality level (0..5) changes:
//
//   level  resolution scale  sun shadows            particle budget
//     0         0.50         off                          64
//     1         0.60         off                         128
//     2         0.75         off                         256
//     3         1.00         off                         512
//     4         1.00         1024 map, one tap          1024
//     5         1.00         2048 map, four taps (soft) 2048
//
// Cameras that draw to the screen render at the scaled size and are stretched to the
// window; the interface always draws at full size. Over the particle budget, every
// batch is thinned evenly, so no one effect vanishes.
struct QualitySettings {
    float resolution_scale = 1.0f;
    bool shadows = false;
    int shadow_map_size = 0;
    bool soft_shadows = false;
    uint32_t particle_budget = 0;
    float terrain_detail = 48.0f;  // cells from the eye within which terrain is drawn in full
};
QualitySettings quality_settings(int level);  // level is clamped to 0..5

// ---- the frame -------------------------------------------------------------

struct RenderFrame {
    std::vector<CameraView> cameras;
    Light light;
    std::vector<MeshDraw> meshes;
    std::vector<LineDraw> lines;
    std::vector<Vec3> line_points;
    std::vector<ParticleBatch> particle_batches;
    std::vector<ParticleDraw> particles;
    std::vector<UiItem> ui;
    std::vector<GlyphQuad> glyphs;
    int quality = 5;
    float time = 0.0f;  // seconds; animates post-effect grain

    // Empties every list, keeping capacity; light, quality and time stay.
    void clear();

    // Appends the points and a line over them (style's first_point/point_count are set).
    void add_line(LineDraw style, std::span<const Vec3> points);
    // Starts a batch; add_particle then appends to it.
    void begin_particles(const Material* material, uint32_t layer);
    void add_particle(const ParticleDraw& p);
    // Appends the glyphs and a run over them.
    void add_glyph_run(UiGlyphRun run, std::span<const GlyphQuad> quads);
};

}  // namespace engine::render
