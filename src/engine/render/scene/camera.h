#pragma once
// A camera: what part of the scene is drawn, from where, into which part of the screen
// or which render target. The view is the object's world position and rotation (scale
// is ignored); the camera looks along its +z.
#include <cstdint>

#include "engine/component.h"
#include "engine/describe.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene/named_enum.h"
#include "engine/render/scene/render_assets.h"

namespace engine {

// A half line: origin and unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

// What a camera does to its viewport before drawing (the numbers other engines store).
enum class CameraClearFlags : uint8_t { Skybox = 1, SolidColor = 2, DepthOnly = 3, Nothing = 4 };
ENGINE_NAMED_ENUM_FIELD(CameraClearFlags, {"skybox", 1}, {"solid_color", 2}, {"depth_only", 3},
                        {"nothing", 4})

class Camera : public Component {
public:
    // --- fields
    float field_of_view = 60.0f;   // vertical, degrees (perspective)
    float near_clip = 0.3f;        // metres in front of the camera
    float far_clip = 1000.0f;
    float depth = 0.0f;            // drawing order: lower depth draws first (ties: creation order)
    int culling_mask = -1;         // bit n set: draws objects on layer n (-1: every layer)
    CameraClearFlags clear_flags = CameraClearFlags::Skybox;
    Color background_color{0.19f, 0.30f, 0.47f, 1.0f};  // the solid_color clear
    bool orthographic = false;
    float orthographic_size = 5.0f;  // half the view's height in metres
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport: x, y from the bottom left, width, height (0..1)
    // 0: the screen. Otherwise the id of an offscreen colour image this camera draws
    // into, of target_width x target_height pixels (0: the screen's size); materials
    // show it through RenderAssets::render_texture(id, ...) / target_texture_ref().
    int target_texture = 0;
    int target_width = 0;
    int target_height = 0;
    // Drawn over the camera's image after it renders: a copy or night_vision material;
    // null for none. post_effect_material() gives this camera's own copy to animate.
    MaterialRef post_effect;

    // --- the main camera: the first enabled camera on an active object tagged
    // "MainCamera" (in creation order); null when there is none.
    static Camera* main(const World& world);

    // --- sizes
    int screen_width() const;   // the screen's pixels (the size last set on the RenderSystem)
    int screen_height() const;
    int pixel_width() const;    // of this camera's viewport in its target
    int pixel_height() const;
    float aspect() const;       // viewport width / height
    Vec4 viewport() const;      // `rect` clamped into the unit square

    // --- matrices
    Mat4 view_matrix() const;        // world to camera space
    Mat4 projection_matrix() const;  // camera space to clip space (GL, NDC z -1 at near)

    // --- conversions. Screen points are pixels from the bottom left of the target (the
    // screen, or the render target); viewport points are 0..1 across this camera's
    // viewport. A returned z is the distance in front of the camera along its forward
    // axis: negative for points behind it (whose x and y are then mirrored).
    Vec3 world_to_screen_point(Vec3 world) const;
    Vec3 world_to_viewport_point(Vec3 world) const;
    Vec3 screen_to_viewport_point(Vec3 screen) const;
    Vec3 viewport_to_screen_point(Vec3 viewport) const;
    // The point at viewport (x, y) that lies z in front of the camera.
    Vec3 viewport_to_world_point(Vec3 viewport) const;
    Vec3 screen_to_world_point(Vec3 screen) const;
    // From the near plane through the point (perspective: away from the eye; orthographic:
    // along the camera's forward axis).
    Ray viewport_point_to_ray(Vec2 viewport) const;
    Ray screen_point_to_ray(Vec2 screen) const;

    // --- materials and targets
    render::Material* post_effect_material();  // own copy; null when no post effect is set
    render::TextureRef target_texture_ref();    // null when drawing to the screen

    // The CameraView that collect_scene hands the renderer for a screen of that size
    // (rank: the camera's place in depth order). Sky colours are left to the caller.
    render::CameraView view(int rank, int screen_width, int screen_height) const;
    float aspect_at(int screen_width, int screen_height) const;
    Mat4 projection_for(float aspect) const;

    static void describe(Describe<Camera>& d);

private:
    // View, projection and viewport as last computed, with what they were computed from:
    // the target components call world_to_screen_point once per target per frame, and an
    // unmoved camera builds its matrices once a frame at most.
    // Every field the matrices depend on, but the world matrix (compared by its bits).
    struct Settings {
        Vec4 rect{0.0f};
        int screen_w = 0, screen_h = 0, target_texture = 0, target_width = 0, target_height = 0;
        float field_of_view = 0, near_clip = 0, far_clip = 0, orthographic_size = 0;
        bool orthographic = false;
        bool operator==(const Settings&) const = default;
    };
    Settings settings(int screen_w, int screen_h) const;
    struct Matrices {
        Mat4 pose{1.0f};  // the camera's world matrix
        Settings from;
        Vec4 viewport{0.0f};
        int target_w = 0, target_h = 0;  // the pixels drawn into
        bool valid = false;
        Mat4 view{1.0f}, view_projection{1.0f};
    };
    const Matrices& matrices() const;
    mutable Matrices matrices_;
};

}  // namespace engine
