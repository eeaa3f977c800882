/*
 * Builds shader programs, refills stream buffers, sizes offscreen framebuffers and keeps GPU
 * copies of meshes and textures in step with their CPU originals. Both caches upload lazily: a
 * lookup compares the stored version with the source's and refills the GL objects when they
 * differ. Mesh copies stay until they are forgotten by address, while texture copies hold a weak
 * owner so that garbage collection can find the dead ones. A texture that names a render target is
 * looked up among the targets instead of being uploaded, so that target has to be acquired first.
 * Instance attributes are enabled at mesh upload but get their pointers just before a draw.
 */
#include "engine/render/gl_resources.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/log.h"

namespace engine::render {

// ---- programs --------------------------------------------------------------

namespace {

// Joins three null-terminated strings into one shader. The version line has to come first in GLSL,
// so `defines` goes between it and the source and must end its own last line. On failure the
// shader is deleted before the throw, and a log longer than the buffer is cut short.
GLuint compile(GLenum stage, const char* source, const char* defines) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {"#version 330 core\n", defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log_text[2048] = {};
        glGetShaderInfoLog(shader, sizeof log_text, nullptr, log_text);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log_text);
    }
    return shader;
}

}  // namespace

// Both stages get the same `defines`, which keeps the outputs of one matched to the inputs of the
// other when a define switches them.
GlProgram::GlProgram(const char* vertex_source, const char* fragment_source, const char* defines) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, defines);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragment_source, defines);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log_text[2048] = {};
        glGetProgramInfoLog(id_, sizeof log_text, nullptr, log_text);
        // The destructor does not run for an object whose constructor throws, so the program is
        // deleted by hand.
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("program does not link: ") + log_text);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

// ---- buffers ---------------------------------------------------------------

DynamicBuffer::DynamicBuffer(GLenum target) : target_(target) { glGenBuffers(1, &id_); }
DynamicBuffer::~DynamicBuffer() { glDeleteBuffers(1, &id_); }

void DynamicBuffer::upload(const void* data, size_t bytes) {
    glBindBuffer(target_, id_);
    if (bytes > capacity_) {
        // Capacity at least doubles when it grows and starts at 4096. Uploads of 100, 5000 and
        // 20000 bytes give capacities of 4096, 8192 and 20000. It does not shrink.
        capacity_ = std::max(bytes, capacity_ * 2);
        capacity_ = std::max<size_t>(capacity_, 4096);
    }
    // Orphaning: the driver hands out fresh storage instead of waiting for draws that
    // still read the old contents.
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

// ---- framebuffers ----------------------------------------------------------

Framebuffer::~Framebuffer() { release(); }

// GL ignores the name 0 in these deletes, so this also works on a framebuffer that was never made
// or has no depth. Zeroing the names makes a second call harmless.
void Framebuffer::release() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void Framebuffer::ensure(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size returns without binding anything, while a rebuild leaves the new
    // framebuffer bound. Callers therefore have to bind `fbo()` themselves in both cases.
    if (fbo_ != 0 && width == width_ && height == height_) return;
    release();
    width_ = width;
    height_ = height;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (with_depth_) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log_once("render.framebuffer", LogLevel::Error,
                 "render: an offscreen framebuffer is incomplete");
    }
}

// Creates the target on first use, with depth, and fits it to the size asked for. The map holds
// pointers, so the returned reference survives later insertions. A change of size makes new GL
// objects, so a colour name fetched earlier must be fetched again.
Framebuffer& RenderTargets::acquire(uint32_t id, int width, int height) {
    auto& slot = targets_[id];
    if (!slot) slot = std::make_unique<Framebuffer>(true);
    slot->ensure(width, height);
    return *slot;
}

GLuint RenderTargets::color(uint32_t id) const {
    const auto it = targets_.find(id);
    return it == targets_.end() ? 0 : it->second->color();
}

// ---- meshes ----------------------------------------------------------------

MeshCache::~MeshCache() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertex_buffer);
        glDeleteBuffers(1, &gpu.index_buffer);
    }
}

// The returned reference stays good while other meshes are added, because unordered_map does not
// move its elements; forgetting this mesh ends it. `inserted` is tested as well because a fresh
// entry has version 0, which a new mesh may share.
const GpuMesh& MeshCache::get(const Mesh& mesh) {
    auto [it, inserted] = meshes_.try_emplace(&mesh);
    GpuMesh& gpu = it->second;
    if (inserted || gpu.version != mesh.version) upload(mesh, gpu);
    return gpu;
}

// The key is a bare address, so call this before the mesh is destroyed: a later mesh at the same
// address with an equal version would be given the old copy. An unknown address is ignored.
void MeshCache::forget(const Mesh* mesh) {
    const auto it = meshes_.find(mesh);
    if (it == meshes_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vertex_buffer);
    glDeleteBuffers(1, &it->second.index_buffer);
    meshes_.erase(it);
}

// GL 3.3 draws have no base instance, so the start is moved by shifting the attribute offsets.
// With 80-byte records and `first` 3, the base is 240, the matrix columns sit at 240, 256, 272 and
// 288, and the colour at 304. The pointers are stored in the mesh's VAO, which stays bound for the
// draw.
void MeshCache::bind_instances(const GpuMesh& gpu, GLuint buffer, size_t first) {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t base = first * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(attrib::kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + column * sizeof(Vec4)));
    }
    glVertexAttribPointer(attrib::kColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
}

namespace {
struct PackedVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};
}  // namespace

void MeshCache::upload(const Mesh& mesh, GpuMesh& gpu) {
    // Recorded before the checks, so a mesh that cannot be drawn is not examined again until its
    // version changes.
    gpu.version = mesh.version;
    const size_t count = mesh.vertices.size();
    const bool indices_ok =
        mesh.triangles.size() % 3 == 0 && std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                                                      [count](uint32_t i) { return i < count; });
    // An empty triangle list passes the index check, so an empty mesh is skipped without an error
    // being logged.
    gpu.drawable = count > 0 && !mesh.triangles.empty() && indices_ok;
    if (!indices_ok) {
        log_once("render.mesh.indices", LogLevel::Error,
                 "render: a mesh has a triangle index past its vertices; it is not drawn");
    }
    if (!gpu.drawable) return;

    Vec3 lo = mesh.vertices[0], hi = mesh.vertices[0];
    std::vector<PackedVertex> packed(count);
    for (size_t i = 0; i < count; ++i) {
        packed[i].position = mesh.vertices[i];
        // Normals and uvs may be shorter than the vertex list; the missing ones become straight up
        // and (0, 0).
        packed[i].normal = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        packed[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0);
        lo = glm::min(lo, mesh.vertices[i]);
        hi = glm::max(hi, mesh.vertices[i]);
    }
    gpu.bounds_center = (lo + hi) * 0.5f;
    // The sphere encloses the bounding box, so its radius is half the diagonal. A box from (0, 0,
    // 0) to (2, 2, 1) has a diagonal of 3 and a radius of 1.5.
    gpu.bounds_radius = glm::length(hi - lo) * 0.5f;
    gpu.index_count = static_cast<GLsizei>(mesh.triangles.size());

    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertex_buffer);
        glGenBuffers(1, &gpu.index_buffer);
    }
    // The VAO has to be bound first, because it records the index buffer binding and the attribute
    // pointers set below.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(attrib::kPosition);
    glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          at(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(attrib::kNormal);
    glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          at(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(attrib::kUv);
    glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          at(offsetof(PackedVertex, uv)));
    // Covers the four matrix columns and the colour, locations 3 to 7. A divisor of 1 advances
    // them once per instance rather than once per vertex.
    for (GLuint a = attrib::kModel; a <= attrib::kColor; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

// ---- textures --------------------------------------------------------------

TextureCache::TextureCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t white_pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white_pixel);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [texture, entry] : textures_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
}

// White stands in for a null or invalid texture and for a target that has no colour texture yet.
// Validity is tested before the render target, so a texture that names a target must pass it too.
GpuTextureView TextureCache::get(const TextureRef& texture, RenderTargets& targets) {
    if (!texture) return {white_, false};
    if (!texture->valid()) {
        log_once("render.texture.invalid", LogLevel::Error,
                 "render: a texture's pixels do not match its size and format; drawn white");
        return {white_, false};
    }
    if (texture->render_target != 0) {
        const GLuint color = targets.color(texture->render_target);
        return color != 0 ? GpuTextureView{color, true} : GpuTextureView{white_, false};
    }
    auto [it, inserted] = textures_.try_emplace(texture.get());
    Entry& entry = it->second;
    // The same address with another owner is a new texture where a freed one was.
    const bool same_owner =
        !inserted && !entry.owner.owner_before(texture) && !texture.owner_before(entry.owner);
    // A reused address keeps its GL name and has the contents replaced.
    if (inserted || !same_owner || entry.version != texture->version) {
        if (entry.id == 0) glGenTextures(1, &entry.id);
        entry.owner = texture;
        entry.version = texture->version;
        upload(*texture, entry.id);
    }
    return {entry.id, false};
}

void TextureCache::collect_garbage() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::upload(const Texture& texture, GLuint id) {
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. At the default alignment of 4, an Alpha8 row 5 pixels wide would be
    // read as 8 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.format == TextureFormat::Alpha8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED,
                     GL_UNSIGNED_BYTE, texture.pixels.data());
        // Samples a single-channel texture as white with the stored value as alpha, so shaders
        // need no separate path for it.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.pixels.data());
        // Set explicitly because the GL name may have held an Alpha8 texture before, and the
        // swizzle stays with the name.
        const GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const bool linear = texture.filter == TextureFilter::Bilinear;
    if (texture.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint min_filter = texture.mipmaps
                                 ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                 : (linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace engine::render
