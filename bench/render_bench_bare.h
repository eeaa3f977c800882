/*
 * Draws one RenderFrame through four small GLSL programs: mesh, depth, sky and quad. The Renderer
 * constructor compiles them and uploads meshes and textures, so an OpenGL context must be current
 * by then. Each draw() groups the frame's meshes into buckets, packs their matrices into one
 * shared instance buffer, and goes through shadow depth, sky, opaque meshes, blended meshes,
 * trails, particles and canvas in that order. Trails, particles and canvas items gather as quads
 * in one CPU array, which quads() uploads, draws and empties. The passes hand OpenGL state on to
 * each other, so their order matters.
 */
#pragma once
// The benchmark scene drawn with plain OpenGL 3.3 and nothing of our renderer: the same
// meshes, textures, instances, particles, trails, canvas quads and glyphs at the same
// size, with a sky triangle and, for the shadow rows, a sun shadow map of the same size
// and taps. One instanced draw per (mesh, material), fixed buckets, no culling, no
// sorting: what a hand-written draw of this one scene costs, the yardstick for ours.
#include <epoxy/gl.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/render/render_frame.h"

namespace bare {

using namespace engine;
using namespace engine::render;

// The sources carry no version line; it is put in front here because GLSL wants it before any
// other statement. A failed compile throws with the driver's log, cut to fit 2048 bytes.
inline GLuint compile(GLenum kind, const std::string& source) {
    const GLuint s = glCreateShader(kind);
    const std::string full = "#version 330 core\n" + source;
    const char* text = full.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("bare shader: ") + log);
    }
    return s;
}

inline GLuint program(const std::string& vs, const std::string& fs) {
    const GLuint p = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader deleted while attached is only marked for deletion; it lives on until the program
    // goes, so the linked program stays usable.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// i_model is a mat4 and takes four attribute locations, 3 to 6, one per column; draw_bucket()
// fills them. Normals go through the matrix's upper 3x3, which keeps their direction under
// rotation and uniform scale, or for a normal along an axis of the scale, as on the flat ground.
const char* const kMeshVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 i_model;
uniform mat4 u_vp;
uniform vec4 u_st;
out vec3 v_world; out vec3 v_normal; out vec2 v_uv;
void main() {
    vec4 w = i_model * vec4(a_position, 1.0);
    v_world = w.xyz;
    v_normal = mat3(i_model) * a_normal;
    v_uv = a_uv * u_st.xy + u_st.zw;
    gl_Position = u_vp * w;
})";
// u_fog.z above 0.5 turns lighting on; unlit materials keep texture times colour. The shadow
// lookup moves 0.1 along the normal and one u_texel nearer the sun, so that a surface does not
// shade itself. Fog keeps (end - distance) / (end - start) of the colour: with 40 and 160, a point
// 100 away keeps 0.5. Start and end must differ.
const char* const kMeshFs = R"(
in vec3 v_world; in vec3 v_normal; in vec2 v_uv;
out vec4 o;
uniform sampler2D u_tex; uniform sampler2DShadow u_shadow;
uniform vec4 u_color; uniform vec3 u_to_sun; uniform vec3 u_eye; uniform vec3 u_fog;  // start, end, lit
uniform mat4 u_shadow_matrix; uniform int u_taps; uniform float u_texel;
void main() {
    vec4 c = texture(u_tex, v_uv) * u_color;
    if (u_fog.z > 0.5) {
        vec3 n = normalize(v_normal);
        float sun = max(dot(n, u_to_sun), 0.0);
        if (u_taps > 0 && sun > 0.0) {
            vec3 p = (u_shadow_matrix * vec4(v_world + n * 0.1, 1.0)).xyz;
            p.z -= u_texel;
            if (u_taps == 1) sun *= texture(u_shadow, p);
            else sun *= 0.25 * (texture(u_shadow, p + vec3(-u_texel, -u_texel, 0)) +
                                texture(u_shadow, p + vec3(u_texel, -u_texel, 0)) +
                                texture(u_shadow, p + vec3(-u_texel, u_texel, 0)) +
                                texture(u_shadow, p + vec3(u_texel, u_texel, 0)));
        }
        c.rgb *= vec3(0.35, 0.38, 0.42) + vec3(1.0, 0.96, 0.9) * sun;
    }
    float keep = clamp((u_fog.y - distance(v_world, u_eye)) / (u_fog.y - u_fog.x), 0.0, 1.0);
    o = vec4(mix(vec3(0.7, 0.75, 0.8), c.rgb, keep), c.a);
})";
// Uses the same locations 0 and 3 as the mesh program, so draw_bucket() serves both programs with
// one vertex array per mesh.
const char* const kDepthVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 i_model;
uniform mat4 u_vp;
void main() { gl_Position = u_vp * i_model * vec4(a_position, 1.0); })";
// The shadow pass writes depth alone, which needs no fragment output.
const char* const kDepthFs = "void main() {}";
// Builds one triangle from gl_VertexID without any buffer: ids 0, 1, 2 give (-1,-1), (3,-1),
// (-1,3), which covers the whole screen with no seam.
const char* const kSkyVs = R"(
out float v_up;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    v_up = p.y;
    gl_Position = vec4(p, 0.0, 1.0);
})";
// The lower half of the screen keeps the horizon colour because v_up is clamped at 0. The square
// root makes the blue come in fast: a quarter of the way up from the middle is already half
// blended.
const char* const kSkyFs = R"(
in float v_up; out vec4 o;
void main() { o = vec4(mix(vec3(0.75, 0.82, 0.9), vec3(0.25, 0.45, 0.8), sqrt(clamp(v_up, 0.0, 1.0))), 1.0); })";
// Billboards (particles, w = size) and screen quads (canvas) share a quad program.
const char* const kQuadVs = R"(
layout(location = 0) in vec4 i_a;  // particles: centre, size; canvas: rect
layout(location = 1) in vec4 i_uv;
layout(location = 2) in vec4 i_color;
uniform mat4 u_view; uniform mat4 u_projection; uniform vec2 u_screen; uniform int u_screen_space;
out vec2 v_uv; out vec4 v_color;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
    v_uv = mix(i_uv.xy, i_uv.zw, corner);
    v_color = i_color;
    if (u_screen_space == 1) {
        vec2 p = i_a.xy + corner * i_a.zw;
        gl_Position = vec4(p.x / u_screen.x * 2.0 - 1.0, 1.0 - p.y / u_screen.y * 2.0, 0.0, 1.0);
    } else {
        vec4 v = u_view * vec4(i_a.xyz, 1.0);
        v.xy += (corner - 0.5) * i_a.w;
        gl_Position = u_projection * v;
    }
})";
// Alpha8 textures are uploaded with one red channel, so with u_alpha_only that channel becomes the
// alpha of a white texel and v_color gives the tint.
const char* const kQuadFs = R"(
in vec2 v_uv; in vec4 v_color; out vec4 o;
uniform sampler2D u_tex; uniform int u_alpha_only;
void main() {
    vec4 t = texture(u_tex, v_uv);
    o = (u_alpha_only == 1 ? vec4(1.0, 1.0, 1.0, t.r) : t) * v_color;
})";

// Finds its GPU copies by the address of the CPU-side mesh or texture, so those objects must stay
// where they were at construction. A mesh that was not uploaded is skipped; a missing or unknown
// texture is drawn as white.
class Renderer {
public:
    // `meshes` and `textures`: everything the frames will name, uploaded once here.
    Renderer(const std::vector<const Mesh*>& meshes, const std::vector<const Texture*>& textures) {
        mesh_ = program(kMeshVs, kMeshFs);
        depth_ = program(kDepthVs, kDepthFs);
        sky_ = program(kSkyVs, kSkyFs);
        quad_ = program(kQuadVs, kQuadFs);
        // The core profile refuses to draw without a bound vertex array, even for the sky, which
        // reads no attributes.
        glGenVertexArrays(1, &empty_vao_);
        glGenBuffers(1, &instances_);
        glGenBuffers(1, &quads_);
        for (const Mesh* m : meshes) upload(*m);
        for (const Texture* t : textures) upload(*t);
        // Multiplying by white leaves a colour unchanged, so untextured materials can use the same
        // shaders.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glGenVertexArrays(1, &quad_vao_);
        glBindVertexArray(quad_vao_);
        // glVertexAttribPointer records the buffer bound at the time of the call, so quads_ must
        // be bound before the loop.
        glBindBuffer(GL_ARRAY_BUFFER, quads_);
        // Three vec4 attributes at byte offsets 0, 16 and 32 of a 48-byte record. Divisor 1 moves
        // on once per quad; the four corners come from gl_VertexID.
        for (GLuint i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float),
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(i * 4 * sizeof(float))));
            glVertexAttribDivisor(i, 1);
        }
        glBindVertexArray(0);
    }

    // shadow_map 0: no shadows; taps 1 or 4.
    void draw(const RenderFrame& f, int width, int height, GLuint fbo, int shadow_map, int taps) {
        // The frame needs at least one camera; the first one is drawn.
        const CameraView& cam = f.cameras.front();
        const Mat4 vp = cam.projection * cam.view;
        // The last column of the inverse view matrix is the camera's place in the world.
        const Vec3 eye = Vec3(glm::inverse(cam.view)[3]);
        // Has to come before the upload below: it rebuilds models_ and each bucket's offset into
        // it.
        bucket(f);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models_.size() * sizeof(Mat4)), models_.data(),
                     GL_STREAM_DRAW);
        // sun_direction points away from the sun, while the lighting wants the direction towards
        // it. It must not be zero, or normalising fails.
        const Vec3 to_sun = -glm::normalize(f.light.sun_direction);
        Mat4 light_vp(1.0f);
        if (shadow_map > 0) {
            ensure_shadow_map(shadow_map);
            // The third column is the camera's forward axis in this left-handed view, so the
            // shadow box is centred 30 units ahead of the eye.
            const Vec3 centre = eye + Vec3(glm::inverse(cam.view)[2]) * 30.0f;
            // The box is 90 units wide and 180 deep, from 135 units on the sun's side of the
            // centre to 45 behind it. A 1024 map thus gives about 0.09 units per texel. The sun
            // must not stand exactly along the Y axis, since lookAt could then find no sideways
            // direction.
            light_vp = glm::orthoLH_NO(-45.0f, 45.0f, -45.0f, 45.0f, 0.0f, 180.0f) *
                       glm::lookAtLH(centre + to_sun * 135.0f, centre, Vec3(0, 1, 0));
            glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
            glViewport(0, 0, shadow_map, shadow_map);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glUseProgram(depth_);
            glUniformMatrix4fv(glGetUniformLocation(depth_, "u_vp"), 1, GL_FALSE, &light_vp[0][0]);
            for (const Bucket& b : buckets_)
                if (b.casts && b.material->shader == Shader::Lit) draw_bucket(b);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        // The sky neither tests nor writes depth, so meshes drawn later cover it at any distance.
        // It also fills every pixel, which is why no colour clear is needed.
        glDisable(GL_DEPTH_TEST);
        // glClear obeys the depth mask, so writing must be on before the clear.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(sky_);
        glBindVertexArray(empty_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);

        glEnable(GL_DEPTH_TEST);
        // Culling starts after the sky because the sky triangle runs counter-clockwise and would
        // be dropped as a back face under GL_CW.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glUseProgram(mesh_);
        // Maps light clip space from -1..1 to the 0..1 of texture coordinates and stored depth: -1
        // becomes 0, 0 becomes 0.5.
        const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
        const Mat4 shadow_matrix = bias * light_vp;
        glUniformMatrix4fv(uniform(mesh_, "u_vp"), 1, GL_FALSE, &vp[0][0]);
        glUniformMatrix4fv(uniform(mesh_, "u_shadow_matrix"), 1, GL_FALSE, &shadow_matrix[0][0]);
        glUniform3f(uniform(mesh_, "u_to_sun"), to_sun.x, to_sun.y, to_sun.z);
        glUniform3f(uniform(mesh_, "u_eye"), eye.x, eye.y, eye.z);
        glUniform1i(uniform(mesh_, "u_taps"), shadow_map > 0 ? taps : 0);
        glUniform1f(uniform(mesh_, "u_texel"), shadow_map > 0 ? 1.0f / static_cast<float>(shadow_map) : 0.0f);
        glUniform1i(uniform(mesh_, "u_tex"), 0);
        // The shadow sampler keeps a unit of its own even with shadows off, since OpenGL rejects a
        // draw in which samplers of different types share a unit.
        glUniform1i(uniform(mesh_, "u_shadow"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_map > 0 ? shadow_texture_ : 0);
        // Later texture binds do not choose a unit, so unit 0 has to be active again from here on.
        glActiveTexture(GL_TEXTURE0);
        // Opaque meshes fill the depth buffer first; blended ones are then tested against it but
        // do not write to it, so they cannot hide each other.
        for (int pass = 0; pass < 2; ++pass) {  // opaque, then blended
            if (pass == 1) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            for (const Bucket& b : buckets_) {
                if (is_transparent(b.material->shader) != (pass == 1)) continue;
                const Material& m = *b.material;
                glBindTexture(GL_TEXTURE_2D, texture_of(m.texture.get()));
                glUniform4f(uniform(mesh_, "u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
                glUniform4fv(uniform(mesh_, "u_st"), 1, &m.texture_scale_offset[0]);
                glUniform3f(uniform(mesh_, "u_fog"), f.light.fog_start, f.light.fog_end,
                            m.shader == Shader::Lit ? 1.0f : 0.0f);
                draw_bucket(b);
            }
        }
        // Canvas quads flip y, so their corners wind the opposite way to billboards, and culling
        // would drop one of the two kinds.
        glDisable(GL_CULL_FACE);
        // Must run before draw_canvas(), which relies on the quad program, its texture unit and
        // the blending that are set up here.
        draw_effects(f, cam);
        glDisable(GL_DEPTH_TEST);
        draw_canvas(f, width, height);
        // Restored for the next frame, whose shadow pass clears its depth before draw() sets the
        // mask itself.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

private:
    // count is the number of 32-bit indices, not of triangles.
    struct Gpu {
        const Mesh* mesh;
        GLuint vao, vbo, ebo;
        GLsizei count;
    };
    // The instances of one mesh and material pair. casts comes from the first draw seen for the
    // pair, so all draws of a pair must agree on it. first is the bucket's starting matrix in
    // models_, counted in matrices.
    struct Bucket {
        const Mesh* mesh;
        const Material* material;
        bool casts;
        std::vector<Mat4> models;
        GLint first = 0;
    };
    static GLint uniform(GLuint p, const char* name) { return glGetUniformLocation(p, name); }

    // Interleaves position, normal and uv into 8 floats, 32 bytes per vertex. normals and uvs must
    // be at least as long as vertices, as all three are read by the same index.
    void upload(const Mesh& m) {
        Gpu g{&m, 0, 0, 0, static_cast<GLsizei>(m.triangles.size())};
        std::vector<float> v;
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const Vec3 p = m.vertices[i], n = m.normals[i];
            const Vec2 uv = m.uvs[i];
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
        glGenBuffers(1, &g.ebo);
        // The vertex array remembers the element buffer bound while it is bound itself, so this
        // bind must happen before the array is released below.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * 4), m.triangles.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        gpus_.push_back(g);
    }

    void upload(const Texture& t) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        const bool alpha = t.format == TextureFormat::Alpha8;
        // Rows are packed without padding. With the default alignment of 4, a one-byte texture 5
        // wide would be read with steps of 8 bytes per row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t.width, t.height, 0, alpha ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, t.pixels.data());
        if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        // The default filter expects mipmaps; a larger texture without them would count as
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        textures_.push_back({&t, id});
    }

    // A null pointer matches no entry and so ends up as white too.
    GLuint texture_of(const Texture* t) const {
        for (const auto& [texture, id] : textures_)
            if (texture == t) return id;
        return white_;
    }

    // Buckets outlive the frame and are merely emptied, so their vectors keep their memory; a pair
    // absent from this frame stays as an empty bucket. In the benchmark scene the ground comes
    // first at offset 0, followed by ten buckets of 50 matrices at 1, 51, 101 and so on.
    void bucket(const RenderFrame& f) {
        for (Bucket& b : buckets_) b.models.clear();
        for (const MeshDraw& d : f.meshes) {
            Bucket* into = nullptr;
            for (Bucket& b : buckets_)
                if (b.mesh == d.mesh && b.material == d.material) into = &b;
            // emplace_back may move the buckets, which is harmless here because the pointer is
            // looked up afresh for each draw.
            if (!into) into = &buckets_.emplace_back(Bucket{d.mesh, d.material, d.cast_shadows, {}});
            into->models.push_back(d.model);
        }
        models_.clear();
        for (Bucket& b : buckets_) {
            b.first = static_cast<GLint>(models_.size());
            models_.insert(models_.end(), b.models.begin(), b.models.end());
        }
    }

    void draw_bucket(const Bucket& b) {
        if (b.models.empty()) return;
        const Gpu* g = nullptr;
        for (const Gpu& x : gpus_)
            if (x.mesh == b.mesh) g = &x;
        if (!g) return;
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // OpenGL 3.3 has no base instance, so the four column attributes are pointed at the
        // bucket's part of the buffer instead. For first = 3, column 2 starts at byte 3 * 64 + 2 *
        // 16 = 224.
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(b.first * sizeof(Mat4) + c * 16)));
            glVertexAttribDivisor(3 + c, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.models.size()));
    }

    // shadow_size_ starts at 0, so the first frame with shadows builds the map; later frames of
    // the same size return at once.
    void ensure_shadow_map(int size) {
        if (shadow_size_ == size) return;
        shadow_size_ = size;
        glGenTextures(1, &shadow_texture_);
        glBindTexture(GL_TEXTURE_2D, shadow_texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // sampler2DShadow needs compare mode: a lookup then yields the lit share from 0 to 1
        // instead of the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glGenFramebuffers(1, &shadow_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
        // With no colour attachment, the draw and read buffers must be off for OpenGL 3.3 to
        // accept the framebuffer as complete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    // One run of quads with a texture: 12 floats each (a, uv, colour).
    void quads(GLuint texture, bool alpha_only) {
        // Lets callers flush without checking first; draw_canvas() does so at its first texture,
        // when nothing has been gathered.
        if (quad_data_.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, quads_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad_data_.size() * sizeof(float)), quad_data_.data(),
                     GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(uniform(quad_, "u_alpha_only"), alpha_only ? 1 : 0);
        glBindVertexArray(quad_vao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quad_data_.size() / 12));
        // Starts the next run empty while keeping the memory for it.
        quad_data_.clear();
    }
    // The order of the 12 floats must match the three attributes set up in the constructor.
    void add_quad(Vec4 a, Vec4 uv, Color c) { quad_data_.insert(quad_data_.end(), {a.x, a.y, a.z, a.w, uv.x, uv.y, uv.z, uv.w, c.r, c.g, c.b, c.a}); }

    // Depth testing is still on from the mesh passes, so solid meshes hide effects behind them.
    void draw_effects(const RenderFrame& f, const CameraView& cam) {
        glUseProgram(quad_);
        glUniformMatrix4fv(uniform(quad_, "u_view"), 1, GL_FALSE, &cam.view[0][0]);
        glUniformMatrix4fv(uniform(quad_, "u_projection"), 1, GL_FALSE, &cam.projection[0][0]);
        glUniform1i(uniform(quad_, "u_screen_space"), 0);
        glUniform1i(uniform(quad_, "u_tex"), 0);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        // Trails as chains of small billboards along their points (the ribbon's area).
        for (const LineDraw& l : f.lines) {
            // Writing i + 1 < point_count avoids the unsigned wrap of point_count - 1 for an empty
            // line. The last point gets no billboard: 16 points give 15, and a start width of 0.4
            // makes each 0.8 wide.
            for (uint32_t i = 0; i + 1 < l.point_count; ++i) {
                const Vec3 p = f.line_points[l.first_point + i];
                add_quad(Vec4(p, l.start_width * 2.0f), Vec4(0, 0, 1, 1), l.start_color);
            }
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            quads(white_, false);
        }
        for (const ParticleBatch& b : f.particle_batches) {
            for (uint32_t i = 0; i < b.count; ++i) {
                const ParticleDraw& p = f.particles[b.first + i];
                add_quad(Vec4(p.position, p.size), Vec4(0, 0, 1, 1), b.material->color);
            }
            // Blend mode and texture belong to the material, so each batch is flushed before the
            // next one changes them.
            if (b.material->shader == Shader::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            quads(texture_of(b.material->texture.get()), false);
        }
    }

    // Items are blended in list order, so only neighbours with the same texture can share a draw.
    // In the benchmark scene the 100 quads change texture every time and cost 100 draws, while the
    // 20 glyph runs share one atlas and go out as a single draw of 480 quads.
    void draw_canvas(const RenderFrame& f, int width, int height) {
        glUniform1i(uniform(quad_, "u_screen_space"), 1);
        glUniform2f(uniform(quad_, "u_screen"), static_cast<float>(width), static_cast<float>(height));
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const Texture* current = nullptr;
        bool alpha = false;
        for (const UiItem& item : f.ui) {
            const Texture* t = nullptr;
            if (const auto* q = std::get_if<UiQuad>(&item)) t = q->texture.get();
            else t = std::get<UiGlyphRun>(item).atlas.get();
            if (t != current) {
                // The gathered quads belong to the previous texture, so they must be drawn before
                // current and alpha change.
                quads(texture_of(current), alpha);
                current = t;
                alpha = t && t->format == TextureFormat::Alpha8;
            }
            if (const auto* q = std::get_if<UiQuad>(&item)) {
                add_quad(q->rect, q->uv, q->color);
            } else {
                const UiGlyphRun& run = std::get<UiGlyphRun>(item);
                for (uint32_t i = 0; i < run.glyph_count; ++i) {
                    const GlyphQuad& g = f.glyphs[run.first_glyph + i];
                    // Turns glyph corners into position and size: a glyph from (9, 0) to (18, 14)
                    // with origin (40, 260) becomes the rect 49, 260, 9, 14. The uv stays as two
                    // corners, as the shader mixes between them.
                    add_quad(Vec4(run.origin.x + g.x0, run.origin.y + g.y0, g.x1 - g.x0, g.y1 - g.y0),
                             Vec4(g.u0, g.v0, g.u1, g.v1), run.color);
                }
            }
        }
        // The last run meets no texture change, so it is flushed here.
        quads(texture_of(current), alpha);
    }

    GLuint mesh_ = 0, depth_ = 0, sky_ = 0, quad_ = 0, empty_vao_ = 0, quad_vao_ = 0, instances_ = 0, quads_ = 0;
    GLuint white_ = 0, shadow_fbo_ = 0, shadow_texture_ = 0;
    int shadow_size_ = 0;
    std::vector<Gpu> gpus_;
    std::vector<std::pair<const Texture*, GLuint>> textures_;
    std::vector<Bucket> buckets_;
    std::vector<Mat4> models_;
    // Shared by effects and canvas; it must be empty when a new run begins, or its quads would be
    // drawn with the wrong texture.
    std::vector<float> quad_data_;
};

}  // namespace bare
