/*
 * Turns asset names into shared meshes, materials and textures, and lets component fields hold
 * them. RenderAssets keeps a map for each kind and fills it on request; a material file pulls in
 * its texture through the same service while it is parsed. MeshRef and MaterialRef look their name
 * up, keep the answer, and split off a private copy once a caller wants to change it. Reading a
 * field from a file resolves the name at once and fails the load if it is unknown, while a lookup
 * at run time logs and yields null.
 */
#include "engine/render/scene/render_assets.h"

#include <cmath>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/mesh_primitives.h"
#include "engine/render/texture_recipes.h"
#include "engine/world.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr std::string_view kPrimitives[] = {"box", "sphere", "cylinder", "capsule", "cone", "plane", "quad"};

// Any name not tested here ends up as a quad, so mesh() checks is_primitive first, and a new entry
// in kPrimitives needs its own line here.
Mesh make_primitive(std::string_view name) {
    if (name == "box") return make_box();
    if (name == "sphere") return make_sphere();
    if (name == "cylinder") return make_cylinder();
    if (name == "capsule") return make_capsule();
    if (name == "cone") return make_cone();
    if (name == "plane") return make_plane();
    return make_quad();
}

// Asset ids are file names under a folder of the assets: no way out of it.
bool valid_asset_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The test is <= so that a trailing slash still yields a last, empty part and is refused: for
    // "a/" start becomes 2, equal to the size.
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

constexpr NumberRange kUnit{.lo = 0.0f, .hi = 1.0f};

Color read_color(const json& j, const JsonWhere& where) {
    constexpr const char* kExpected = "a colour [r, g, b(, a)] from 0 to 1 or \"#rrggbb[aa]\"";
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        const auto digit = [](char ch) -> int {
            if (ch >= '0' && ch <= '9') return ch - '0';
            if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
            return -1;
        };
        // Alpha starts at 1, so the seven-character form is opaque.
        float c[4] = {1, 1, 1, 1};
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Each pair of digits fills one channel: for "#ff8000" i runs over 1, 3 and 5, giving
        // 255/255, 128/255 and 0/255.
        for (size_t i = 1; ok && i + 1 < s.size(); i += 2) {
            const int hi = digit(s[i]), lo = digit(s[i + 1]);
            ok = hi >= 0 && lo >= 0;
            if (ok) c[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) where.fail_got(kExpected, j);
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) where.fail_got(kExpected, j);
    const std::vector<float> c = json_numbers(j, where, j.size(), kUnit);
    return Color{c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f};
}

Vec2 read_vec2(const JsonObject& o, std::string_view key) {
    const std::vector<float> v = o.numbers(key, 2);
    return Vec2(v[0], v[1]);
}

struct ShaderName {
    std::string_view name;
    render::Shader shader;
};
// The index that choice() returns in parse_material is used directly in this table, so both must
// list the shaders in the same order.
constexpr ShaderName kShaders[] = {
    {"lit", render::Shader::Lit},
    {"unlit", render::Shader::Unlit},
    {"unlit_transparent", render::Shader::UnlitTransparent},
    {"additive", render::Shader::Additive},
    {"copy", render::Shader::Copy},
    {"night_vision", render::Shader::NightVision},
    {"water", render::Shader::Water},
};

}  // namespace

// ---- MeshRef / MaterialRef ---------------------------------------------------

const std::shared_ptr<const Mesh>& MeshRef::shared(const World& world) const {
    // Without a RenderAssets service the field stays unresolved and a later call tries again. Once
    // the service has answered, even with null, this field does not ask again, so a mesh
    // registered under the name afterwards is not picked up here.
    if (!resolved_ && !name_.empty()) {
        if (RenderAssets* assets = world.service<RenderAssets>()) {
            mesh_ = assets->mesh(name_);
            resolved_ = true;
            if (!mesh_) log_once("render.mesh." + name_, LogLevel::Warning, "no mesh named \"" + name_ + "\"");
        }
    }
    return mesh_;
}

Mesh& MeshRef::own(World& world) { return *own_shared(world); }

const std::shared_ptr<Mesh>& MeshRef::own_shared(World& world) {
    if (!own_) {
        const std::shared_ptr<const Mesh> from = shared(world);
        owner_ = &render_assets(world);
        // Made by the service rather than with make_shared, so that the copy's end is reported
        // through on_mesh_released too.
        own_ = owner_->create_mesh();
        if (from) *own_ = *from;
        own_->changed();  // a new mesh for colliders that compare versions
        // From here shared() returns the own copy without looking the name up. The name itself
        // stays, and is what gets written to files.
        mesh_ = own_;
        resolved_ = true;
    }
    return own_;
}

// A copy of a changed mesh gets its own copy of it at once, so later changes on either side
// stay on that side.
void MeshRef::copy_from(const MeshRef& other) {
    name_ = other.name_;
    mesh_ = other.mesh_;
    resolved_ = other.resolved_;
    own_ = nullptr;
    owner_ = other.owner_;
    if (other.own_ && owner_) {
        own_ = owner_->create_mesh();
        *own_ = *other.own_;
        own_->changed();
        // Until now mesh_ pointed at the other field's own mesh; left like that, get() would miss
        // changes made through own() on this side.
        mesh_ = own_;
    }
}

render::Material* MaterialRef::shared(const World& world) const {
    if (!resolved_ && !name_.empty()) {
        if (RenderAssets* assets = world.service<RenderAssets>()) {
            // Set before the load: if material() throws, the flag is already true and this field
            // does not read the broken file again at its next call.
            resolved_ = true;
            try {
                shared_ = assets->material(name_);
                if (!shared_)
                    log_once("render.material." + name_, LogLevel::Warning,
                             "no material named \"" + name_ + "\"");
            } catch (const LoadError& e) {
                log_once("render.material." + name_, LogLevel::Error, e.what());
            }
        }
    }
    return shared_.get();
}

std::shared_ptr<render::Material> MaterialRef::new_instance(const render::Material& from) {
    // The spare is overwritten only when this field is its sole holder; otherwise the new values
    // would show up in somebody else's material.
    if (!spare_ || spare_.use_count() != 1) return std::make_shared<render::Material>(from);
    *spare_ = from;  // in the room of an earlier copy
    // The move leaves spare_ empty, so the material handed out is not also kept as a spare.
    return std::move(spare_);
}

render::Material& MaterialRef::instance(const World& world) {
    if (!instance_) {
        // Null for an empty field, a name that did not load, or an unresolved name in a world
        // without RenderAssets; the copy then starts from a default material.
        const render::Material* from = shared(world);
        instance_ = new_instance(from ? *from : render::Material{});
    }
    return *instance_;
}

const render::Material* MaterialRef::drawn(const World& world) const {
    // Tested first, so a field with its own copy draws it without looking the name up.
    if (instance_) return instance_.get();
    return shared(world);
}

void MaterialRef::copy_from(const MaterialRef& other) {
    name_ = other.name_;
    shared_ = other.shared_;
    resolved_ = other.resolved_;
    // Must come before instance_ is replaced: the old copy, if nobody else holds it, becomes the
    // spare that new_instance below can write into instead of allocating.
    if (instance_ && !spare_ && instance_.use_count() == 1) spare_ = std::move(instance_);
    instance_ = other.instance_ ? new_instance(*other.instance_) : nullptr;
}

void FieldTraits<MeshRef>::read(MeshRef& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = MeshRef();
        return;
    }
    std::string name;
    FieldTraits<std::string>::read(name, j, ctx);  // fails with the path unless a string
    World& world = load_world(ctx);
    // Asked of the service directly, because MeshRef::shared only logs an unknown name, and here
    // it has to fail the load.
    if (!render_assets(world).mesh(name))
        load_fail(ctx, "no mesh named \"" + name +
                           "\" (the primitives are box, sphere, cylinder, capsule, cone, plane and quad)");
    out = MeshRef(name);
    out.shared(world);  // resolved now, from the cache
}

// A mesh made in code without a name is written as null; changes made through own() are not
// written, only the name.
void FieldTraits<MeshRef>::write(const MeshRef& v, Json& out) {
    if (v.name().empty()) json_set_null(out);
    else json_set_string(out, v.name());
}

void FieldTraits<MaterialRef>::read(MaterialRef& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = MaterialRef();
        return;
    }
    std::string name;
    FieldTraits<std::string>::read(name, j, ctx);
    RenderAssets& assets = render_assets(load_world(ctx));
    std::shared_ptr<render::Material> material;
    // A file that exists but cannot be loaded throws, while a name without a file gives null, so
    // the two cases get separate messages.
    try {
        material = assets.material(name);
    } catch (const LoadError& e) {
        load_fail(ctx, "material \"" + name + "\" cannot be loaded: " + e.what());
    }
    if (!material) load_fail(ctx, "no material named \"" + name + "\" (no file materials/" + name + ".json)");
    out = MaterialRef(name);
    out.shared(load_world(ctx));  // resolved now, from the cache
}

void FieldTraits<MaterialRef>::write(const MaterialRef& v, Json& out) {
    if (v.name().empty()) json_set_null(out);
    else json_set_string(out, v.name());
}

// ---- material files ----------------------------------------------------------

render::Material parse_material(const json& j, const std::string& source,
                                const std::function<render::TextureRef(const std::string&)>& textures) {
    const JsonObject top(j, JsonWhere::root(source, JsonPathStyle::Dotted),
                         {"shader", "color", "texture", "tiling", "offset", "floats"});
    // Each key is optional; an absent one leaves the default of Material in place.
    render::Material m;
    if (top.has("shader")) {
        // Stops the build when a shader is added to the table but not to the list passed to
        // choice().
        static_assert(std::size(kShaders) == 7);
        const size_t i = top.choice("shader", {kShaders[0].name, kShaders[1].name, kShaders[2].name, kShaders[3].name,
                                               kShaders[4].name, kShaders[5].name, kShaders[6].name});
        m.shader = kShaders[i].shader;
    }
    if (top.has("color")) m.color = read_color(top.get("color"), top.at("color"));
    // An explicit null leaves the texture unset, the same as leaving the key out.
    if (top.has("texture") && !top.get("texture").is_null()) {
        const json& t = top.get("texture");
        if (!t.is_string()) top.at("texture").fail_got("a texture recipe name or null", t);
        const auto& name = t.get_ref<const std::string&>();
        // The callback may fail by throwing LoadError or by returning null; both are reported at
        // the "texture" key.
        try {
            m.texture = textures(name);
        } catch (const LoadError& e) {
            top.at("texture").fail("texture \"" + name + "\" cannot be made: " + e.what());
        }
        if (!m.texture) top.at("texture").fail("no texture recipe named \"" + name + "\"");
    }
    // Tiling fills x and y, offset fills z and w. Tiling [2, 2] with offset [0.5, 0] gives (2, 2,
    // 0.5, 0), so u = 0.25 becomes 0.25 * 2 + 0.5 = 1.
    if (top.has("tiling")) {
        const Vec2 t = read_vec2(top, "tiling");
        m.texture_scale_offset.x = t.x;
        m.texture_scale_offset.y = t.y;
    }
    if (top.has("offset")) {
        const Vec2 o = read_vec2(top, "offset");
        m.texture_scale_offset.z = o.x;
        m.texture_scale_offset.w = o.y;
    }
    if (top.has("floats")) {
        const JsonObject floats(top.get("floats"), top.at("floats"));
        for (const auto& [key, value] : top.get("floats").items())
            m.floats.set(key, json_number(value, floats.at(key)));
    }
    return m;
}

// ---- the service -------------------------------------------------------------

struct RenderAssets::Hub {
    // Shared by the service and the deleter of each mesh it makes, so a mesh that outlives the
    // service still has something valid to look at.
    std::function<void(const Mesh*)> released;
};

RenderAssets::RenderAssets(std::filesystem::path assets_dir)
    : assets_(std::move(assets_dir)), hub_(std::make_shared<Hub>()) {}

RenderAssets::~RenderAssets() {
    // Meshes still held elsewhere outlive the service; their end is told to nobody.
    meshes_.clear();
    // Comes after the clear, so meshes held only by the map are still reported as they go. The
    // callback therefore has to stay callable until the service is destroyed.
    hub_->released = nullptr;
}

std::shared_ptr<Mesh> RenderAssets::make_owned(Mesh mesh) {
    std::shared_ptr<Hub> hub = hub_;
    // The deleter captures the hub and not the service, and reads the callback at the moment of
    // destruction, so one set after the mesh was made is used too.
    return std::shared_ptr<Mesh>(new Mesh(std::move(mesh)), [hub](Mesh* m) {
        // Called before the delete, while the pointer still refers to a live mesh.
        if (hub->released) hub->released(m);
        delete m;
    });
}

bool RenderAssets::is_primitive(std::string_view name) {
    for (std::string_view p : kPrimitives)
        if (p == name) return true;
    return false;
}

std::shared_ptr<const Mesh> RenderAssets::mesh(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    // Other names must have been registered beforehand. A mesh registered under a primitive's name
    // is found by the lookup above and takes the primitive's place.
    if (!is_primitive(name)) return nullptr;
    std::shared_ptr<const Mesh> m = make_owned(make_primitive(name));
    meshes_.emplace(std::string(name), m);
    return m;
}

std::shared_ptr<Mesh> RenderAssets::create_mesh(std::string name) {
    std::shared_ptr<Mesh> m = make_owned(Mesh{});
    // The map and the caller share one mesh, so what the caller fills in later is what mesh()
    // returns for the name.
    if (!name.empty()) meshes_[std::move(name)] = m;
    return m;
}

void RenderAssets::add_mesh(std::string name, std::shared_ptr<const Mesh> mesh) {
    // A null mesh removes the name; if it was a primitive's, the next mesh() call makes the
    // built-in shape again.
    if (mesh) meshes_[std::move(name)] = std::move(mesh);
    else meshes_.erase(name);
}

// There is one slot: a second call replaces the first callback, also for meshes that already
// exist.
void RenderAssets::on_mesh_released(std::function<void(const Mesh*)> fn) { hub_->released = std::move(fn); }

bool RenderAssets::has_material_file(std::string_view name) const {
    if (!valid_asset_name(name)) return false;
    // With an error code passed in, a failing file query gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(assets_ / "materials" / (std::string(name) + ".json"), ec);
}

std::shared_ptr<render::Material> RenderAssets::material(std::string_view name) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    // A missing file is not remembered, so one added later is found by the next call.
    if (!has_material_file(name)) return nullptr;
    const std::filesystem::path file = assets_ / "materials" / (std::string(name) + ".json");
    const json j = read_json_file(file.string(), JsonPathStyle::Dotted);
    auto m = std::make_shared<render::Material>(
        parse_material(j, file.string(), [this](const std::string& t) { return texture(t); }));
    // Stored only after parsing has succeeded; a throw above leaves the map as it was.
    materials_.emplace(std::string(name), m);
    return m;
}

std::shared_ptr<render::Material> RenderAssets::add_material(std::string name, render::Material material) {
    auto m = std::make_shared<render::Material>(std::move(material));
    // Fields that have already resolved this name keep the material they hold; later lookups get
    // the new one.
    materials_[std::move(name)] = m;
    return m;
}

render::TextureRef RenderAssets::texture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::filesystem::path file = assets_ / "textures" / (std::string(name) + ".json");
    std::error_code ec;
    // The name is tested first, so a refused name never reaches the file system and its path
    // serves only the message.
    if (!valid_asset_name(name) || !std::filesystem::is_regular_file(file, ec))
        throw LoadError(file.string() + ": no texture recipe named \"" + std::string(name) + "\"");
    render::TextureRef t = std::make_shared<const render::Texture>(render::load_texture_recipe(file.string()));
    textures_.emplace(std::string(name), t);
    return t;
}

render::TextureRef RenderAssets::find_texture(std::string_view name) {
    try {
        // Only LoadError turns into null; other exceptions, such as a failed allocation, pass
        // through.
        return texture(name);
    } catch (const LoadError&) {
        return nullptr;
    }
}

render::TextureRef RenderAssets::render_texture(uint32_t target_id, int width, int height) {
    // A new id starts as a null entry, filled just below. Later calls update the same Texture in
    // place, so earlier holders see the new size as well.
    std::shared_ptr<render::Texture>& t = render_textures_[target_id];
    if (!t) t = std::make_shared<render::Texture>();
    t->render_target = target_id;
    t->width = width;
    t->height = height;
    return t;
}

RenderAssets& render_assets(World& world) {
    if (RenderAssets* a = world.service<RenderAssets>()) return *a;
    return world.set_service(std::make_unique<RenderAssets>(world.assets()));
}

render::TextureRef sprite_texture(World& world, const Sprite& sprite) {
    // Covers two cases: a texture already set, or the null one of a sprite without an id.
    if (sprite.texture || sprite.id.empty()) return sprite.texture;
    return render_assets(world).find_texture(sprite.id);
}

}  // namespace engine
