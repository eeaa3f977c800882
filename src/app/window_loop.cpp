/*
 * Drives the world frame by frame, either live in a window or offscreen for one picture. A window
 * pass moves input events to the engine, lets the session act, runs the world, draws the view and
 * presents it; the time the present took then goes to the pacer, which decides whether the loop
 * must sleep. The offscreen run uses a fixed frame time instead and draws only after its last
 * frame. Both apply the stored quality before the first frame and tie the renderer to the world's
 * mesh releases.
 */
#include "app/window_loop.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/runner.h"
#include "app/view.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_output.h"
#include "engine/input/input.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/scene/quality.h"
#include "engine/render/scene/render_assets.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "platform/device.h"

namespace app {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;

// Keeps the renderer's GPU copies in step with the meshes the world frees, for as long
// as the renderer lives.
class MeshReleaseHook {
public:
    MeshReleaseHook(engine::World& world, engine::render::GlRenderer& renderer) : world_(world) {
        engine::render_assets(world).on_mesh_released([&renderer](const engine::Mesh* m) { renderer.forget_mesh(m); });
    }
    // The callback holds a reference to the renderer, so it has to be removed while the renderer
    // still exists; a hook is therefore declared after its renderer and destroyed before it.
    ~MeshReleaseHook() { engine::render_assets(world_).on_mesh_released(nullptr); }
    MeshReleaseHook(const MeshReleaseHook&) = delete;
    MeshReleaseHook& operator=(const MeshReleaseHook&) = delete;

private:
    engine::World& world_;
};

// Seconds win over frames and are turned into a count of 60ths, rounded to the nearest: 2.5 s
// gives 150 frames, however long those take on the clock. With neither option the result is -1,
// which the window loop takes as no limit.
long frame_limit(const Options& o) {
    if (o.seconds) return static_cast<long>(*o.seconds / kFrameTime + 0.5);
    return o.frames.value_or(-1);
}

// User and kernel time of the whole process, all threads together. Divided by wall time it gives
// the cores in use: 3 s of it in 2 s of wall time is 1.5 cores.
double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
}  // namespace

// With a swap interval set the pacer starts by watching, without one it sleeps from the first
// frame. A rate of 0 or less leaves the period at zero, which turns after_present into a no-op.
FramePacer::FramePacer(int fps, bool swap_interval_set) {
    if (fps <= 0) return;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    pacing_ = !swap_interval_set;
    watching_ = swap_interval_set;
    deadline_ = Clock::now();
}

void FramePacer::after_present(Clock::duration present_took) {
    if (period_ == Clock::duration::zero()) return;
    const Clock::time_point now = Clock::now();
    if (watching_) {
        // A present that waits for the display blocks until its next refresh: a good part
        // of a period on average, whether the frame was quick or slow. These returned at once.
        presenting_ += present_took;
        if (++watched_ == kWatchedFrames) {
            watching_ = false;
            // At 60 fps the period is about 16.7 ms, so 20 presents span 333 ms and the threshold
            // is near 42 ms: presents averaging under about 2.1 ms switch the sleeping on. The
            // verdict is reached once and stays.
            pacing_ = presenting_ < period_ * kWatchedFrames / 8;
            deadline_ = now;
        }
    }
    if (!pacing_) return;
    // The deadline advances from the previous deadline, not from now, so a sleep that wakes 1 ms
    // late makes the next wait 1 ms shorter instead of slowing the rate.
    deadline_ += period_;
    if (deadline_ < now - period_) deadline_ = now;  // a long frame: start afresh, no catching up
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

bool run_window(engine::World& world, const Options& options, std::string& error, Session* session) {
    using engine::render::InputEvent;
    if (!engine::render::Window::display_available()) {
        error = "no display to open a window on";
        return false;
    }
    engine::render::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = options.fps > 0;
    auto window = engine::render::Window::open(wo, error);
    if (!window) return false;
    const std::string renderer_name = window->renderer_name();
    // The renderer's name is known only once the window is open. The choice must be stored before
    // the next call reads it, or a first run would start at the engine's own level.
    choose_first_run_quality(world, renderer_name);
    apply_stored_quality(world);
    FramePacer pacer(options.fps, window->swap_interval_set());
    engine::render::GlRenderer renderer;
    MeshReleaseHook release_hook(world, renderer);
    View view;
    engine::install_audio(world, std::make_unique<engine::SdlAudioOutput>());
    platform::Device& device = platform::device(world);
    device.headless = false;
    device.apply_screen_sleep();  // the window's video starts with the screen kept awake
    engine::Input* input = world.service<engine::Input>();
    // With a null input the loop below forwards no events, screen size or dpi, but it still
    // handles quitting and F11.
    if (session && session->replaying()) input = nullptr;  // the recording's input, not the window's

    std::vector<InputEvent> events;
    events.reserve(64);
    const long limit = frame_limit(options);
    auto last = std::chrono::steady_clock::now();
    const auto started = last;
    const double cpu_started = cpu_seconds();
    long frame = 0;
    for (; limit < 0 || frame < limit; ++frame) {
        events.clear();
        window->poll_events(events);
        bool quit = false;
        for (const InputEvent& e : events) {
            if (e.type == InputEvent::Type::Quit) quit = true;
            if (e.type == InputEvent::Type::KeyDown && e.name == "f11" && !e.repeat) window->toggle_fullscreen();
            if (input) input->push(e);
        }
        // A quit the game asks for during a frame is seen here on the next pass, after that frame
        // was presented.
        if (quit || device.quit_requested()) break;
        int w = 0, h = 0;
        window->drawable_size(w, h);
        // Repeated each pass, ahead of the world's frame, because resizing or F11 can change the
        // size between frames.
        if (input) {
            input->set_screen_size(w, h);
            input->set_dpi(window->dpi());
        }
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stall moves the game by a quarter second at most: after 2 s the other 1.75 s are
        // dropped, since last has already advanced. The session comes after the clamp, so a
        // replay's recorded time replaces the clamped value.
        dt = std::clamp(dt, 0.0f, 0.25f);
        if (session) dt = session->before_frame(dt);
        world.frame(dt);
        if (session) session->after_frame();
        renderer.render(view.build(world, w, h), w, h);
        // Only the swap is timed; including the drawing would make a slow renderer look like a
        // display that waits.
        const auto present_start = std::chrono::steady_clock::now();
        window->swap_buffers();
        pacer.after_present(std::chrono::steady_clock::now() - present_start);
        if (session && session->finished()) break;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int w = 0, h = 0;
    window->drawable_size(w, h);
    std::printf("window: %dx%d, renderer %s, quality %d, %ld frames in %.2f s, %.1f fps, %.2f cores%s\n", w, h,
                renderer_name.c_str(), engine::quality_settings(world).level(), frame, wall,
                wall > 0 ? static_cast<double>(frame) / wall : 0.0, wall > 0 ? (cpu_seconds() - cpu_started) / wall : 0.0,
                pacer.pacing() ? ", paced by sleeping" : "");
    return true;
}

bool run_screenshot(engine::World& world, const Options& options, std::string& error) {
    const int w = options.width, h = options.height;
    auto context = engine::render::OffscreenContext::create(w, h, error);
    if (!context) return false;
    if (engine::Input* input = world.service<engine::Input>()) input->set_screen_size(w, h);
    apply_stored_quality(world);  // the picture the player's settings draw
    engine::render::GlRenderer renderer;
    MeshReleaseHook release_hook(world, renderer);
    View view;
    // Without a limit the -1 becomes 1, so at least one frame has run before the picture is drawn.
    const long frames = std::max(1L, frame_limit(options));
    for (long i = 0; i < frames; ++i) world.frame(kFrameTime);
    renderer.render(view.build(world, w, h), w, h, context->framebuffer());
    return engine::render::write_png(options.screenshot,
                                     engine::render::read_pixels(context->framebuffer(), w, h), error);
}

}  // namespace app
