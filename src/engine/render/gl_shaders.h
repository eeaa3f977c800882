#pragma once
// GLSL 3.30 sources of the renderer's programs (the version line is prepended).

namespace engine::render::shaders {

// Fog uniforms and apply_fog(color, world), prepended to the world programs.
extern const char* const kFogPrelude;

// Meshes: lit with "#define LIT\n", unlit without. Instanced model and colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the sun's shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Full-screen triangle (three vertices, no buffers) for post effects and the sky.
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kCopyFragment;
extern const char* const kNightVisionFragment;
// Camera-facing ribbons built on the CPU.
extern const char* const kLineVertex;
// Camera-facing instanced quads.
extern const char* const kParticleVertex;
// Lines and particles share this one: texture x colour, fogged.
extern const char* const kEffectFragment;
// Screen-space quads: rect, uv, colour, clip, fill and rotation per instance.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::render::shaders
