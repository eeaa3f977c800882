#pragma once
// The built-in shapes every scene is made from. All are centred on the origin and carry
// normals and uvs; triangles wind clockwise seen from outside (see mesh.h).
//
//   box       1 x 1 x 1
//   sphere    radius 0.5, `segments` around and segments / 2 rings
//   cylinder  height 2, radius 0.5, capped
//   capsule   height 2 overall, radius 0.5 (hemispheres of segments / 4 rings)
//   cone      height 1, base radius 0.5, base at y = -0.5, apex at y = +0.5
//   plane     10 x 10 in x and z, facing +y, `subdivisions` cells a side
//   quad      1 x 1 in x and y, facing -z (towards a camera looking along +z), uv (0,0) at
//             its bottom left as seen by that camera
// Segment counts below 3 are raised to 3, above 1024 lowered to 1024.
#include "engine/mesh.h"

namespace engine {

Mesh make_box();
Mesh make_sphere(int segments = 24);
Mesh make_cylinder(int segments = 24);
Mesh make_capsule(int segments = 24);
Mesh make_cone(int segments = 24);
Mesh make_plane(int subdivisions = 10);
Mesh make_quad();

}  // namespace engine
