#pragma once
// The first-person kit's gun in the player's hands: fires bullet copies along the view at
// `fireRate` while "Fire" is held, from a magazine that "Reload" refills from the reserve,
// spread by `spread` degrees (less while aiming); "Zoom" aims, narrowing the main camera's
// view to `zoomFov` and setting `zoomed`; each shot plays `kickClip` on the camera's rig.
// A dead player's gun ignores the controls.
#include <string>

#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace platform {

class PlayerHitPoints;

class PlayerWeapon : public engine::Component {
public:
    engine::Ref<engine::SceneObject> bulletPrefab;  // a fast body tagged "Bullet"
    float fireRate = 0.1f;         // seconds between shots
    int bulletsPerClip = 30;
    int bulletsLeft = 30;          // in the magazine
    int ammo = 300;                // in reserve
    float reloadTime = 1.5f;       // seconds
    float spread = 1.5f;           // degrees off the view, at most, from the hip
    float zoomSpread = 0.3f;       // degrees, aiming
    float bulletSpeed = 150;       // units/s
    float damage = 25;             // hit points per bullet
    float normalFov = 60;          // degrees, the main camera's view
    float zoomFov = 35;            // degrees, aiming
    float zoomSpeed = 8;           // view change per second, as a fraction of the gap
    std::string kickClip = "camera_kick";  // played on the camera's rig at each shot ("": none)
    engine::ClipRef fireSound;
    engine::ClipRef reloadSound;
    bool zoomed = false;
    bool reloading = false;
    double nextFireTime = 0;       // scaled seconds

    void on_create();
    void on_frame();
    // Refills the magazine after `reloadTime`; nothing while reloading, full or out of reserve.
    void Reload();
    // One shot along the view now, whatever the fire rate; false with an empty magazine.
    bool fire_once();

    static void describe(engine::Describe<PlayerWeapon>& d);

private:
    engine::Routine reload();
    void kick(const engine::Transform& view);
    void aim(float dt);
    engine::Ref<PlayerHitPoints> hit_points_;
};

// Copies a bullet template at `from` heading along `dir` at `speed`, carrying `damage`,
// shot by `shooter` (whose position the victims see as the attacker's).
engine::Ref<engine::SceneObject> fire_bullet(engine::World& world, const engine::Ref<engine::SceneObject>& tpl,
                                             engine::Vec3 from, engine::Vec3 dir, float speed, float damage,
                                             engine::SceneObject* shooter);

}  // namespace platform
