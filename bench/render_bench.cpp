// Renderer figures on the software rasteriser at 1280x720: 500 boxes and spheres over 10
// materials, 200 particles, trails, and a canvas of ~100 quads and text runs. Reports
// frames per second (frame drawn and finished), the CPU time of the render call alone,
// and allocations per steady frame; and, frame for frame in one loop, our renderer
// against a bare OpenGL draw of the same scene (render_bench_bare.h): the ratio of their
// times. Levels 3-5 draw at the full size (4 and 5, with shadows and light on each pixel,
// are the goal rows; 3 lights each vertex while the bare draw lights each pixel); level 0
// draws the world at half the size and stretches it.
//
//   render_bench [--screenshot=PATH] [--window] [benchmark flags]
//     PATH: a PNG of the scene. --window: draw into a presenting window (run it under
//     xvfb-run); it fails when no window opens rather than measure offscreen.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <epoxy/gl.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <algorithm>

#include <glm/ext/matrix_transform.hpp>

#include "engine/mesh_primitives.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture_recipes.h"
#include "engine/render/window.h"
#include "render_bench_bare.h"

namespace {

using namespace engine;
using namespace engine::render;

constexpr int kWidth = 1280, kHeight = 720;

TextureRef recipe(const char* name) {
    return std::make_shared<Texture>(
        load_texture_recipe(std::string(SEPAR_ASSET_DIR) + "/textures/" + name + ".json"));
}

// Everything the frame points at, made once: what a loaded scene would hold.
struct Scene {
    Mesh box = make_box(), sphere = make_sphere(16), ground = make_plane(1);
    std::vector<Material> materials = std::vector<Material>(10);
    Material ground_material, smoke, sparks, trail;
    TextureRef checker = recipe("checker"), ring = recipe("ring"), circle = recipe("circle"),
               button = recipe("button"), white = recipe("white");
    std::shared_ptr<Texture> atlas = std::make_shared<Texture>();
    std::vector<GlyphQuad> glyphs;

    Scene() {
        for (size_t i = 0; i < materials.size(); ++i) {
            Material& m = materials[i];
            const float t = static_cast<float>(i) / 10.0f;
            m.color = Color{0.3f + 0.7f * t, 0.8f - 0.5f * t, 0.4f + 0.3f * std::sin(t * 6.0f), 1};
            m.shader = i == 8 ? Shader::Unlit : Shader::Lit;
            if (i % 3 == 0) m.texture = checker;
            if (i == 9) {
                m.shader = Shader::UnlitTransparent;
                m.color.a = 0.5f;
            }
        }
        ground_material.color = Color{0.45f, 0.5f, 0.35f, 1};
        ground_material.texture = checker;
        ground_material.texture_scale_offset = Vec4(20, 20, 0, 0);
        smoke.shader = Shader::UnlitTransparent;
        smoke.texture = circle;
        smoke.color = Color{0.6f, 0.6f, 0.6f, 0.4f};
        sparks.shader = Shader::Additive;
        sparks.texture = circle;
        sparks.color = Color{1, 0.7f, 0.3f, 1};
        trail.shader = Shader::Additive;
        // A stand-in glyph atlas: 16 x 16 cells of 16 px, each a filled block.
        atlas->width = atlas->height = 256;
        atlas->format = TextureFormat::Alpha8;
        atlas->pixels.assign(256 * 256, 0);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                if (x % 16 > 2 && x % 16 < 13 && y % 16 > 1 && y % 16 < 14)
                    atlas->pixels[static_cast<size_t>(y * 256 + x)] = 255;
            }
        }
        for (int i = 0; i < 24; ++i) {
            const float u = static_cast<float>(i % 16) / 16.0f,
                        v = static_cast<float>(i / 16) / 16.0f;
            const float x = static_cast<float>(i) * 9.0f;
            glyphs.push_back(GlyphQuad{x, 0, x + 9, 14, u, v, u + 1.0f / 16, v + 1.0f / 16});
        }
    }

    // Refills the frame as the scene code would each frame.
    void fill(RenderFrame& f, float time, int quality) const {
        f.clear();
        f.quality = quality;
        f.time = time;
        f.light.fog = true;
        f.light.fog_start = 40.0f;
        f.light.fog_end = 160.0f;
        CameraView cam;
        const Quat turn = glm::angleAxis(time * 0.3f, Vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(12.0f), Vec3(1, 0, 0));
        cam.view = look_view(Vec3(0, 6, 0) + turn * Vec3(0, 0, -30), turn);
        cam.projection = perspective_lh(60.0f, static_cast<float>(kWidth) / kHeight, 0.3f, 300.0f);
        f.cameras.push_back(cam);

        f.meshes.push_back(MeshDraw{&ground, &ground_material, glm::scale(Mat4(1), Vec3(12, 1, 12)),
                                    Color{}, 0, false});
        for (int i = 0; i < 500; ++i) {
            const float a = static_cast<float>(i) * 2.39996f,
                        r = 4.0f + std::sqrt(static_cast<float>(i)) * 2.2f;
            const Vec3 at(std::cos(a) * r, 0.6f + static_cast<float>(i % 5) * 0.5f,
                          std::sin(a) * r);
            const Mat4 model = glm::rotate(glm::translate(Mat4(1), at), a, Vec3(0, 1, 0));
            f.meshes.push_back(MeshDraw{i % 2 ? &box : &sphere,
                                        &materials[static_cast<size_t>(i % 10)], model, Color{}, 0,
                                        true});
        }
        f.begin_particles(&smoke, 0);
        for (int i = 0; i < 100; ++i) {
            const float k = static_cast<float>(i);
            f.add_particle(ParticleDraw{Vec3(std::sin(k) * 3, 1 + k * 0.08f, std::cos(k) * 3), 1.5f,
                                        Color{}, k * 7});
        }
        f.begin_particles(&sparks, 0);
        for (int i = 0; i < 100; ++i) {
            const float k = static_cast<float>(i);
            f.add_particle(
                ParticleDraw{Vec3(8 + std::sin(k * 3) * 2, 1 + std::fmod(k * 0.37f + time, 4.0f),
                                  std::cos(k * 3) * 2),
                             0.3f, Color{}, 0});
        }
        for (int t = 0; t < 8; ++t) {
            Vec3 points[16];
            for (int i = 0; i < 16; ++i) {
                const float k = static_cast<float>(i) * 0.4f + static_cast<float>(t);
                points[i] =
                    Vec3(std::cos(k) * 12, 2 + static_cast<float>(t) * 0.5f, std::sin(k) * 12);
            }
            f.add_line(LineDraw{&trail, 0, 0, 0, 0.4f, 0.05f, Color{1, 0.9f, 0.5f, 1},
                                Color{1, 0.3f, 0.1f, 0}},
                       points);
        }
        // The canvas: a grid of buttons and icons, gauges with fill amounts and text.
        for (int i = 0; i < 100; ++i) {
            UiQuad q;
            const float x = 20.0f + static_cast<float>(i % 20) * 62.0f,
                        y = 20.0f + static_cast<float>(i / 20) * 40.0f;
            q.rect = Vec4(x, y, 56, 32);
            q.texture = i % 4 == 0 ? button : i % 4 == 1 ? ring : i % 4 == 2 ? circle : white;
            q.color = Color{1, 1, 1, 0.8f};
            if (i % 5 == 0) q.fill = UiFill{FillMethod::Radial360, 0.7f, 2, true};
            f.ui.emplace_back(q);
        }
        for (int r = 0; r < 20; ++r) {
            UiGlyphRun run;
            run.atlas = atlas;
            run.origin = Vec2(40.0f + static_cast<float>(r % 4) * 300.0f,
                              260.0f + static_cast<float>(r / 4) * 24.0f);
            run.color = Color{1, 1, 0.8f, 1};
            f.add_glyph_run(run, glyphs);
        }
    }
};

struct Bench {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<bare::Renderer> bare;
    Scene scene;
    RenderFrame frame;

    static Bench* make(bool in_window, std::string& error) {
        auto b = std::make_unique<Bench>();
        if (in_window) {
            WindowOptions wo;
            wo.width = kWidth;
            wo.height = kHeight;
            wo.vsync = false;
            b->window = Window::open(wo, error);
            if (!b->window) return nullptr;
        } else {
            b->context = OffscreenContext::create(kWidth, kHeight, error);
            if (!b->context) return nullptr;
        }
        b->renderer = std::make_unique<GlRenderer>();
        const Scene& s = b->scene;
        b->bare = std::make_unique<bare::Renderer>(
            std::vector<const Mesh*>{&s.box, &s.sphere, &s.ground},
            std::vector<const Texture*>{s.checker.get(), s.ring.get(), s.circle.get(), s.button.get(), s.white.get(),
                                        s.atlas.get()});
        return b.release();
    }
    unsigned target() const { return context ? context->framebuffer() : 0; }
    std::string renderer_name() const { return context ? context->renderer_name() : window->renderer_name(); }
    void draw(float time, int quality) {
        scene.fill(frame, time, quality);
        renderer->render(frame, kWidth, kHeight, target());
    }
    void draw_bare(float time, int quality) {
        scene.fill(frame, time, quality);
        const QualitySettings q = quality_settings(quality);
        bare->draw(frame, kWidth, kHeight, target(), q.shadows ? q.shadow_map_size : 0, q.soft_shadows ? 4 : 1);
    }
    // The frame shown (window) or finished (offscreen): the rasteriser's threads are done.
    void present() {
        if (window) window->swap_buffers();
        glFinish();
    }
};

Bench* g_bench = nullptr;

void BM_RenderFrame(benchmark::State& state) {
    if (g_bench == nullptr) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const int quality = static_cast<int>(state.range(0));
    for (int i = 0; i < 5; ++i) g_bench->draw(static_cast<float>(i) / 60.0f, quality);  // warm up
    glFinish();
    double render_seconds = 0;
    long allocations = 0;
    float time = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        const auto start = std::chrono::steady_clock::now();
        g_bench->draw(time, quality);
        render_seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += g_allocations.load() - before;
        g_bench->present();
        time += 1.0f / 60.0f;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["render_call_ms"] = render_seconds * 1000.0 / frames;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["draw_calls"] = g_bench->renderer->last_stats().draw_calls;
    state.counters["triangles"] = g_bench->renderer->last_stats().triangles;
    state.counters["world_scale"] = quality_settings(quality).resolution_scale;  // of 1280x720
}
// The argument is the quality level.
BENCHMARK(BM_RenderFrame)
    ->Arg(0)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Ours and the bare draw by turns, each frame timed to its end; the ratio of the medians.
void BM_OursOverBare(benchmark::State& state) {
    if (g_bench == nullptr) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const int quality = static_cast<int>(state.range(0));
    const auto timed = [](auto&& draw) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        g_bench->present();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 5; ++i) {
        timed([&] { g_bench->draw(0, quality); });
        timed([&] { g_bench->draw_bare(0, quality); });
    }
    std::vector<double> ours, bare;
    float time = 0;
    for (auto _ : state) {
        ours.push_back(timed([&] { g_bench->draw(time, quality); }));
        bare.push_back(timed([&] { g_bench->draw_bare(time, quality); }));
        time += 1.0f / 60.0f;
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double o = median(ours), b = median(bare);
    state.counters["ours_ms"] = o * 1000.0;
    state.counters["bare_ms"] = b * 1000.0;
    state.counters["ours_over_bare"] = b > 0 ? o / b : 0.0;
    state.counters["world_scale"] = quality_settings(quality).resolution_scale;  // ours; the bare draw: 1
}
// Levels 4 and 5 at 1280x720 against the bare draw with the same shadow map; level 3 lights
// each vertex and level 0 draws the world at 0.50 of the size (the bare draw stays at the
// full size, lit on each pixel).
BENCHMARK(BM_OursOverBare)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    std::string screenshot;
    bool in_window = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            screenshot = argv[i] + 13;
        } else if (std::strcmp(argv[i], "--window") == 0) {
            in_window = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    std::string error;
    g_bench = Bench::make(in_window, error);
    if (g_bench == nullptr) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    if (g_bench == nullptr && in_window) return 1;  // a window measurement never falls back to offscreen
    if (g_bench != nullptr)
        std::printf("OpenGL: %s (%s)\n", g_bench->renderer_name().c_str(),
                    in_window ? "a presenting window" : g_bench->context->backend().c_str());
    if (g_bench != nullptr && !screenshot.empty()) {
        g_bench->draw(1.0f, 5);
        const Image image = read_pixels(g_bench->target(), kWidth, kHeight);
        if (!write_png(screenshot, image, error))
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        g_bench->draw_bare(1.0f, 5);  // the bare draw beside it, to compare by eye
        if (!write_png(screenshot + ".bare.png", read_pixels(g_bench->target(), kWidth, kHeight), error))
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_bench;
    return 0;
}
