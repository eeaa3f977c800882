/*
 * Obtains an OpenGL 3.3 core context without a visible window and gives it a framebuffer with
 * colour and depth. create works through the backends, giving each a fresh Native that owns
 * whatever handles it manages to open; a failed one releases them as it is destroyed, and its
 * reason is added to the error text. The Native that succeeds moves into the OffscreenContext with
 * its context already current, which building the framebuffer relies on. Later changes to the
 * framebuffer make the context current again first, because GL object names belong to a context.
 */
#include "engine/render/offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace engine::render {

namespace {

// Client extensions belong to the EGL library and not to a display, so they can be asked for
// before any display is open.
bool has_client_extension(const char* name) {
    return epoxy_has_egl_extension(EGL_NO_DISPLAY, name);
}

// eglGetError reports on the latest EGL call of this thread and then resets, so call this right
// after the failure, before any other EGL call.
std::string egl_error_text() {
    char text[32];
    std::snprintf(text, sizeof text, "EGL error 0x%04x", static_cast<unsigned>(eglGetError()));
    return text;
}

}  // namespace

// Holds either the EGL handles or the SDL ones; a non-null window marks the SDL case. Everything
// starts empty, so the destructor can clean up after an open that stopped halfway.
struct OffscreenContext::Native {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;  // a 1x1 pbuffer where surfaceless is missing
    SDL_Window* window = nullptr;
    SDL_GLContext sdl_context = nullptr;

    // The EGL display stays initialised for the process: eglTerminate would end other
    // contexts on it, and Mesa leaks a little as it unloads its driver.
    ~Native() {
        if (context != EGL_NO_CONTEXT) {
            // A context that is still current is only marked for deletion, so it is released
            // first.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
            eglDestroyContext(display, context);
        }
        if (sdl_context != nullptr) SDL_GL_DeleteContext(sdl_context);
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            // Balances the SDL_InitSubSystem in open_sdl_offscreen, which does this itself when no
            // window was made.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool make_current() {
        if (window != nullptr) return SDL_GL_MakeCurrent(window, sdl_context) == 0;
        return eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
    }

    // A 3.3 core context on an EGL display; false (with `error`) if it cannot be had.
    bool open_egl(EGLDisplay d, std::string& error) {
        if (d == EGL_NO_DISPLAY) {
            error = "no display";
            return false;
        }
        EGLint major = 0, minor = 0;
        if (eglInitialize(d, &major, &minor) != EGL_TRUE) {
            error = "eglInitialize failed: " + egl_error_text();
            return false;
        }
        display = d;
        // EGL defaults to OpenGL ES, so desktop GL must be chosen before the context is created.
        if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
            error = "no desktop OpenGL on this EGL display";
            return false;
        }
        // Only pbuffer support and desktop GL are asked for. Colour and depth sizes do not matter
        // here, as drawing goes to the renderbuffers of make_framebuffer.
        const EGLint config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                            EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        eglChooseConfig(d, config_attributes, &config, 1, &configs);
        // Without a matching config the context is tried with none, which rules out the pbuffer
        // fallback below.
        if (configs < 1) config = EGL_NO_CONFIG_KHR;
        const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                             3,
                                             EGL_CONTEXT_MINOR_VERSION,
                                             3,
                                             EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                             EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                             EGL_NONE};
        context = eglCreateContext(d, config, EGL_NO_CONTEXT, context_attributes);
        if (context == EGL_NO_CONTEXT) {
            error = "no OpenGL 3.3 core context: " + egl_error_text();
            return false;
        }
        // The surface is still EGL_NO_SURFACE, so this first try succeeds only where a context can
        // be current without one.
        if (make_current()) return true;
        if (config != EGL_NO_CONFIG_KHR) {
            const EGLint pbuffer_attributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            surface = eglCreatePbufferSurface(d, config, pbuffer_attributes);
            if (surface != EGL_NO_SURFACE && make_current()) return true;
        }
        error = "cannot make the context current: " + egl_error_text();
        return false;
    }

    bool open_sdl_offscreen(std::string& error) {
        // The driver hint counts only when SDL video starts. If video is already running, the
        // window would come from that driver instead.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            error = "SDL video already runs with another driver";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // Reset before the result is checked, so that a later video start does not inherit the
        // offscreen driver on either path.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!started) {
            error = std::string("SDL offscreen driver: ") + SDL_GetError();
            return false;
        }
        // SDL needs these attributes before the window is created, not just before the context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("offscreen", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) {
            error = std::string("SDL offscreen window: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        sdl_context = SDL_GL_CreateContext(window);
        if (sdl_context == nullptr) {
            error = std::string("SDL offscreen context: ") + SDL_GetError();
            // The window stays set, so the destructor destroys it and shuts video down.
            return false;
        }
        return make_current();
    }
};

namespace {

EGLDisplay platform_display(EGLenum platform, void* native) {
    if (!has_client_extension("EGL_EXT_platform_base")) return EGL_NO_DISPLAY;
    return eglGetPlatformDisplayEXT(platform, native, nullptr);
}

EGLDisplay device_display() {
    if (!has_client_extension("EGL_EXT_device_enumeration") ||
        !has_client_extension("EGL_EXT_platform_device")) {
        return EGL_NO_DISPLAY;
    }
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    // At most eight devices are returned and count says how many were filled in, so count - 1 is a
    // valid index: 3 devices give devices[2].
    if (eglQueryDevicesEXT(8, devices, &count) != EGL_TRUE || count < 1) return EGL_NO_DISPLAY;
    // The last device is Mesa's software one when there is no GPU; any will do.
    return platform_display(EGL_PLATFORM_DEVICE_EXT, devices[count - 1]);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height,
                                                           std::string& error,
                                                           OffscreenBackend only) {
    struct Attempt {
        const char* name;
        EGLDisplay (*display)();
    };
    // Each entry holds a function and not a display, so a display is looked up only when its turn
    // comes.
    const Attempt egl_attempts[] = {
        {"egl-surfaceless",
         [] {
             return has_client_extension("EGL_MESA_platform_surfaceless")
                        ? platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY)
                        : EGL_NO_DISPLAY;
         }},
        {"egl-device", device_display},
        {"egl-default", [] { return eglGetDisplay(EGL_DEFAULT_DISPLAY); }},
    };
    const auto made = [&](std::unique_ptr<Native> native, const char* name) {
        // The constructor is private, so std::make_unique cannot reach it.
        auto context =
            std::unique_ptr<OffscreenContext>(new OffscreenContext(std::move(native), name));
        context->make_framebuffer(width, height);
        return context;
    };
    std::string tried;
    if (only != OffscreenBackend::SdlOffscreen) {
        for (const Attempt& attempt : egl_attempts) {
            // A new Native for each attempt keeps one display's leftovers out of the next.
            auto native = std::make_unique<Native>();
            std::string why;
            if (native->open_egl(attempt.display(), why))
                return made(std::move(native), attempt.name);
            tried += std::string(attempt.name) + ": " + why + "; ";
        }
    }
    auto native = std::make_unique<Native>();
    // Stays as it is when only EGL was allowed, so the error shows that SDL was skipped and did
    // not fail.
    std::string why = "not tried";
    if (only != OffscreenBackend::Egl && native->open_sdl_offscreen(why)) {
        return made(std::move(native), "sdl-offscreen");
    }
    error = "no offscreen OpenGL 3.3 context (" + tried + "sdl-offscreen: " + why + ")";
    return nullptr;
}

OffscreenContext::OffscreenContext(std::unique_ptr<Native> native, std::string backend)
    : native_(std::move(native)), backend_(std::move(backend)) {}

// The body runs before native_ is destroyed, so the context still exists. Making it current sends
// the deletions to its own objects and not to those of another context.
OffscreenContext::~OffscreenContext() {
    make_current();
    release_framebuffer();
}

void OffscreenContext::make_current() { native_->make_current(); }

std::string OffscreenContext::renderer_name() const {
    // glGetString gives null when no context is current.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

// The framebuffer is rebuilt, not resized in place, so its contents are lost and callers should
// read framebuffer() again.
void OffscreenContext::resize(int width, int height) {
    make_current();
    release_framebuffer();
    make_framebuffer(width, height);
}

void OffscreenContext::make_framebuffer(int width, int height) {
    // The members keep the raised sizes, so width() and height() report the real storage: 0 by -5
    // becomes 1 by 1.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void OffscreenContext::release_framebuffer() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    // GL ignores name 0 when deleting, so zeroed names make a second release harmless.
    fbo_ = color_ = depth_ = 0;
}

}  // namespace engine::render
