#pragma once
// The scene's part of a render frame, gathered from the world's components:
//
// - cameras: every enabled Camera on an active object, in depth order (ties: creation
//   order), each CameraView's depth set to its place in that order; aspect from its
//   viewport of the width x height screen (or of its render target); sky colours from
//   the RenderSettings
// - light: the sun from the first enabled Light (none: no sun, ambient only), ambient
//   and fog from the first enabled RenderSettings (none: render::Light's defaults)
// - one MeshDraw per enabled MeshRenderer with a mesh on an active object, at the
//   object's world matrix and on its layer; nothing is culled here (the renderer does)
// - one MeshDraw per chunk of every enabled Terrain (its surface, brought up to date
//   with the edits since the last collect), Lit with the terrain's tint texture
// - one MeshDraw per enabled Sea: its grid with its water material, casting no shadow
// - a LineDraw per enabled LineRenderer (two points or more) and TrailRenderer (the
//   object's position, then its points newest first)
// - a ParticleBatch per enabled ParticleSystem with live particles; over the quality
//   level's particle budget every system is thinned evenly
// - quality: the QualitySettings level (without that service the frame's is kept);
//   time: real seconds since start, for post-effect grain
//
// Only these lists are cleared and refilled (the interface's are left as they are);
// their capacity is kept, so a warmed frame allocates nothing. Also records width x
// height as the screen size cameras convert points with (RenderSystem::set_screen_size).
// Pointers in the frame stay valid until objects are removed or materials replaced.
#include "engine/render/render_frame.h"
#include "engine/world.h"

namespace engine::render {

void collect_scene(const World& world, RenderFrame& frame, int width, int height);

}  // namespace engine::render
