/*
 * Flattens the world into a RenderFrame: the enabled components of each kind are gathered into
 * reused lists, then turned into cameras, light, mesh draws, lines and particles. The steps in
 * collect_scene depend on their order, because the terrain step picks its eye from the cameras
 * already in the frame, and terrain and particles both read the frame's quality level. Mesh draws
 * carry pointers to meshes and materials owned elsewhere, so those must stay alive until the frame
 * has been drawn. Lines and particles are copied into arrays of the frame itself.
 */
#include "engine/render/scene/collect_scene.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/matrix.hpp>

#include "engine/render/scene/rendering.h"
#include "engine/terrain/terrain_component.h"

namespace engine::render {

namespace {

// The components of one frame; reused, so a warmed frame allocates nothing.
struct Scratch {
    std::vector<Camera*> cameras;
    std::vector<engine::Light*> lights;
    std::vector<RenderSettings*> settings;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particles;
    std::vector<Terrain*> terrains;
    std::vector<Sea*> seas;
};

template <class T>
void gather(const World& world, std::vector<T*>& out) {
    out.clear();
    world.find_components(out);  // active objects only, in creation order
    // The lookup already leaves out inactive objects; this removes components switched off by
    // themselves. erase_if keeps the order, so front() of a list is the earliest created one.
    std::erase_if(out, [](const T* c) { return !c->enabled(); });
}

// Clamped before the cast, so layer -1 becomes 0 and not 4294967295. The range 0..31 matches the
// 32 bits of a camera's culling mask.
uint32_t layer_of(const Component& c) { return static_cast<uint32_t>(std::clamp(c.object().layer(), 0, 31)); }

void collect_cameras(Scratch& s, RenderFrame& frame, const RenderSettings* settings, int width, int height) {
    // Insertion sort: stable and allocation-free, and there are only a few cameras.
    auto& cams = s.cameras;
    for (size_t i = 1; i < cams.size(); ++i) {
        Camera* c = cams[i];
        size_t j = i;
        // The strict comparison leaves equal depths in creation order: depths 1, 0, 0 come out as
        // first 0, second 0, then 1.
        for (; j > 0 && cams[j - 1]->depth > c->depth; --j) cams[j] = cams[j - 1];
        cams[j] = c;
    }
    int rank = 0;
    for (const Camera* c : cams) {
        CameraView v = c->view(rank++, width, height);
        // Without settings the view keeps its default sky colours.
        if (settings) {
            v.sky_top = settings->sky_top_color;
            v.sky_horizon = settings->sky_horizon_color;
        }
        frame.cameras.push_back(v);
    }
}

void collect_light(const Scratch& s, RenderFrame& frame) {
    // The frame is reused, so fog or ambient from settings that have since been disabled would
    // linger without this reset.
    frame.light = render::Light{};
    if (!s.settings.empty()) {
        const RenderSettings& r = *s.settings.front();
        frame.light.ambient = r.ambient_light;
        frame.light.fog = r.fog;
        frame.light.fog_mode = r.fog_mode;
        frame.light.fog_color = r.fog_color;
        frame.light.fog_start = r.fog_start_distance;
        frame.light.fog_end = r.fog_end_distance;
        frame.light.fog_density = r.fog_density;
    }
    if (s.lights.empty()) {
        // No light means no sun, but the ambient and fog set above still apply.
        frame.light.sun_intensity = 0.0f;
        return;
    }
    // Only the first created light is used; further ones have no effect on the frame.
    const engine::Light& sun = *s.lights.front();
    frame.light.sun_direction = sun.direction();
    frame.light.sun_color = sun.color;
    frame.light.sun_intensity = std::max(sun.intensity, 0.0f);
}

void collect_meshes(const Scratch& s, RenderFrame& frame) {
    for (const MeshRenderer* r : s.meshes) {
        const Mesh* mesh = r->drawn_mesh();
        if (!mesh) continue;
        MeshDraw d;
        d.mesh = mesh;
        d.material = r->drawn_material();
        d.model = r->transform().local_to_world();
        d.tint = r->tint;
        d.layer = layer_of(*r);
        d.cast_shadows = r->cast_shadows;
        frame.meshes.push_back(d);
    }
}

void collect_terrains(const World& world, const Scratch& s, RenderFrame& frame) {
    RenderAssets* assets = world.service<RenderAssets>();
    // Falls back to a plain mesh when the world has no RenderAssets, so terrain can be collected
    // without that service.
    const TerrainSurface::MeshMaker make = [assets] { return assets ? assets->create_mesh() : std::make_shared<Mesh>(); };
    // Far chunks drawn coarser, by their distance from the main camera (the first screen
    // camera that draws the world).
    Vec3 eye(0.0f);
    bool seen = false;
    // The cameras are already sorted, so this takes the lowest depth. Cameras that draw to a
    // texture, or that clear only depth or nothing, are passed over, so an overlay does not decide
    // the terrain's detail.
    for (const CameraView& c : frame.cameras)
        if (!seen && c.target.id == 0 && (c.clear == CameraView::Clear::Color || c.clear == CameraView::Clear::Sky)) {
            // The inverse of the view maps camera space to the world, and its fourth column is the
            // camera's position.
            eye = Vec3(glm::inverse(c.view)[3]);
            seen = true;
        }
    // With no such camera the eye is just the world origin, so a very large detail value replaces
    // the one from the quality level.
    const float detail = seen ? quality_settings(frame.quality).terrain_detail : 1e9f;
    for (const Terrain* t : s.terrains) {
        const TerrainSurface& surface = t->surface(make);
        const Mat4 model = t->terrain_data().local_to_world();
        // The eye is brought into the terrain's own space once per terrain, where drawn_chunk
        // compares it with the chunks.
        const Vec3 local_eye = Vec3(glm::inverse(model) * Vec4(eye, 1.0f));
        for (size_t i = 0; i < surface.chunks().size(); ++i) {
            MeshDraw d;
            d.mesh = &surface.drawn_chunk(i, local_eye, detail);
            d.material = &surface.material();
            d.model = model;
            d.layer = layer_of(*t);
            d.cast_shadows = t->cast_shadows;
            d.shadow_from_back_faces = true;
            frame.meshes.push_back(d);
        }
    }
}

void collect_seas(const World& world, const Scratch& s, RenderFrame& frame) {
    RenderAssets* assets = world.service<RenderAssets>();
    for (const Sea* sea : s.seas) {
        MeshDraw d;
        d.mesh = sea->drawn_mesh(assets);
        d.material = &sea->drawn_material();
        d.model = sea->model();
        d.layer = layer_of(*sea);
        d.cast_shadows = false;
        frame.meshes.push_back(d);
    }
}

// Appends a line over the points pushed since `first`.
void finish_line(RenderFrame& frame, LineDraw style, size_t first) {
    // Lines refer to their points by index, not by pointer, because line_points may reallocate as
    // later lines are added. The call must follow directly after a line's points: with first 5 and
    // 9 points stored, the count is 4.
    style.first_point = static_cast<uint32_t>(first);
    style.point_count = static_cast<uint32_t>(frame.line_points.size() - first);
    frame.lines.push_back(style);
}

void collect_lines(const Scratch& s, RenderFrame& frame) {
    for (const LineRenderer* l : s.lines) {
        // Checked before anything is pushed, so a skipped line leaves no stray points behind.
        if (l->position_count() < 2) continue;
        LineDraw style;
        style.material = l->drawn_material();
        style.layer = layer_of(*l);
        style.start_width = l->start_width;
        style.end_width = l->end_width;
        style.start_color = l->start_color;
        style.end_color = l->end_color;
        const size_t first = frame.line_points.size();
        if (l->use_world_space) {
            frame.line_points.insert(frame.line_points.end(), l->positions.begin(), l->positions.end());
        } else {
            const Mat4& m = l->transform().local_to_world();
            // Points are brought into world space here, so both kinds of line reach the frame in
            // the same space.
            for (const Vec3& p : l->positions) frame.line_points.push_back(Vec3(m * Vec4(p, 1.0f)));
        }
        finish_line(frame, style, first);
    }
    for (const TrailRenderer* t : s.trails) {
        const int n = t->point_count();
        const Vec3 head = t->transform().position();
        // While emitting, the trail is joined to the object's current position, unless the newest
        // stored point is already there, which would add a segment of zero length. The n == 0 test
        // must come first, as it keeps point(n - 1) from being asked for -1.
        const bool with_head = t->emitting && (n == 0 || t->point(n - 1) != head);
        // One stored point and a separate head make a line; one stored point without a head does
        // not.
        if (n + (with_head ? 1 : 0) < 2) continue;
        LineDraw style;
        style.material = t->drawn_material();
        style.layer = layer_of(*t);
        style.start_width = t->start_width;
        style.end_width = t->end_width;
        style.start_color = t->start_color;
        style.end_color = t->end_color;
        const size_t first = frame.line_points.size();
        if (with_head) frame.line_points.push_back(head);
        // Walks from the newest point to the oldest, so the start width and colour sit at the
        // object and the end ones at the tail.
        for (int i = n - 1; i >= 0; --i) frame.line_points.push_back(t->point(i));
        finish_line(frame, style, first);
    }
}

void collect_particles(const Scratch& s, RenderFrame& frame) {
    uint64_t total = 0;
    // The total over all systems is needed before the first one is drawn, so that they can share
    // the budget in proportion.
    for (const ParticleSystem* p : s.particles) total += static_cast<uint64_t>(p->particle_count());
    const uint64_t budget = quality_settings(frame.quality).particle_budget;
    for (const ParticleSystem* p : s.particles) {
        const auto live = p->particles();
        const uint64_t count = live.size();
        if (count == 0) continue;
        // With 30000 particles and a budget of 10000, a system of 6000 keeps 2000. Rounding down
        // keeps the sum within the budget but can leave a tiny system with none. The division is
        // reached only when total exceeds the budget, so total is not zero there.
        const uint64_t keep = total > budget ? count * budget / total : count;
        if (keep == 0) continue;
        // Opened only once something is sure to be drawn, so no batch is empty.
        frame.begin_particles(p->drawn_material(), layer_of(*p));
        const Mat4 to_world = p->to_world();
        // Spreads the kept particles over the whole list instead of cutting off its end: 4 out of
        // 6 picks 0, 1, 3 and 4. With nothing to drop, the index is simply i.
        for (uint64_t i = 0; i < keep; ++i) frame.add_particle(p->draw(live[i * count / keep], to_world));
    }
}

}  // namespace

void collect_scene(const World& world, RenderFrame& frame, int width, int height) {
    // One set of lists per thread. The pointers in it are valid only for the call that gathered
    // them.
    thread_local Scratch s;
    frame.cameras.clear();
    frame.meshes.clear();
    frame.lines.clear();
    frame.line_points.clear();
    frame.particle_batches.clear();
    frame.particles.clear();

    // A zero-sized window still gives at least one pixel, so the sizes below stay positive.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Set before anything is collected, so code that asks for the screen size during this frame
    // gets the new one.
    if (RenderSystem* r = world.service<RenderSystem>()) r->set_screen_size(width, height);
    // Without the service the frame keeps the quality level it came with.
    if (const engine::QualitySettings* q = world.service<engine::QualitySettings>()) frame.quality = q->level();
    frame.time = static_cast<float>(world.time().real_time());

    gather(world, s.cameras);
    gather(world, s.lights);
    gather(world, s.settings);
    gather(world, s.meshes);
    gather(world, s.lines);
    gather(world, s.trails);
    gather(world, s.particles);
    gather(world, s.terrains);
    gather(world, s.seas);

    collect_light(s, frame);
    // Has to run before collect_terrains, which looks for its eye in frame.cameras.
    collect_cameras(s, frame, s.settings.empty() ? nullptr : s.settings.front(), width, height);
    collect_meshes(s, frame);
    collect_terrains(world, s, frame);
    collect_seas(world, s, frame);
    collect_lines(s, frame);
    collect_particles(s, frame);
}

}  // namespace engine::render
