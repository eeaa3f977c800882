/*
 * Turns a camera's fields and the pose of its object into matrices, point conversions, pick rays
 * and the CameraView handed to the renderer. Sizes flow one way: the screen size goes through
 * target_size, is cut down by viewport(), and the resulting aspect feeds the projection.
 * World-to-viewport and world-to-screen conversions read the cached result of matrices(), while
 * the opposite direction and the rays undo the projection by hand from the field of view or
 * orthographic size. Both directions therefore have to use the same guards and the same aspect, or
 * a round trip would not return to its starting point.
 */
#include "engine/render/scene/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math.h"
#include "engine/render/scene/render_system.h"
#include "engine/world.h"

namespace engine {

namespace {
// The same guards as perspective_lh / orthographic_lh, so the conversions match the
// matrices the renderer draws with.
constexpr float kMinAspect = 1.0e-4f;
constexpr float kMinW = 1.0e-6f;

// The clamp keeps the half angle below 90 degrees, where the tangent runs off to infinity. 60
// degrees gives tan(30) = 0.577, half the view's height at distance 1.
float tan_half_fov(float fov_deg) { return std::tan(std::clamp(fov_deg, 0.01f, 179.0f) * kDeg2Rad * 0.5f); }
// A zero or negative size becomes a tiny positive height, so the view neither collapses nor flips.
float ortho_half_height(float size) { return std::max(size, 1.0e-5f); }
}  // namespace

void Camera::describe(Describe<Camera>& d) {
    d.field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("depth", &Camera::depth)
        .field("culling_mask", &Camera::culling_mask)
        .field("clear_flags", &Camera::clear_flags)
        .field("background_color", &Camera::background_color)
        .field("orthographic", &Camera::orthographic)
        .field("orthographic_size", &Camera::orthographic_size)
        .field("rect", &Camera::rect)
        .field("target_texture", &Camera::target_texture)
        .field("target_width", &Camera::target_width)
        .field("target_height", &Camera::target_height)
        .field("post_effect", &Camera::post_effect);
}

Camera* Camera::main(const World& world) {
    thread_local std::vector<SceneObject*> tagged;  // reused: the lookup allocates nothing
    // The list outlives the call, so the pointers left by the previous lookup are dropped first.
    tagged.clear();
    world.find_all_with_tag("MainCamera", tagged);
    // A disabled camera does not end the search: later components of the same object, then later
    // tagged objects, still get their turn.
    for (SceneObject* o : tagged) {
        for (Component* c : o->components())
            if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->is_active_and_enabled()) return cam;
    }
    return nullptr;
}

int Camera::screen_width() const {
    int w = 0, h = 0;
    screen_size(world(), w, h);
    return w;
}

int Camera::screen_height() const {
    int w = 0, h = 0;
    screen_size(world(), w, h);
    return h;
}

namespace {
// The pixels of the image a camera draws into: the screen's, or its render target's.
void target_size(const Camera& c, int screen_w, int screen_h, int& w, int& h) {
    w = screen_w;
    h = screen_h;
    // The size overrides count only with a render target, and each axis falls back by itself:
    // target_width 512 with target_height 0 on a 1920x1080 screen gives 512x1080.
    if (c.target_texture > 0) {
        if (c.target_width > 0) w = c.target_width;
        if (c.target_height > 0) h = c.target_height;
    }
}
void target_size(const Camera& c, int& w, int& h) {
    int sw = 0, sh = 0;
    screen_size(c.world(), sw, sh);
    target_size(c, sw, sh, w, h);
}
}  // namespace

// Clamps the edges rather than the width and height, so a rect hanging over the border loses only
// its outside part: x -0.25 with width 0.5 gives x 0, right 0.25, width 0.25. A negative or
// non-finite extent ends as size 0, because the far edge is never allowed below the near one.
Vec4 Camera::viewport() const {
    const auto finite01 = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    const float x = finite01(rect.x), y = finite01(rect.y);
    const float right = std::isfinite(rect.x + rect.z) ? std::clamp(rect.x + rect.z, x, 1.0f) : x;
    const float top = std::isfinite(rect.y + rect.w) ? std::clamp(rect.y + rect.w, y, 1.0f) : y;
    return Vec4(x, y, right - x, top - y);
}

int Camera::pixel_width() const {
    int w = 0, h = 0;
    target_size(*this, w, h);
    // Rounded to nearest, not truncated: a width of 0.3333 on 1920 pixels is 639.94 and counts as
    // 640.
    return static_cast<int>(std::lround(viewport().z * static_cast<float>(w)));
}

int Camera::pixel_height() const {
    int w = 0, h = 0;
    target_size(*this, w, h);
    return static_cast<int>(std::lround(viewport().w * static_cast<float>(h)));
}

float Camera::aspect() const {
    int w = 0, h = 0;
    screen_size(world(), w, h);
    return aspect_at(w, h);
}

// Takes the screen size from the caller, so view() can work for the size being collected while
// aspect() passes the current one.
float Camera::aspect_at(int screen_w, int screen_h) const {
    int w = 0, h = 0;
    target_size(*this, screen_w, screen_h, w, h);
    const Vec4 vp = viewport();
    // Uses the unrounded pixel sizes: the left half of a 1920x1080 screen gives 960 / 1080 =
    // 0.889.
    const float pw = vp.z * static_cast<float>(w), ph = vp.w * static_cast<float>(h);
    // An empty viewport has no shape, so 1 stands in and the division by zero is avoided. The
    // negated comparisons also catch NaN.
    if (!(ph > 0.0f) || !(pw > 0.0f)) return 1.0f;
    return std::max(pw / ph, kMinAspect);
}

Mat4 Camera::view_matrix() const { return render::look_view(transform().position(), transform().rotation()); }

Mat4 Camera::projection_matrix() const { return projection_for(aspect()); }

Mat4 Camera::projection_for(float a) const {
    if (orthographic) return render::orthographic_lh(orthographic_size, a, near_clip, far_clip);
    return render::perspective_lh(field_of_view, a, near_clip, far_clip);
}

// The values are matched to the members of Settings by position, so the two lists must keep the
// same order. A new field that affects the matrices has to be added to both, or matrices() would
// go on returning results built from its old value.
Camera::Settings Camera::settings(int screen_w, int screen_h) const {
    return {rect,          screen_w,   screen_h,  target_texture,   target_width, target_height,
            field_of_view, near_clip, far_clip, orthographic_size, orthographic};
}

// Returns a reference into the camera's own cache, which a later call overwrites once something
// has changed. This const method writes matrices_ without a lock, so calls on one camera must not
// overlap between threads.
const Camera::Matrices& Camera::matrices() const {
    Matrices& m = matrices_;
    // The world matrix is kept while the camera and its parents stay put: comparing its
    // bits is cheaper than walking the parents for the rotation on every call (bits that
    // differ with equal values only build the same matrices again).
    const Mat4& pose = transform().local_to_world();
    int sw = 0, sh = 0;
    // Read on every call, so a resized screen shows up in the settings and forces a rebuild.
    screen_size(world(), sw, sh);
    const Settings now = settings(sw, sh);
    // A NaN in a float setting never equals itself, so such a camera rebuilds on each call instead
    // of reusing the cache.
    if (m.valid && std::memcmp(&m.pose, &pose, sizeof pose) == 0 && m.from == now) return m;
    m.pose = pose;
    m.from = now;
    target_size(*this, sw, sh, m.target_w, m.target_h);
    m.viewport = viewport();
    // Built from position and rotation rather than by inverting the pose, which would let the
    // object's scale into the view.
    m.view = render::look_view(transform().position(), transform().rotation());
    m.view_projection = projection_for(aspect_at(sw, sh)) * m.view;
    m.valid = true;
    return m;
}

namespace {
Vec3 to_viewport(const Mat4& view, const Mat4& view_projection, Vec3 world) {
    // Depth comes from camera space, before the divide, so it stays a distance in world units
    // instead of a clip-space value.
    const float z = (view * Vec4(world, 1.0f)).z;
    const Vec4 clip = view_projection * Vec4(world, 1.0f);
    float w = clip.w;
    // Keeps the divisor away from zero for points level with the eye but preserves its sign, on
    // which the mirroring of points behind the camera depends.
    if (std::fabs(w) < kMinW) w = w < 0.0f ? -kMinW : kMinW;
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, z);
}
Vec3 to_screen(const Vec4& vp, int w, int h, Vec3 v) {
    // The viewport's origin and size are fractions of the whole target: with vp.x 0.5 and vp.z 0.5
    // on 1920 pixels, v.x 0.5 lands at (0.5 + 0.25) * 1920 = 1440.
    return Vec3((vp.x + v.x * vp.z) * static_cast<float>(w), (vp.y + v.y * vp.w) * static_cast<float>(h), v.z);
}
}  // namespace

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    const Matrices& m = matrices();
    return to_viewport(m.view, m.view_projection, world);
}

Vec3 Camera::viewport_to_screen_point(Vec3 v) const {
    int w = 0, h = 0;
    target_size(*this, w, h);
    return to_screen(viewport(), w, h, v);
}

Vec3 Camera::screen_to_viewport_point(Vec3 s) const {
    int w = 0, h = 0;
    target_size(*this, w, h);
    const Vec4 vp = viewport();
    const float pw = vp.z * static_cast<float>(w), ph = vp.w * static_cast<float>(h);
    // Inverse of to_screen: 1440 with the same right-hand viewport gives (1440 - 960) / 960 = 0.5.
    // An empty viewport yields 0 instead of dividing by zero.
    const float x = pw > 0.0f ? (s.x - vp.x * static_cast<float>(w)) / pw : 0.0f;
    const float y = ph > 0.0f ? (s.y - vp.y * static_cast<float>(h)) / ph : 0.0f;
    return Vec3(x, y, s.z);
}

// Called once per target per frame by the head-up display: the target size and viewport
// come with the matrices.
Vec3 Camera::world_to_screen_point(Vec3 world) const {
    const Matrices& m = matrices();
    return to_screen(m.viewport, m.target_w, m.target_h, to_viewport(m.view, m.view_projection, world));
}

// Undoes the projection without inverting a matrix. In perspective the sideways offset grows with
// z: at 60 degrees and aspect 1.778, the point (1, 0.5, 10) lies 0.577 * 1.778 * 10 = 10.26 to the
// right of the axis, and z 0 always gives the camera's position. In orthographic mode z has no
// effect on the offset.
Vec3 Camera::viewport_to_world_point(Vec3 v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    const float a = aspect();
    Vec3 cam;
    if (orthographic) {
        const float h = ortho_half_height(orthographic_size);
        cam = Vec3(nx * h * a, ny * h, v.z);
    } else {
        const float t = tan_half_fov(field_of_view);
        cam = Vec3(nx * t * a * v.z, ny * t * v.z, v.z);
    }
    return transform().position() + transform().rotation() * cam;
}

Vec3 Camera::screen_to_world_point(Vec3 screen) const {
    return viewport_to_world_point(screen_to_viewport_point(screen));
}

Ray Camera::viewport_point_to_ray(Vec2 v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    const float a = aspect();
    // Perspective needs a positive distance, or the origin would collapse onto the eye or fall
    // behind it. Orthographic compares near_clip with itself, so zero and negative values pass
    // unchanged.
    const float near_z = std::max(near_clip, orthographic ? near_clip : 1.0e-5f);
    Vec3 origin, direction;
    if (orthographic) {
        const float h = ortho_half_height(orthographic_size);
        origin = Vec3(nx * h * a, ny * h, near_z);
        direction = Vec3(0.0f, 0.0f, 1.0f);
    } else {
        const float t = tan_half_fov(field_of_view);
        // Has z 1, so scaling it by near_z puts the origin exactly on the near plane.
        const Vec3 through(nx * t * a, ny * t, 1.0f);
        origin = through * near_z;
        direction = normalise(through);
    }
    const Quat q = transform().rotation();
    // Normalised again after the rotation, since a quaternion slightly off unit length would
    // change the length that Ray promises to be 1.
    return Ray{transform().position() + q * origin, normalise(q * direction)};
}

Ray Camera::screen_point_to_ray(Vec2 screen) const {
    const Vec3 v = screen_to_viewport_point(Vec3(screen, 0.0f));
    return viewport_point_to_ray(Vec2(v));
}

render::Material* Camera::post_effect_material() {
    if (post_effect.empty()) return nullptr;
    return &post_effect.instance(world());
}

render::TextureRef Camera::target_texture_ref() {
    // Must come before the cast below, which would turn a negative id into a huge unsigned one.
    if (target_texture <= 0) return nullptr;
    int w = 0, h = 0;
    target_size(*this, w, h);
    return render_assets(world()).render_texture(static_cast<uint32_t>(target_texture), w, h);
}

// Works from the size passed in and does not touch the matrices() cache. The depth written is the
// caller's rank, not the depth field.
render::CameraView Camera::view(int rank, int screen_w, int screen_h) const {
    render::CameraView v;
    v.view = view_matrix();
    v.projection = projection_for(aspect_at(screen_w, screen_h));
    v.viewport = viewport();
    switch (clear_flags) {
        case CameraClearFlags::SolidColor: v.clear = render::CameraView::Clear::Color; break;
        case CameraClearFlags::DepthOnly: v.clear = render::CameraView::Clear::DepthOnly; break;
        case CameraClearFlags::Nothing: v.clear = render::CameraView::Clear::None; break;
        // Skybox lands here, and so does a stored number that matches no enumerator.
        default: v.clear = render::CameraView::Clear::Sky; break;
    }
    v.clear_color = background_color;
    v.depth = rank;
    // The default -1 becomes 32 set bits, one for each layer.
    v.culling_mask = static_cast<uint32_t>(culling_mask);
    if (target_texture > 0) {
        int w = 0, h = 0;
        target_size(*this, screen_w, screen_h, w, h);
        v.target = render::RenderTarget{static_cast<uint32_t>(target_texture), w, h};
    }
    v.post_effect = post_effect.drawn(world());
    return v;
}

}  // namespace engine
