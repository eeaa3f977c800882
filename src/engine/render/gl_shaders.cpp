/*
 * Supplies the GLSL for meshes, the sun's shadow map, the sky, post effects, ribbons, particles
 * and screen-space quads. The sources carry no version line, and those that call the fog functions
 * or read the camera position need the fog prelude ahead of them. LIT, WATER and VERTEX_LIGHT
 * select the mesh variants, and both mesh stages must be built with the same set because the
 * values passed between them change with it. World geometry goes from vertex stage to fragment
 * stage with a world position or a ready fog factor, and fog is applied after lighting.
 */
#include "engine/render/gl_shaders.h"

namespace engine::render::shaders {

// Fog, shared by every program that draws into the world (passed as the prelude).
const char* const kFogPrelude = R"(
uniform int u_fog_mode;  // 0 off, 1 linear, 2 exp, 3 exp squared
uniform vec3 u_fog_color;
uniform vec3 u_fog_params;  // start, end, density
uniform vec3 u_camera_position;
// How much of a surface's own colour survives the fog at `world` (1: all).
// Selects, not branches: a software rasteriser runs every side of a branch for its
// block of pixels, so each mode's formula is worked once and the mode picks one.
float fog_keep(vec3 world) {
    float d = distance(world, u_camera_position);
    float linear = (u_fog_params.y - d) / max(u_fog_params.y - u_fog_params.x, 1e-4);
    float x = u_fog_params.z * d;
    float fading = exp(-x * (u_fog_mode == 3 ? x : 1.0));
    float keep = clamp(u_fog_mode == 1 ? linear : fading, 0.0, 1.0);
    return u_fog_mode == 0 ? 1.0 : keep;
}
vec3 apply_fog(vec3 color, vec3 world) { return mix(u_fog_color, color, fog_keep(world)); }
)";

// Places each instance by its matrix columns, then adds the swell in world space, so neighbouring
// water meshes share one continuous wave. The cofactor matrix corrects normals: under a scale of
// (2, 1, 1), the normal (1, 1, 0) becomes (1, 2, 0), leaning away from the stretched axis. Its
// length is arbitrary, so whoever lights with it normalises first and falls back to up when it is
// near zero. With VERTEX_LIGHT, light and fog are finished here and no shadow is involved. An
// ordinary texture has its v flipped, so a mesh v of 0.25 samples at 0.75.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
uniform mat4 u_view_projection;
uniform vec4 u_uv_transform;
uniform bool u_rows_bottom_up;
out vec2 v_uv;
flat out vec4 v_color;  // the instance's tint: one value a draw
#ifdef VERTEX_LIGHT
// The levels without shadows light and fog each vertex, not each pixel: the sun on flat
// faces and smooth ground looks the same, at a fraction of the cost per pixel.
out vec3 v_light;
out float v_fog;
#ifdef LIT
uniform vec3 u_to_sun;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
#endif
#else
out vec3 v_world;
out vec3 v_normal;
#endif
#ifdef WATER
uniform float u_time;
uniform vec3 u_waves;  // height, length (m), speed (m/s)
// The long swell: two slow waves, three and five times the wave length.
float swell(vec2 p) {
    float h = 0.0;
    for (int i = 0; i < 2; ++i) {
        float len = u_waves.y * (i == 0 ? 3.0 : 5.0);
        vec2 dir = i == 0 ? vec2(0.8, 0.6) : vec2(-0.5, 0.87);
        float k = 6.2831853 / max(len, 0.01);
        h += 0.5 * u_waves.x * sin(k * (dot(dir, p) - u_waves.z * u_time));
    }
    return h;
}
#endif
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
#ifdef WATER
    world.y += swell(world.xz);
#endif
    // The cofactor matrix is the inverse transpose up to scale: normals stay normal to
    // surfaces under non-uniform scale. The sign undoes a mirror.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float mirror = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vec3 normal = mirror * (cofactor * a_normal);
#ifdef VERTEX_LIGHT
#ifdef LIT
    float len = length(normal);
    vec3 n = len > 1e-6 ? normal / len : vec3(0.0, 1.0, 0.0);
    v_light = u_ambient + u_sun_color * max(dot(n, u_to_sun), 0.0);
#else
    v_light = vec3(1.0);
#endif
    v_fog = fog_keep(world.xyz);
#else
    v_normal = normal;
    v_world = world.xyz;
#endif
    vec2 uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
    v_uv = u_rows_bottom_up ? uv : vec2(uv.x, 1.0 - uv.y);  // mesh v runs up, rows down
    v_color = i_color;
    gl_Position = u_view_projection * world;
}
)";

// The first two waves in water_normal repeat the directions, lengths, heights and speed of swell
// in the vertex source, so change them together or the shading drifts off the moving surface. The
// shadow lookup moves the point along its normal, then subtracts a depth bias, both against
// self-shadowing. It does not divide by w, so the shadow matrix must be affine and map into 0..1.
// Points outside the map count as lit. With four taps the offsets are (-h, -h), (h, -h), (-h, h)
// and (h, h), where h is half a texel. Fog comes after light, so it is not darkened by shade.
const char* const kMeshFragment = R"(
in vec2 v_uv;
flat in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform bool u_opaque;
#ifdef VERTEX_LIGHT
in vec3 v_light;
in float v_fog;
void main() {
    vec4 c = texture(u_texture, v_uv) * u_color * v_color;
    c.rgb = mix(u_fog_color, c.rgb * v_light, v_fog);
    if (u_opaque) c.a = 1.0;
    o_color = c;
}
#else
in vec3 v_world;
in vec3 v_normal;
#ifdef WATER
uniform float u_time;
uniform vec3 u_waves;
// The slope of the surface under the swell and four shorter waves, as a normal.
vec3 water_normal(vec2 p) {
    const vec2 dirs[6] = vec2[6](vec2(0.8, 0.6), vec2(-0.5, 0.87), vec2(1.0, 0.0), vec2(0.3, -0.95),
                                 vec2(-0.7, -0.7), vec2(0.55, 0.83));
    const float lengths[6] = float[6](3.0, 5.0, 1.0, 0.7, 0.45, 0.3);
    const float heights[6] = float[6](0.5, 0.5, 0.35, 0.25, 0.15, 0.1);
    vec2 slope = vec2(0.0);
    for (int i = 0; i < 6; ++i) {
        float k = 6.2831853 / max(u_waves.y * lengths[i], 0.01);
        float phase = k * (dot(dirs[i], p) - u_waves.z * u_time * (i < 2 ? 1.0 : 1.3));
        slope += u_waves.x * heights[i] * k * cos(phase) * dirs[i];
    }
    return normalize(vec3(-slope.x, 1.0, -slope.y));
}
#endif
#ifdef LIT
uniform vec3 u_to_sun;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_matrix;
uniform float u_shadow_texel;
uniform float u_shadow_normal_bias;
uniform float u_shadow_depth_bias;
// 0: no shadow map; 1: one filtered tap; 4: four, half a texel around the point (soft).
// A loop rather than branches: a software rasteriser runs both sides of a branch for
// its whole block of pixels, but leaves a loop once no pixel goes on, so a level pays
// for its own taps only.
uniform int u_shadow_taps;
float sun_visibility(vec3 n) {
    vec3 p = (u_shadow_matrix * vec4(v_world + n * u_shadow_normal_bias, 1.0)).xyz;
    bool outside = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0;
    p.z -= u_shadow_depth_bias;
    float h = u_shadow_taps == 1 ? 0.0 : 0.5 * u_shadow_texel;
    float lit = 0.0;
    for (int i = 0; i < u_shadow_taps; ++i)
        lit += texture(u_shadow_map, p + vec3((i & 1) == 0 ? -h : h, (i & 2) == 0 ? -h : h, 0.0));
    return outside || u_shadow_taps == 0 ? 1.0 : lit / float(u_shadow_taps);
}
#endif
void main() {
    vec4 c = texture(u_texture, v_uv) * u_color * v_color;
#ifdef LIT
    float len = length(v_normal);
    vec3 n = len > 1e-6 ? v_normal / len : vec3(0.0, 1.0, 0.0);
#ifdef WATER
    n = water_normal(v_world.xz);
#endif
    float lambert = max(dot(n, u_to_sun), 0.0);
    float visibility = sun_visibility(n);
    float visible = lambert > 0.0 ? visibility : 0.0;
    c.rgb *= u_ambient + u_sun_color * lambert * visible;
#ifdef WATER
    // The sun's glint off the wave faces towards the eye.
    vec3 to_eye = normalize(u_camera_position - v_world);
    float glint = pow(max(dot(reflect(-u_to_sun, n), to_eye), 0.0), 80.0);
    c.rgb += u_sun_color * glint * visible * 0.8;
#endif
#endif
    c.rgb = apply_fog(c.rgb, v_world);
    if (u_opaque) c.a = 1.0;
    o_color = c;
}
#endif
)";

// Reads position and matrix from the same locations as the mesh program, so the VAOs and instance
// pointers made for meshes serve here unchanged. The swell is not applied, so a mesh drawn through
// this keeps its undisplaced shape in the shadow map.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_light_view_projection;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_light_view_projection * (model * vec4(a_position, 1.0));
}
)";

// Needs no colour output, since the depth that the shadow map stores comes from the rasterised
// position.
const char* const kShadowFragment = R"(
void main() {}
)";

// The vertex numbers 0, 1 and 2 give clip positions (-1, -1), (3, -1) and (-1, 3). The triangle
// overhangs the screen, and `v_uv` runs from 0 to 1 over the visible part. A core profile still
// needs some VAO bound for the draw, though no attribute is read.
const char* const kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);  // (0,0) (2,0) (0,2)
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Builds the same oversized triangle and unprojects each corner at both ends of the depth range.
// The division by w has to wait for the fragment stage, because divided points would no longer
// interpolate linearly. Depth comes out as exactly 1, so against a buffer cleared to 1 the depth
// test must accept equal values.
const char* const kSkyVertex = R"(
out vec4 v_near;  // homogeneous world points under the pixel on the near and far planes;
out vec4 v_far;   // linear across the screen, so they interpolate exactly
uniform mat4 u_inverse_view_projection;
void main() {
    vec2 ndc = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    v_near = u_inverse_view_projection * vec4(ndc, -1.0, 1.0);
    v_far = u_inverse_view_projection * vec4(ndc, 1.0, 1.0);
    gl_Position = vec4(ndc, 1.0, 1.0);  // on the far plane, behind everything
}
)";

// The view direction runs from the near point to the far point, so no camera position is needed
// and parallel projections work too. Directions below the horizon take the horizon colour. The
// square root brings the top colour in early: an upward part of 0.25 already mixes in half of it.
const char* const kSkyFragment = R"(
in vec4 v_near;
in vec4 v_far;
out vec4 o_color;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
void main() {
    vec3 dir = v_far.xyz / v_far.w - v_near.xyz / v_near.w;
    float up = dir.y / max(length(dir), 1e-6);
    o_color = vec4(mix(u_sky_horizon, u_sky_top, sqrt(clamp(up, 0.0, 1.0))), 1.0);
}
)";

// Takes `v_uv` from the full-screen triangle and passes alpha through unchanged. When source and
// destination differ in size, the source texture's own filter does the scaling.
const char* const kCopyFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_source;
void main() { o_color = texture(u_source, v_uv); }
)";

// Progress blends from the untouched image at 0 to the full effect at 1, while strength scales
// only the gain and the grain; the green tint and the vignette remain at strength 0. With both at
// 1 the gain is 3, so a luminance of 0.2 becomes 0.6 before grain, which adds at most 0.1 either
// way. At a corner the vignette is 1 - 0.5 * 1.8 = 0.1. Wrapping the frame number at 64 keeps the
// hash input small however long the clock runs.
const char* const kNightVisionFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_source;
uniform float u_progress;
uniform float u_strength;
uniform float u_time;
float grain(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec3 source = texture(u_source, v_uv).rgb;
    float progress = clamp(u_progress, 0.0, 1.0);
    float luminance = dot(source, vec3(0.299, 0.587, 0.114));
    float gain = 1.0 + 2.0 * u_strength * progress;
    float frame = mod(floor(u_time * 24.0), 64.0);  // grain changes 24 times a second
    float noise = (grain(gl_FragCoord.xy + frame * 17.0) - 0.5) * 0.2 * u_strength;
    vec2 c = v_uv - 0.5;
    float vignette = clamp(1.0 - dot(c, c) * 1.8, 0.0, 1.0);
    vec3 tinted = vec3(0.25, 1.0, 0.3) * clamp(luminance * gain + noise, 0.0, 1.0) * vignette;
    o_color = vec4(mix(source, tinted, progress), 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. Here v runs down the image, the
// reverse of mesh uvs, which is why the flip happens for bottom-up textures instead of ordinary
// ones. Location 1 holds the uv, not a normal, so the mesh attribute layout does not fit this
// program.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
uniform bool u_rows_bottom_up;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_uv = u_rows_bottom_up ? vec2(a_uv.x, 1.0 - a_uv.y) : a_uv;
    v_color = a_color;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// Draws four vertices as a strip with corners from (-0.5, -0.5) to (0.5, 0.5). The turned corner
// is added after the view transform, which keeps the quad facing the camera, and the size is its
// full width in view units. A rotation of a quarter turn takes the top (0, 0.5) to the right (0.5,
// 0), so positive angles go clockwise. `v_world` is the particle's centre, so the whole quad gets
// one fog amount.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 i_position_size;
layout(location = 1) in vec4 i_color;
layout(location = 2) in float i_rotation;  // radians, clockwise on screen
uniform mat4 u_view;
uniform mat4 u_projection;
uniform bool u_rows_bottom_up;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) - 0.5;  // strip order
    float s = sin(i_rotation), c = cos(i_rotation);
    vec2 turned = vec2(c * corner.x + s * corner.y, -s * corner.x + c * corner.y);
    vec4 view_position = u_view * vec4(i_position_size.xyz, 1.0);
    view_position.xy += turned * i_position_size.w;
    gl_Position = u_projection * view_position;
    v_uv = vec2(corner.x + 0.5, u_rows_bottom_up ? corner.y + 0.5 : 0.5 - corner.y);
    v_world = i_position_size.xyz;
    v_color = i_color;
}
)";

// Its inputs match the outputs of both the line and the particle vertex sources by name and type,
// so a change to one of the three has to be made in the others. Fog changes the colour and leaves
// alpha as it was.
const char* const kEffectFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * u_color * v_color;
    c.rgb = apply_fog(c.rgb, v_world);
    o_color = c;
}
)";

// Rotation is done in pixels before the change to clip space, so a turned rect keeps its shape on
// a screen that is not square. The pivot is a fraction of the rect, with (0.5, 0.5) at its centre.
// On an 800 by 600 screen, pixel (400, 150) lands at (0, 0.5). `v_local` is the corner before
// rotation, so a partial fill turns with the rect, while the clip rect stays aligned to the
// screen.
const char* const kUiVertex = R"(
layout(location = 0) in vec4 i_rect;      // x, y, w, h in pixels from the top left
layout(location = 1) in vec4 i_uv;        // u0, v0, u1, v1 with v down
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec4 i_clip;      // x, y, w, h
layout(location = 4) in vec4 i_fill;      // method, amount, origin, clockwise
layout(location = 5) in vec3 i_rotation;  // radians clockwise, pivot in the rect
uniform vec2 u_screen;
uniform bool u_rows_bottom_up;
out vec2 v_local;
out vec2 v_uv;
flat out vec4 v_color;
flat out vec4 v_clip;
flat out vec4 v_fill;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
    vec2 pivot = i_rect.xy + i_rotation.yz * i_rect.zw;
    vec2 p = i_rect.xy + corner * i_rect.zw - pivot;
    float s = sin(i_rotation.x), c = cos(i_rotation.x);
    p = vec2(c * p.x - s * p.y, s * p.x + c * p.y) + pivot;  // y is down: clockwise
    gl_Position = vec4(p.x / u_screen.x * 2.0 - 1.0, 1.0 - p.y / u_screen.y * 2.0, 0.0, 1.0);
    v_local = corner;
    vec2 uv = mix(i_uv.xy, i_uv.zw, corner);
    v_uv = u_rows_bottom_up ? vec2(uv.x, 1.0 - uv.y) : uv;
    v_color = i_color;
    v_clip = i_clip;
    v_fill = i_fill;
}
)";

// gl_FragCoord counts from the bottom, so `u_screen.y` must be the height of a viewport that
// starts at 0 for the clip to line up. The clip's right and bottom edges are exclusive: x 10 with
// width 5 keeps pixels 10 to 14. Method 1 fills from the left or right, 2 from the bottom or top,
// and others but 0 fill radially from the bottom, right, top or left for origins 0 to 3. With
// origin 2, clockwise and amount 0.25, the top right quarter shows, since a point straight right
// measures exactly a quarter turn.
const char* const kUiFragment = R"(
in vec2 v_local;
in vec2 v_uv;
flat in vec4 v_color;
flat in vec4 v_clip;
flat in vec4 v_fill;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec2 u_screen;
const float kTurn = 6.28318531;
bool filled(vec2 local) {
    int method = int(v_fill.x + 0.5);
    float amount = v_fill.y;
    if (method == 0 || amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    int origin = int(v_fill.z + 0.5);
    if (method == 1) return (origin == 0 ? local.x : 1.0 - local.x) <= amount;
    if (method == 2) return (origin == 0 ? 1.0 - local.y : local.y) <= amount;
    // Radial: the angle from the origin's direction, in the fill's sense, of a turn.
    vec2 p = vec2(local.x - 0.5, 0.5 - local.y);
    vec2 o = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0)
           : origin == 2 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
    float a = atan(o.x * p.y - o.y * p.x, dot(o, p));  // counter-clockwise
    if (v_fill.w > 0.5) a = -a;
    if (a < 0.0) a += kTurn;
    return a <= amount * kTurn;
}
void main() {
    vec2 px = vec2(gl_FragCoord.x, u_screen.y - gl_FragCoord.y);
    if (px.x < v_clip.x || px.y < v_clip.y || px.x >= v_clip.x + v_clip.z ||
        px.y >= v_clip.y + v_clip.w) discard;
    if (!filled(v_local)) discard;
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

}  // namespace engine::render::shaders
