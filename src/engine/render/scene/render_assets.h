#pragma once
// What scene renderers draw with, named in scene files by id: meshes, materials and
// textures. One world service, RenderAssets, makes each once and shares it.
//
// Meshes: the primitives "box", "sphere", "cylinder", "capsule", "cone", "plane" and
// "quad" (see mesh_primitives.h; one shared instance each), or meshes made in code,
// named (add_mesh, create_mesh("name")) or not.
//
// Materials: assets/materials/<name>.json, read strictly (see parse_material), one
// shared instance per name. A renderer asking for its material() gets its own copy on
// first write; the shared one stays as the file made it.
//
//   {"shader": "lit",                  lit | unlit | unlit_transparent | additive | water |
//                                      copy | night_vision (post effects); default lit
//    "color": [1, 0, 0, 1],            [r, g, b(, a)] in 0..1 or "#rrggbb[aa]"; white
//    "texture": "checker",             a recipe in assets/textures/, or null (white)
//    "tiling": [1, 1], "offset": [0, 0],   uv * tiling + offset
//    "floats": {"_Progress": 0}}       named shader values
//
// Textures: assets/textures/<name>.json recipes (texture_recipes.h), drawn once.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"
#include "engine/ui/graphics.h"

namespace engine {

class World;
class RenderAssets;

// ---- fields ----------------------------------------------------------------

// A mesh as a component field: a name ("box") or a mesh made in code.
class MeshRef {
public:
    MeshRef() = default;
    MeshRef(std::string name) : name_(std::move(name)) {}
    MeshRef(const char* name) : name_(name ? name : "") {}
    MeshRef(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)), resolved_(true) {}
    MeshRef(std::shared_ptr<Mesh> mesh) : MeshRef(std::shared_ptr<const Mesh>(std::move(mesh))) {}

    const std::string& name() const { return name_; }  // empty for an unnamed code mesh
    bool empty() const { return name_.empty() && !mesh_; }
    // The mesh, looked up once in the world's RenderAssets and then kept here; null when
    // none is set or none has that name (logged once per name).
    const Mesh* get(const World& world) const { return shared(world).get(); }
    const std::shared_ptr<const Mesh>& shared(const World& world) const;
    // The same, installing the world's RenderAssets first if it has none yet.
    const Mesh* get(World& world) const { return shared(world).get(); }
    const std::shared_ptr<const Mesh>& shared(World& world) const;

    // This field's own copy to change, made from the mesh on the first call (an empty mesh
    // when there is none); from then on it is what get() returns, and other users of the
    // original stay as they were.
    Mesh& own(World& world);
    const std::shared_ptr<Mesh>& own_shared(World& world);
    bool has_own() const { return own_ != nullptr; }
    // Template copies: a changed mesh is copied for the copy, like materials.
    void copy_from(const MeshRef& other);

    // A reused copy's field: this value, in `old`'s name buffer.
    void take_room(MeshRef& old) {
        old.name_ = name_;
        name_.swap(old.name_);
    }

private:
    std::string name_;
    mutable std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Mesh> own_;
    RenderAssets* owner_ = nullptr;  // made own_; the world's service, which outlives its fields
    mutable bool resolved_ = false;
};

// A material as a component field: a file name ("smoke" for materials/smoke.json) or a
// material made in code. Holds the shared material and, once someone asked to change
// it, this field's own copy; the copy is what draws from then on.
class MaterialRef {
public:
    MaterialRef() = default;
    MaterialRef(std::string name) : name_(std::move(name)) {}
    MaterialRef(const char* name) : name_(name ? name : "") {}
    // Used as it is (shared with whoever else holds it), not copied.
    MaterialRef(std::shared_ptr<render::Material> material)
        : shared_(std::move(material)), resolved_(true) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty() && !shared_ && !instance_; }
    bool has_instance() const { return instance_ != nullptr; }

    // The shared material (the one every user of the name draws); null if none.
    render::Material* shared(const World& world) const;
    // This field's own copy, made from the shared one (or a white Lit material when
    // there is none) on the first call. Changing it changes only this field's drawing.
    render::Material& instance(const World& world);
    // What draws: the own copy if made, else the shared one; null for none.
    const render::Material* drawn(const World& world) const;
    // The same, installing the world's RenderAssets first if it has none yet.
    render::Material* shared(World& world) const;
    const render::Material* drawn(World& world) const;
    render::Material& instance(World& world);

    // Template copies: the copy shares the shared material and gets its own copy of
    // the instance (so a copy looks like its source and changes apart from it).
    void copy_from(const MaterialRef& other);

    // A reused copy's field: this value, in `old`'s name buffer; `old`'s own copy of the
    // material is kept (unused) for the next own copy this field makes.
    void take_room(MaterialRef& old) {
        old.name_ = name_;
        name_.swap(old.name_);
        if (!spare_) spare_ = old.instance_ ? std::move(old.instance_) : std::move(old.spare_);
    }

private:
    std::shared_ptr<render::Material> new_instance(const render::Material& from);

    std::string name_;
    mutable std::shared_ptr<render::Material> shared_;
    std::shared_ptr<render::Material> instance_;
    std::shared_ptr<render::Material> spare_;  // an earlier life's own copy, held by nobody else
    mutable bool resolved_ = false;
};

// A mesh is a name or null; the name must be known when the file is read (a primitive
// or a mesh added in code before the load), or the load fails at the field's path.
template <>
struct FieldTraits<MeshRef> {
    static void read(MeshRef& out, const Json& j, LoadContext& ctx);
    static void write(const MeshRef& v, Json& out);
    static void copy(MeshRef& dst, const MeshRef& src, const Remap&) { dst.copy_from(src); }
};

// A material is a name or null; a name with no file, or a file that cannot be read,
// fails the load at the field's path (the message carries the material file's error).
template <>
struct FieldTraits<MaterialRef> {
    static void read(MaterialRef& out, const Json& j, LoadContext& ctx);
    static void write(const MaterialRef& v, Json& out);
    static void copy(MaterialRef& dst, const MaterialRef& src, const Remap&) { dst.copy_from(src); }
};

// ---- the service -----------------------------------------------------------

// Parses a material file's JSON; `source` names it in errors, which are LoadErrors like
// "…/materials/smoke.json: color[3]: expected a number from 0 to 1". Texture names
// are resolved through `textures` (a missing recipe fails at "texture").
render::Material parse_material(const nlohmann::json& j, const std::string& source,
                                const std::function<render::TextureRef(const std::string&)>& textures);

class RenderAssets {
public:
    explicit RenderAssets(std::filesystem::path assets_dir);  // holds materials/, textures/
    ~RenderAssets();
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;

    // --- meshes
    // A primitive (made on first use) or a named mesh from add_mesh/create_mesh; null
    // for any other name.
    std::shared_ptr<const Mesh> mesh(std::string_view name);
    static bool is_primitive(std::string_view name);
    // A new empty mesh to fill in code. With a name it is kept here and found by it (a
    // second create under a name replaces the first for later lookups).
    std::shared_ptr<Mesh> create_mesh(std::string name = {});
    // Registers a mesh made elsewhere under a name. Such a mesh's end is not reported
    // through on_mesh_released unless it came from create_mesh.
    void add_mesh(std::string name, std::shared_ptr<const Mesh> mesh);
    // Called with every mesh this service made (primitives, create_mesh) just before it
    // is destroyed, so a renderer can forget_mesh() it. Empty: nobody is told.
    void on_mesh_released(std::function<void(const Mesh*)> fn);

    // --- materials
    // The shared material of that name, read from materials/<name>.json on first use;
    // null when there is no such file. A file that cannot be read or parsed throws
    // LoadError (and is tried again on the next call).
    std::shared_ptr<render::Material> material(std::string_view name);
    bool has_material_file(std::string_view name) const;
    // A material made in code, found by name afterwards (replacing any by that name).
    std::shared_ptr<render::Material> add_material(std::string name, render::Material material);

    // --- textures
    // The texture of recipe textures/<name>.json, drawn on first use; throws LoadError
    // when there is no such recipe or it cannot be drawn.
    render::TextureRef texture(std::string_view name);
    // Null instead of throwing (for lookups by asset id that report failure themselves).
    render::TextureRef find_texture(std::string_view name);
    // A texture showing what the camera with this target id drew earlier in the frame
    // (one shared Texture per id; the size is the latest asked for).
    render::TextureRef render_texture(uint32_t target_id, int width, int height);

    const std::filesystem::path& assets_dir() const { return assets_; }

private:
    struct Hub;
    std::shared_ptr<Mesh> make_owned(Mesh mesh);

    std::filesystem::path assets_;
    std::shared_ptr<Hub> hub_;
    StringMap<std::shared_ptr<const Mesh>> meshes_;
    StringMap<std::shared_ptr<render::Material>> materials_;
    StringMap<render::TextureRef> textures_;
    std::unordered_map<uint32_t, std::shared_ptr<render::Texture>> render_textures_;
};

// The world's RenderAssets, installed (over the world's assets folder) on first use.
RenderAssets& render_assets(World& world);

// A sprite field's texture: the sprite's own, else the recipe its id names; null when the
// sprite is empty or names nothing that loads.
render::TextureRef sprite_texture(World& world, const Sprite& sprite);

inline const std::shared_ptr<const Mesh>& MeshRef::shared(World& world) const {
    if (!resolved_ && !name_.empty()) render_assets(world);
    return shared(static_cast<const World&>(world));
}
inline render::Material* MaterialRef::shared(World& world) const {
    if (!resolved_ && !name_.empty()) render_assets(world);
    return shared(static_cast<const World&>(world));
}
inline const render::Material* MaterialRef::drawn(World& world) const {
    if (instance_) return instance_.get();
    return shared(world);
}
inline render::Material& MaterialRef::instance(World& world) {
    shared(world);
    return instance(static_cast<const World&>(world));
}

}  // namespace engine
