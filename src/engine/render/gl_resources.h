#pragma once
// GPU-side objects the passes share: programs, growing buffers, framebuffers and the
// caches of uploaded meshes and textures. Everything here needs the GL context current.
#include <epoxy/gl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math_types.h"
#include "engine/mesh.h"
#include "engine/render/texture.h"

namespace engine::render {

// A linked program; construction throws std::runtime_error with the compiler's log.
class GlProgram {
public:
    GlProgram(const char* vertex_source, const char* fragment_source, const char* defines = "");
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

// A buffer that grows geometrically and is refilled whole each use.
class DynamicBuffer {
public:
    explicit DynamicBuffer(GLenum target);
    ~DynamicBuffer();
    DynamicBuffer(const DynamicBuffer&) = delete;
    DynamicBuffer& operator=(const DynamicBuffer&) = delete;

    GLuint id() const { return id_; }
    // Binds the buffer and replaces its contents with `bytes` from `data`.
    void upload(const void* data, size_t bytes);

private:
    GLenum target_;
    GLuint id_ = 0;
    size_t capacity_ = 0;
};

// A colour texture (RGBA8, linear filtered) with an optional depth renderbuffer.
class Framebuffer {
public:
    explicit Framebuffer(bool with_depth) : with_depth_(with_depth) {}
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Makes or resizes the attachments; sizes are raised to at least 1.
    void ensure(int width, int height);
    GLuint fbo() const { return fbo_; }
    GLuint color() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    bool with_depth_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

struct GpuMesh {
    GLuint vao = 0, vertex_buffer = 0, index_buffer = 0;
    GLsizei index_count = 0;
    uint32_t version = 0;
    Vec3 bounds_center{0.0f};  // computed from the vertices, for culling
    float bounds_radius = 0.0f;
    bool drawable = false;  // false: empty or broken (an index past the vertices)
};

// Vertex attribute locations shared by the mesh programs and the VAOs made here.
namespace attrib {
inline constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3 /* 3..6 */, kColor = 7;
}

// The per-instance record of mesh draws: model matrix columns and colour.
struct InstanceData {
    Mat4 model;
    Vec4 color;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy of `mesh`, uploaded now if it is new or its version moved.
    const GpuMesh& get(const Mesh& mesh);
    void forget(const Mesh* mesh);
    size_t size() const { return meshes_.size(); }
    // Points the instance attributes of `gpu` at `buffer` from instance `first`.
    static void bind_instances(const GpuMesh& gpu, GLuint buffer, size_t first);

private:
    void upload(const Mesh& mesh, GpuMesh& gpu);
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

// A texture ready to bind; `rows_bottom_up` for render targets (GL's own row order).
struct GpuTextureView {
    GLuint id = 0;
    bool rows_bottom_up = false;
};

class RenderTargets;

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GPU copy of `texture` (white for null or invalid ones), uploaded on change.
    GpuTextureView get(const TextureRef& texture, RenderTargets& targets);
    GLuint white() const { return white_; }
    // Frees copies whose Texture no owner holds any more.
    void collect_garbage();
    size_t size() const { return textures_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Texture> owner;  // tells a freed texture from a new one
        GLuint id = 0;
        uint32_t version = 0;
    };
    static void upload(const Texture& texture, GLuint id);
    std::unordered_map<const Texture*, Entry> textures_;
    GLuint white_ = 0;
};

// The offscreen colour targets cameras draw into, by id.
class RenderTargets {
public:
    Framebuffer& acquire(uint32_t id, int width, int height);
    // The target's colour texture, or 0 when no camera has drawn it yet.
    GLuint color(uint32_t id) const;

private:
    std::unordered_map<uint32_t, std::unique_ptr<Framebuffer>> targets_;
};

}  // namespace engine::render
