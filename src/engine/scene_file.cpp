// Scene and template files: strict JSON loading with errors that name the file, the JSON
// path and what was expected; references by path resolved once every object exists.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/world.h"

namespace engine {

// The state of one load, shared by the loader and the field readers: where in the JSON reading
// stands, what has been built and which references still wait. Each template gets a context of its
// own, so its paths and errors refer to its own file.
class LoadContext {
public:
    LoadContext(World& w, std::string file) : world(w), file(std::move(file)) {}
    World& world;
    std::string file;
    // Keys and indexes from the document root down to the value being read; where() joins them.
    // Whoever pushes a part must pop it again, or later errors name the wrong place.
    std::vector<std::string> path;
    std::vector<SceneObject*> roots;     // what paths start from in a scene file
    SceneObject* root = nullptr;         // ... and in a template file
    std::vector<SceneObject*> staged;    // everything built, in creation order
    struct Deferred {
        std::string where;
        std::function<void(LoadContext&)> resolve;
    };
    // References met while building, in reading order. They hold C++ references into the JSON
    // document and into the fields to fill, so both must stay in place until
    // SceneLoader::resolve() has run.
    std::vector<Deferred> deferred;

    // With file "a.json" and path parts "objects", "2", "name" this gives "a.json:
    // /objects/2/name"; an empty path gives "a.json: /".
    std::string where() const {
        std::string p;
        for (const auto& part : path) p += "/" + part;
        return file + ": " + (p.empty() ? "/" : p);
    }
    // The position is read at the moment of the throw, before unwinding pops the path parts, so
    // the message names the innermost value.
    [[noreturn]] void fail(const std::string& what) const { throw LoadError(escape_text(where() + ": " + what)); }
    void expect(bool ok, const char* expected, const Json& got) const {
        if (!ok) fail(std::string("expected ") + expected + ", got " + describe(got));
    }
    static std::string describe(const Json& j) {
        return j.is_null() ? "null" : std::string(j.type_name()) + " " + shown_json(j);
    }
    SceneObject* find_path(std::string_view p) const;
};

namespace {
// A template that, through its instances, instances itself. Passed up unwrapped, so the
// message names the file where the cycle closes.
class InstanceCycle : public LoadError {
public:
    using LoadError::LoadError;
};

// Templates being built on this thread, outermost first, with their world.
thread_local std::vector<std::pair<const World*, std::string>> g_loading;
constexpr size_t kMaxInstanceDepth = 64;

// "a -> b -> a": the templates of `world` being built, then `closing`.
std::string loading_chain(const World& world, std::string_view closing) {
    // Entries of other worlds are left out, since g_loading is shared by all worlds on the thread.
    // With a and b being built and `closing` a, the result is "a -> b -> a".
    std::string chain;
    for (const auto& [w, path] : g_loading)
        if (w == &world) chain += path + " -> ";
    return chain + std::string(closing);
}

// A path of files under an assets folder: relative, no "." or ".." parts, no backslash.
bool plain_asset_path(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // Checks one part per turn. "group/name" passes; "group//name" and "group/" fail on an empty
    // part, "group/../name" on the "..".
    for (size_t start = 0;;) {
        const size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}
}  // namespace

// Adds one path part for the length of a scope. The destructor also runs when a read throws, so
// the path stays balanced if an outer caller catches.
struct PathScope {
    LoadContext& ctx;
    PathScope(LoadContext& c, std::string part) : ctx(c) { ctx.path.push_back(std::move(part)); }
    ~PathScope() { ctx.path.pop_back(); }
};

// ---------------------------------------------------------------- helpers for FieldTraits

size_t json_array_size(const Json& j, LoadContext& ctx) {
    ctx.expect(j.is_array(), "an array", j);
    return j.size();
}
const Json& json_at(const Json& j, size_t i) { return j[i]; }
// Fills the array with n nulls first, so that json_at() can hand out a reference to each slot for
// the caller to write into.
void json_make_array(Json& out, size_t n) {
    out = Json::array();
    for (size_t i = 0; i < n; ++i) out.push_back(nullptr);
}
Json& json_at(Json& out, size_t i) { return out[i]; }
void json_set_string(Json& out, const std::string& s) { out = s; }
void json_set_null(Json& out) { out = nullptr; }
World& load_world(LoadContext& ctx) { return ctx.world; }
void load_fail(LoadContext& ctx, const std::string& what) { ctx.fail(what); }
// The manual form of PathScope: each call needs a matching pop_path(), which nothing enforces when
// an exception comes between.
void push_path(LoadContext& ctx, size_t index) { ctx.path.push_back(std::to_string(index)); }
void pop_path(LoadContext& ctx) { ctx.path.pop_back(); }

// Walks up the parents and puts each name in front, so a Handle below Door below Level gives
// "Level/Door/Handle", the form find_path() reads.
std::string ref_to_path(const SceneObject* o) {
    std::string p = o->name();
    for (const SceneObject* a = o->transform().parent(); a; a = a->transform().parent()) p = a->name() + "/" + p;
    return p;
}

SceneObject* LoadContext::find_path(std::string_view p) const {
    // In a template, paths start below its root, and "" or "." means the root itself. In a scene
    // the first part has to name a root object.
    if (root) {
        if (p.empty() || p == ".") return root;
        return root->transform().find(p);
    }
    // "Level/Door/Handle" looks for a root named "Level" and asks it for "Door/Handle". The first
    // root of that name decides: if it lacks the child the result is null, even if a later root
    // with the same name has it.
    size_t slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    for (SceneObject* r : roots)
        if (r->name() == first)
            return slash == std::string_view::npos ? r : r->transform().find(p.substr(slash + 1));
    return nullptr;
}

namespace {
// Turns a reference into an object: null stays null, a string is a path within the load, and
// {"template": path} loads that template. Anything else, and a path that finds nothing, fails the
// load.
SceneObject* resolve_object_json(LoadContext& ctx, const Json& j) {
    if (j.is_null()) return nullptr;
    if (j.is_string()) {
        SceneObject* o = ctx.find_path(j.get_ref<const std::string&>());
        if (!o) ctx.fail("no object at path \"" + j.get<std::string>() + "\"");
        return o;
    }
    if (j.is_object() && j.size() == 1 && j.contains("template")) {
        ctx.expect(j["template"].is_string(), "a template path", j["template"]);
        const std::string& path = j["template"].get_ref<const std::string&>();
        Ref<SceneObject> tpl;
        try {
            // May read and build another file while this one resolves its references. Its error is
            // wrapped, so the message first gives the place of the reference and then the fault in
            // the other file.
            tpl = ctx.world.load_template(path);
        } catch (const LoadError& e) {
            ctx.fail(std::string("template could not be loaded: ") + e.what());
        }
        // An empty Ref means the template is on g_loading but not yet in templates_. This happens
        // when a instances b and b refers back to a: b resolves its references while a is still
        // building.
        if (!tpl)
            ctx.fail("template \"" + path + "\" is still being built (" + loading_chain(ctx.world, path) +
                     "): a template cannot refer to one that instances it");
        return tpl.get();
    }
    ctx.fail("expected an object path, {\"template\": path} or null, got " + LoadContext::describe(j));
}
}  // namespace

void defer_object_ref(LoadContext& ctx, const Json& j, Ref<SceneObject>& out) {
    // The rough shape is checked at once, while the path is at hand; whether the object exists is
    // settled later.
    if (!j.is_null() && !j.is_string() && !j.is_object())
        ctx.fail("expected an object path, {\"template\": path} or null, got " + LoadContext::describe(j));
    // `j` and `out` are captured by reference: the document must outlive resolve() and the field
    // must not move. The path is copied, since by then the scopes that built it are gone.
    ctx.deferred.push_back({ctx.where(), [&j, &out, saved = ctx.path](LoadContext& c) {
                                // The saved path is put in place so that errors during resolving
                                // name the reference and not the point the loader has reached,
                                // then the old one is put back.
                                auto keep = c.path;
                                c.path = saved;
                                out = Ref<SceneObject>(resolve_object_json(c, j));
                                c.path = keep;
                            }});
}

// Like defer_object_ref(), but finds a component on the object. `set` is called with null for a
// JSON null; an object without a matching component is an error.
void defer_component_ref(LoadContext& ctx, const Json& j, std::type_index type, const char* type_name,
                         std::function<void(Component*)> set) {
    if (!j.is_null() && !j.is_string() && !j.is_object())
        ctx.fail("expected an object path, {\"template\": path} or null, got " + LoadContext::describe(j));
    ctx.deferred.push_back(
        {ctx.where(), [&j, type, type_name, set = std::move(set), saved = ctx.path](LoadContext& c) {
             auto keep = c.path;
             c.path = saved;
             SceneObject* o = resolve_object_json(c, j);
             Component* found = nullptr;
             if (o)
                 for (Component* comp : o->components()) {
                     // A component matches by its exact C++ type or by a type it is indexed as, so
                     // a field can ask for a base type. The first match in the object's component
                     // order is taken.
                     const TypeInfo& t = comp->type();
                     bool match = t.cpp_type == type;
                     for (const auto& b : t.indexed_as) match = match || b == type;
                     if (match) {
                         found = comp;
                         break;
                     }
                 }
             // The registry's name for the type is preferred in the message; type_name serves for
             // types that are not registered there.
             if (o && !found) {
                 const TypeInfo* t = registry().find(type);
                 c.fail("object \"" + o->name() + "\" has no component " + (t ? t->name : std::string(type_name)));
             }
             set(found);
             c.path = keep;
         }});
}

// ---------------------------------------------------------------- plain field types

namespace {
float read_number(const Json& j, LoadContext& ctx) {
    ctx.expect(j.is_number(), "a number", j);
    double d = j.get<double>();
    // The range is checked on the double, because converting a value a float cannot hold, such as
    // 1e39, is undefined.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        ctx.fail("expected a number from -3.40282e+38 to 3.40282e+38, got " + LoadContext::describe(j));
    return static_cast<float>(d);
}
// Writes out[0] to out[N-1]. Callers pass the address of a struct's first float, so its members
// must lie side by side in the order of the JSON array.
template <int N>
void read_floats(float* out, const Json& j, LoadContext& ctx, const char* expected) {
    // The length must match exactly: [1, 2] and [1, 2, 3, 4] are both refused for a Vec3, with no
    // default for what is absent.
    ctx.expect(j.is_array() && j.size() == N, expected, j);
    for (int i = 0; i < N; ++i) {
        PathScope s(ctx, std::to_string(i));
        out[i] = read_number(j[static_cast<size_t>(i)], ctx);
    }
}
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Whole numbers written as 1.0 are refused, since the JSON library stores them as floating point.
void FieldTraits<int>::read(int& out, const Json& j, LoadContext& ctx) {
    ctx.expect(j.is_number_integer(), "an integer", j);
    // The parser keeps non-negative integers as unsigned, so the two kinds are checked apart.
    // 3000000000 is caught here; read as int64_t, a number above that type's range would wrap
    // before the check.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) ctx.fail("expected an integer from -2147483648 to 2147483647, got " + LoadContext::describe(j));
        out = static_cast<int>(u);
        return;
    }
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ctx.fail("expected an integer from -2147483648 to 2147483647, got " + LoadContext::describe(j));
    out = static_cast<int>(v);
}
void FieldTraits<int>::write(const int& v, Json& out) { out = v; }
void FieldTraits<float>::read(float& out, const Json& j, LoadContext& ctx) { out = read_number(j, ctx); }
void FieldTraits<float>::write(const float& v, Json& out) { out = v; }
void FieldTraits<double>::read(double& out, const Json& j, LoadContext& ctx) { out = read_number(j, ctx); }
void FieldTraits<double>::write(const double& v, Json& out) { out = v; }
void FieldTraits<bool>::read(bool& out, const Json& j, LoadContext& ctx) {
    ctx.expect(j.is_boolean(), "true or false", j);
    out = j.get<bool>();
}
void FieldTraits<bool>::write(const bool& v, Json& out) { out = v; }
void FieldTraits<std::string>::read(std::string& out, const Json& j, LoadContext& ctx) {
    ctx.expect(j.is_string(), "a string", j);
    out = j.get<std::string>();
}
void FieldTraits<std::string>::write(const std::string& v, Json& out) { out = v; }
void FieldTraits<Vec2>::read(Vec2& out, const Json& j, LoadContext& ctx) { read_floats<2>(&out.x, j, ctx, "[x, y]"); }
void FieldTraits<Vec2>::write(const Vec2& v, Json& out) { out = {v.x, v.y}; }
void FieldTraits<Vec3>::read(Vec3& out, const Json& j, LoadContext& ctx) {
    read_floats<3>(&out.x, j, ctx, "[x, y, z]");
}
void FieldTraits<Vec3>::write(const Vec3& v, Json& out) { out = {v.x, v.y, v.z}; }
void FieldTraits<Vec4>::read(Vec4& out, const Json& j, LoadContext& ctx) {
    read_floats<4>(&out.x, j, ctx, "[x, y, z, w]");
}
void FieldTraits<Vec4>::write(const Vec4& v, Json& out) { out = {v.x, v.y, v.z, v.w}; }
void FieldTraits<Quat>::read(Quat& out, const Json& j, LoadContext& ctx) {
    // Euler degrees, as authored everywhere else.
    Vec3 e;
    read_floats<3>(&e.x, j, ctx, "Euler angles [x, y, z]");
    // Euler angles are how files spell a rotation; the field itself holds a quaternion.
    out = euler(e);
}
// One rotation has several Euler spellings, so the angles written can differ from those once read
// and still mean the same rotation.
void FieldTraits<Quat>::write(const Quat& v, Json& out) {
    Vec3 e = to_euler(v);
    out = {e.x, e.y, e.z};
}
void FieldTraits<Color>::read(Color& out, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // The length test also keeps s[i + 1] in range below: the loop starts at 1 and takes
        // pairs, so 7 or 9 characters leave no half pair.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
            ok = hi >= 0 && lo >= 0;
            // "#ff8000" fills c[0] = 255/255 = 1, c[1] = 128/255, about 0.502, and c[2] = 0; c[3]
            // keeps its 1, so a colour without alpha is opaque.
            if (ok) c[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + LoadContext::describe(j));
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    ctx.expect(j.is_array() && (j.size() == 3 || j.size() == 4), "a colour [r, g, b(, a)] or \"#rrggbb\"", j);
    float c[4] = {1, 1, 1, 1};
    // Array colours are taken as they are, not limited to 0..1, so [2, 1, 1] stays brighter than
    // white.
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope s(ctx, std::to_string(i));
        c[i] = read_number(j[i], ctx);
    }
    out = {c[0], c[1], c[2], c[3]};
}
void FieldTraits<Color>::write(const Color& v, Json& out) { out = {v.r, v.g, v.b, v.a}; }

// The kind of JSON value picks the type held. Integers are tested before numbers in general,
// because is_number() is true for both: 1 becomes an int and 1.0 a float.
void FieldTraits<Value>::read(Value& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) out = std::monostate{};
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) {
        int v = 0;
        FieldTraits<int>::read(v, j, ctx);
        out = v;
    } else if (j.is_number()) out = read_number(j, ctx);
    else if (j.is_string()) out = j.get<std::string>();
    else if (j.is_object() && j.size() == 1 && j.contains("object")) {
        // The variant must hold a Ref before std::get takes a reference into it, as the deferred
        // step writes through that reference. Giving `out` another type before resolve() would
        // break it.
        out = Ref<SceneObject>();
        PathScope s(ctx, "object");
        defer_object_ref(ctx, j["object"], std::get<Ref<SceneObject>>(out));
    } else {
        ctx.fail("expected null, a number, true/false, a string or {\"object\": path}, got " + LoadContext::describe(j));
    }
}
void FieldTraits<Value>::write(const Value& v, Json& out) {
    std::visit(
        [&](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) out = nullptr;
            else if constexpr (std::is_same_v<X, Ref<SceneObject>>) {
                // An object is written as its path; an empty reference keeps the "object" key with
                // null, so it can be told from a plain null value.
                if (auto* o = x.get()) out = {{"object", ref_to_path(o)}};
                else out = {{"object", nullptr}};
            } else out = x;
        },
        v);
}

std::string describe_value(const Value& v) {
    Json j;
    FieldTraits<Value>::write(v, j);
    return j.dump();
}

// Converts where the meaning is plain: floats are cut towards zero (2.9 gives 2, -2.9 gives -2),
// booleans give 1 or 0 and an empty value 0. A string or an object throws.
template <> int value_as<int>(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) {
        // The bound is the largest float below 2^31. It is refused itself as well, so any float
        // that gets past this test fits an int; casting one that does not is undefined.
        if (!std::isfinite(*f) || std::abs(*f) >= 2147483520.0f) throw std::invalid_argument("argument out of int range");
        return static_cast<int>(*f);
    }
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (std::holds_alternative<std::monostate>(v)) return 0;
    throw std::invalid_argument("argument is not a number: " + describe_value(v));
}
// Takes ints too, rounded to the nearest float when large, as 16777217 is. Booleans are refused
// here, unlike in the int version.
template <> float value_as<float>(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    if (std::holds_alternative<std::monostate>(v)) return 0.0f;
    throw std::invalid_argument("argument is not a number: " + describe_value(v));
}
// Any int other than 0 counts as true. A float is refused rather than compared with zero.
template <> bool value_as<bool>(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (std::holds_alternative<std::monostate>(v)) return false;
    throw std::invalid_argument("argument is not true/false: " + describe_value(v));
}
// Numbers are not turned into text: a value that is neither a string nor empty throws.
template <> std::string value_as<std::string>(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (std::holds_alternative<std::monostate>(v)) return {};
    throw std::invalid_argument("argument is not a string: " + describe_value(v));
}
template <> Ref<SceneObject> value_as<Ref<SceneObject>>(const Value& v) {
    if (auto* r = std::get_if<Ref<SceneObject>>(&v)) return *r;
    if (std::holds_alternative<std::monostate>(v)) return {};
    throw std::invalid_argument("argument is not an object: " + describe_value(v));
}

// ---------------------------------------------------------------- the loader

class SceneLoader {
public:
    explicit SceneLoader(LoadContext& ctx) : ctx_(ctx), world_(ctx.world) {}

    // Builds one object with everything below it. It is staged before its keys are read, so if a
    // key fails the caller can free it with the rest. References are merely queued; resolve() must
    // follow once the whole file is built.
    SceneObject& build(const Json& j, SceneObject* parent, bool is_template) {
        ctx_.expect(j.is_object(), "an object description {\"name\": ...}", j);
        // Bounds the recursion, so a deeply nested file gives an error instead of using up the
        // stack. A template loaded on the way has its own loader and counts from 0.
        if (depth_ >= kMaxObjectDepth)
            ctx_.fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        ++depth_;
        // Lowers the depth on each way out, including a throw, so siblings do not add up: a
        // thousand children side by side are all at the same depth.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        SceneObject* o = nullptr;
        if (j.contains("instance")) {
            o = &build_instance(j, parent, is_template);
        } else {
            o = &world_.new_object("");
            o->is_template_ = is_template;
            link(*o, parent);
            ctx_.staged.push_back(o);
        }
        // Keys come before children, so "overrides" can reach what the template brought along but
        // not the objects listed under this same description's "children".
        apply_object_keys(*o, j, /*instance=*/j.contains("instance"));
        if (j.contains("children")) build_children(j["children"], *o);
        return *o;
    }

    // New objects under `parent`, of the same kind (template or scene) as it.
    void build_children(const Json& children, SceneObject& parent) {
        PathScope s(ctx_, "children");
        ctx_.expect(children.is_array(), "an array of objects", children);
        for (size_t i = 0; i < children.size(); ++i) {
            PathScope c(ctx_, std::to_string(i));
            // The element is passed on by reference into the original document, which queued
            // references rely on.
            build(children[i], &parent, parent.is_template_);
        }
    }

    // Runs the queued references in the order they were read, after building, so a path may name
    // an object further down in the file. The first that fails throws and leaves the rest
    // unresolved.
    void resolve() {
        for (size_t i = 0; i < ctx_.deferred.size(); ++i) ctx_.deferred[i].resolve(ctx_);
        ctx_.deferred.clear();
    }

private:
    // Each object level takes two JSON levels, so 256 objects need about 512, below the parser's
    // kSceneJsonDepth of 600. Raise both together, or the parser's limit is met first.
    static constexpr int kMaxObjectDepth = 256;
    // The keys apply_object_keys() accepts. A new key must be added here and to the error text
    // there, besides the code that reads it.
    static constexpr const char* object_keys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                                  "scale", "components", "children", "instance", "overrides"};

    // Sets both sides of the tie, the child's parent and the parent's child list; they have to
    // agree. A null parent leaves the object a root.
    void link(SceneObject& o, SceneObject* parent) {
        if (!parent) return;
        o.transform_.parent_ = parent;
        parent->transform_.children_.push_back(&o);
    }

    // Copies a template and treats the copies like freshly built objects. Errors from inside the
    // template are wrapped with the place of this instance, except a cycle, which is passed on as
    // it is.
    SceneObject& build_instance(const Json& j, SceneObject* parent, bool is_template) {
        PathScope s(ctx_, "instance");
        ctx_.expect(j["instance"].is_string(), "a template path", j["instance"]);
        Ref<SceneObject> tpl;
        try {
            tpl = world_.load_template(j["instance"].get<std::string>());
        } catch (const InstanceCycle&) {
            throw;
        } catch (const LoadError& e) {
            ctx_.fail(std::string("template could not be loaded: ") + e.what());
        }
        // load_template() gives an empty Ref when the template is already being built on this
        // thread, which here means it contains itself.
        if (!tpl)
            throw InstanceCycle(escape_text(ctx_.where() + ": template \"" + j["instance"].get<std::string>() +
                                            "\" instances itself: " +
                                            loading_chain(world_, j["instance"].get<std::string>())));
        std::vector<SceneObject*> copies;
        SceneObject& root = world_.copy_tree(*tpl, copies);
        root.name_ = tpl->name_;  // an instance keeps the template's name unless renamed
        link(root, parent);
        // The copies take the kind of what is being built, since a template may hold instances
        // too. Staging them lets them be activated, or freed on failure, with the rest.
        for (SceneObject* c : copies) {
            c->is_template_ = is_template;
            ctx_.staged.push_back(c);
        }
        return root;
    }

    void apply_object_keys(SceneObject& o, const Json& j, bool instance) {
        // Checked before any key is applied, so a misspelt key such as "postion" is an error and
        // not a setting that quietly has no effect.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : object_keys) known = known || it.key() == k;
            if (!known) {
                PathScope s(ctx_, it.key());
                ctx_.fail("unknown key \"" + it.key() +
                          "\" (an object has name, tag, layer, active, position, rotation, scale, components, "
                          "children, instance, overrides)");
            }
        }
        if (j.contains("name")) {
            PathScope s(ctx_, "name");
            ctx_.expect(j["name"].is_string(), "a string", j["name"]);
            o.name_ = j["name"].get<std::string>();
        } else if (!instance) {
            ctx_.fail("an object needs a \"name\"");
        }
        // Runs in this order whatever the order of the keys in the file: plain settings,
        // components, overrides. An override of the root's position therefore wins over a
        // "position" beside it.
        apply_common(o, j);
        if (j.contains("components")) {
            PathScope s(ctx_, "components");
            const Json& list = j["components"];
            ctx_.expect(list.is_array(), "an array of components", list);
            for (size_t i = 0; i < list.size(); ++i) {
                PathScope c(ctx_, std::to_string(i));
                add_component(o, list[i]);
            }
        }
        if (j.contains("overrides")) {
            PathScope s(ctx_, "overrides");
            // `instance` is the condition here: on a plain object it is false and the load fails.
            ctx_.expect(instance, "overrides only on an instance", j["overrides"]);
            apply_overrides(o, j["overrides"]);
        }
    }

    // Shared by object descriptions and overrides. Keys that are absent leave the value alone,
    // which is how an instance keeps its template's settings. It must not queue references,
    // because apply_overrides() hands it a temporary document.
    void apply_common(SceneObject& o, const Json& j) {
        if (j.contains("tag")) {
            PathScope s(ctx_, "tag");
            ctx_.expect(j["tag"].is_string(), "a string", j["tag"]);
            o.tag_ = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            PathScope s(ctx_, "layer");
            const Json& l = j["layer"];
            // A layer is given by a name from build.json or as a number from 0 to 31; both are
            // stored as the number.
            if (l.is_string()) {
                int layer = world_.layer_from_name(l.get<std::string>());
                if (layer < 0) ctx_.fail("unknown layer name \"" + l.get<std::string>() + "\"");
                o.layer_ = layer;
            } else {
                int layer = 0;
                FieldTraits<int>::read(layer, l, ctx_);
                if (layer < 0 || layer > 31) ctx_.fail("a layer is 0..31");
                o.layer_ = layer;
            }
        }
        if (j.contains("active")) {
            PathScope s(ctx_, "active");
            FieldTraits<bool>::read(o.active_self_, j["active"], ctx_);
        }
        if (j.contains("position")) {
            PathScope s(ctx_, "position");
            FieldTraits<Vec3>::read(o.transform_.local_position_, j["position"], ctx_);
        }
        if (j.contains("rotation")) {
            PathScope s(ctx_, "rotation");
            FieldTraits<Quat>::read(o.transform_.local_rotation_, j["rotation"], ctx_);
        }
        if (j.contains("scale")) {
            PathScope s(ctx_, "scale");
            FieldTraits<Vec3>::read(o.transform_.local_scale_, j["scale"], ctx_);
        }
        // The local values were written straight into the fields, so the transform has to be
        // marked dirty by hand.
        o.transform_.dirty_ = true;
    }

    void add_component(SceneObject& o, const Json& j) {
        // "type" selects the class to create, so it is checked before anything else in the entry
        // is read.
        ctx_.expect(j.is_object() && j.contains("type"), "a component {\"type\": ...}", j);
        const Json& type_name = j["type"];
        ctx_.expect(type_name.is_string(), "a component type name", type_name);
        const TypeInfo* type = registry().find(type_name.get<std::string>());
        if (!type) {
            PathScope s(ctx_, "type");
            ctx_.fail("unknown component type \"" + type_name.get<std::string>() + "\"");
        }
        Component* c = world_.new_component(o, *type);
        read_fields(*c, j, true);
    }

    // Reads each key into the registered field of that name, or fails. With has_type_key, "type"
    // is skipped because it has chosen the class; in an override it is looked up like any other
    // key.
    void read_fields(Component& c, const Json& j, bool has_type_key) {
        const TypeInfo& type = c.type();
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (has_type_key && it.key() == "type") continue;
            PathScope s(ctx_, it.key());
            // Handled ahead of the lookup, as it belongs to every component. A registered field
            // called "enabled" would not be reached from here.
            if (it.key() == "enabled") {
                FieldTraits<bool>::read(c.enabled_, it.value(), ctx_);
                continue;
            }
            const FieldInfo* f = type.field(it.key());
            if (!f) ctx_.fail("unknown field \"" + it.key() + "\" of " + type.name);
            f->read(c, it.value(), ctx_);
        }
    }

    // {"Child/Path" or "": {"active": false, "TypeName": {"field": value}, "children": [...]}}
    void apply_overrides(SceneObject& root, const Json& j) {
        ctx_.expect(j.is_object(), "an object of paths", j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            PathScope s(ctx_, it.key());
            // An empty key means the instance's root; others are paths below it, so "Door/Handle"
            // is found from the root without naming the root itself.
            SceneObject* target = it.key().empty() ? &root : root.transform().find(it.key());
            if (!target) ctx_.fail("the instance has no child \"" + it.key() + "\"");
            const Json& body = it.value();
            ctx_.expect(body.is_object(), "an object of settings", body);
            for (auto f = body.begin(); f != body.end(); ++f) {
                const std::string& key = f.key();
                if (key == "tag" || key == "layer" || key == "active" || key == "position" || key == "rotation" ||
                    key == "scale") {
                    // apply_common() expects a whole description, so the single key is wrapped in
                    // one. The temporary goes away after the call, which works because none of
                    // these keys queues a reference.
                    Json one = {{key, f.value()}};
                    apply_common(*target, one);
                    continue;
                }
                if (key == "name") {
                    PathScope n(ctx_, "name");
                    FieldTraits<std::string>::read(target->name_, f.value(), ctx_);
                    continue;
                }
                if (key == "children") {
                    // Adds to the children the target already has; it does not replace them.
                    build_children(f.value(), *target);
                    continue;
                }
                PathScope t(ctx_, key);
                const TypeInfo* type = registry().find(key);
                if (!type) ctx_.fail("unknown component type \"" + key + "\"");
                // Any other key is a component type the target must already have: an override
                // changes components but does not add them.
                Component* c = target->get_component(*type);
                if (!c) ctx_.fail("object \"" + target->name() + "\" has no component " + key);
                ctx_.expect(f.value().is_object(), "an object of fields", f.value());
                // Passes the value inside the original document, not a copy, since reference
                // fields keep a C++ reference to it until resolve().
                read_fields(*c, f.value(), false);
            }
        }
    }

    LoadContext& ctx_;
    World& world_;
    int depth_ = 0;  // objects being built, one inside the other
};

namespace {
// Objects nest two JSON levels apiece ({"children": [...]}); values need far fewer.
constexpr size_t kSceneJsonDepth = 600;

Json read_scene_json(const std::filesystem::path& file) {
    return read_json_file(file.string(), JsonPathStyle::Pointer, kSceneJsonDepth);
}

// Folds just A to Z; other bytes stay as they are, so accented letters must match exactly.
std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}
}  // namespace

// Makes built objects part of the world. The whole list is attached and registered before
// activation starts, so nothing is activated while a later object of the same load is not yet in
// place.
void World::commit_staged(const std::vector<SceneObject*>& staged) {
    for (SceneObject* o : staged) {
        attach(*o);
        for (Component* c : o->components_) register_component(*c);
    }
    activate_staged(staged);
}

// Frees objects of a load that failed or was replaced, newest first, so children go before the
// parent they were built under.
void World::discard_staged(const std::vector<SceneObject*>& staged) {
    for (auto it = staged.rbegin(); it != staged.rend(); ++it) free_object(**it);
}

Ref<SceneObject> World::load_template(std::string_view path) {
    // A template is read once and then served from templates_. An entry whose Ref has become empty
    // does not count and the file is read again.
    if (auto it = templates_.find(path); it != templates_.end() && it->second) return it->second;
    if (!plain_asset_path(path))
        throw LoadError(escape_text("template \"" + std::string(path) +
                                    "\": expected a path inside the templates folder (\"group/name\", no \"..\")"));
    // A template met again while it is being built instances itself: the caller reports
    // the cycle (an empty Ref) instead of recursing until the stack runs out.
    for (const auto& [world, loading] : g_loading)
        if (world == this && loading == path) return {};
    // Counts the templates in progress on this thread. It stops long chains in which no template
    // repeats, which the cycle test above would let through.
    if (g_loading.size() >= kMaxInstanceDepth)
        throw LoadError(escape_text("template \"" + std::string(path) + "\": instances nested deeper than " +
                                    std::to_string(kMaxInstanceDepth) + " templates"));
    // "group/name" becomes templates/group/name.json below the assets folder.
    std::filesystem::path file = assets_ / "templates" / (std::string(path) + ".json");
    // Must outlive loader.resolve(), as queued references point into it.
    Json j = read_scene_json(file);
    LoadContext ctx(*this, file.string());
    SceneLoader loader(ctx);
    // Listed from here until the function ends, also by a throw, so nested loads can recognise the
    // template. Leaving an entry behind would make later loads of it look like a cycle.
    g_loading.emplace_back(this, std::string(path));
    struct Leave {
        ~Leave() { g_loading.pop_back(); }
    } leave;
    try {
        SceneObject& root = loader.build(j, nullptr, true);
        ctx.root = &root;
        templates_[std::string(path)] = Ref<SceneObject>(&root);  // before references, so a template may name itself
        loader.resolve();
        // Templates are marked as in the world but do not go through commit_staged(), so they are
        // neither registered nor activated like scene objects.
        for (SceneObject* o : ctx.staged) o->in_world_ = true;
        return Ref<SceneObject>(&root);
    } catch (...) {
        // The entry goes before the objects are freed, so a later call reads the file again and
        // does not find a root that no longer exists.
        templates_.erase(std::string(path));
        discard_staged(ctx.staged);
        throw;
    }
}

// Adds objects from JSON text to the running scene, all or none: until every reference is resolved
// they are just staged, and an error frees them and passes on.
std::vector<SceneObject*> World::load_objects(std::string_view json_text, std::string_view source) {
    Json j = parse_json(json_text, source, JsonPathStyle::Pointer, kSceneJsonDepth);
    LoadContext ctx(*this, std::string(source));
    SceneLoader loader(ctx);
    try {
        // A single object is wrapped into an array, so its errors start at "/0". This has to
        // happen before building, because queued references would point into the document replaced
        // here.
        if (!j.is_array()) j = Json::array({j});
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope s(ctx, std::to_string(i));
            ctx.roots.push_back(&loader.build(j[i], nullptr, false));
        }
        // Paths may also name objects already in the scene.
        for (SceneObject* r : roots_) ctx.roots.push_back(r);
        loader.resolve();
    } catch (...) {
        discard_staged(ctx.staged);
        throw;
    }
    commit_staged(ctx.staged);
    std::vector<SceneObject*> result;
    // Returns the objects without a parent, in creation order; children are reached through them.
    for (SceneObject* o : ctx.staged)
        if (!o->transform_.parent_) result.push_back(o);
    return result;
}

void World::load_build_list() {
    std::filesystem::path file = assets_ / "build.json";
    // The build list is optional: without the file it stays empty and no error is raised. A file
    // that exists must be well formed.
    if (!std::filesystem::exists(file)) return;
    Json j = read_scene_json(file);
    LoadContext ctx(*this, file.string());
    ctx.expect(j.is_object() && j.contains("scenes"), "{\"scenes\": [...], \"layers\": {...}}", j);
    {
        PathScope s(ctx, "scenes");
        ctx.expect(j["scenes"].is_array(), "an array of scene names", j["scenes"]);
        for (size_t i = 0; i < j["scenes"].size(); ++i) {
            PathScope e(ctx, std::to_string(i));
            std::string name;
            FieldTraits<std::string>::read(name, j["scenes"][i], ctx);
            // The position in this array is the build index, so reordering "scenes" changes what
            // load_scene(int) loads.
            build_list_.push_back(name);
        }
    }
    if (j.contains("layers")) {
        PathScope s(ctx, "layers");
        ctx.expect(j["layers"].is_object(), "an object of layer names", j["layers"]);
        for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
            PathScope e(ctx, it.key());
            int layer = 0;
            FieldTraits<int>::read(layer, it.value(), ctx);
            if (layer < 0 || layer > 31) ctx.fail("a layer is 0..31");
            layer_names_[it.key()] = layer;
        }
    }
}

int World::layer_from_name(std::string_view name) const {
    auto it = layer_names_.find(name);
    return it == layer_names_.end() ? -1 : it->second;
}

// Compares without regard to ASCII case, so "level1" finds "Level1". The first match counts; -1
// means not in the list.
int World::build_index_of(std::string_view name) const {
    const std::string wanted = lower(name);
    for (size_t i = 0; i < build_list_.size(); ++i)
        if (lower(build_list_[i]) == wanted) return static_cast<int>(i);
    return -1;
}

bool World::load_scene(std::string_view name) {
    int index = build_index_of(name);
    if (index < 0) {
        log_error("scene \"" + std::string(name) + "\" is not in the build list; staying in \"" + scene_name_ + "\"");
        return false;
    }
    return load_scene(index);
}

// Just records the request; apply_scene_load() does the work later, so the calling code goes on in
// the current scene. True means accepted, not loaded. A further request made before then replaces
// this one.
bool World::load_scene(int build_index) {
    if (build_index < 0 || build_index >= static_cast<int>(build_list_.size())) {
        log_error("no scene at build index " + std::to_string(build_index) + "; staying in \"" + scene_name_ + "\"");
        return false;
    }
    pending_load_ = std::make_unique<PendingLoad>();
    pending_load_->scene = build_list_[static_cast<size_t>(build_index)];
    pending_load_->index = build_index;
    return true;
}

std::shared_ptr<AsyncLoad> World::load_scene_async(std::string_view name) {
    int index = build_index_of(name);
    if (index < 0) {
        log_error("scene \"" + std::string(name) + "\" is not in the build list; staying in \"" + scene_name_ + "\"");
        return nullptr;
    }
    return load_scene_async(index);
}

// Uses the same request as load_scene(), then attaches the object through which the caller follows
// progress. Null means there is no such scene.
std::shared_ptr<AsyncLoad> World::load_scene_async(int build_index) {
    if (!load_scene(build_index)) return nullptr;
    pending_load_->async = std::make_shared<AsyncLoad>();
    pending_load_->async->scene = pending_load_->scene;
    return pending_load_->async;
}

void World::stage_scene(const std::string& scene, int index) {
    if (!plain_asset_path(scene))
        throw LoadError(escape_text("scene \"" + scene + "\": expected a scene name of the build list (--scene-file loads a file)"));
    stage_scene_file(assets_ / "scenes" / (scene + ".json"), index);
}

// Loads a file outside the build list, hence index -1. If staging throws, the current scene has
// not been touched yet.
void World::load_scene_file(const std::filesystem::path& file) {
    stage_scene_file(file, -1);
    activate_staged_scene();
}

// Builds a scene completely beside the running one and keeps it in staged_scene_ until
// activate_staged_scene() swaps it in. A broken file thus costs nothing but the objects built from
// it.
void World::stage_scene_file(const std::filesystem::path& file, int index) {
    Json j = read_scene_json(file);
    LoadContext ctx(*this, file.string());
    SceneLoader loader(ctx);
    auto staged = std::make_unique<StagedScene>();
    staged->index = index;
    try {
        ctx.expect(j.is_object(), "{\"name\": ..., \"objects\": [...]}", j);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "name" && it.key() != "objects") {
                PathScope s(ctx, it.key());
                ctx.fail("unknown key \"" + it.key() + "\" (a scene has name and objects)");
            }
        {
            // The scope is entered before the test for presence, so the error for a missing name
            // points at "/name".
            PathScope s(ctx, "name");
            if (!j.contains("name")) ctx.fail("a scene needs a \"name\"");
            FieldTraits<std::string>::read(staged->name, j["name"], ctx);
        }
        PathScope s(ctx, "objects");
        static const Json kNoObjects = Json::array();
        const Json& objects = j.contains("objects") ? j["objects"] : kNoObjects;  // no copy of the array
        ctx.expect(objects.is_array(), "an array of objects", objects);
        for (size_t i = 0; i < objects.size(); ++i) {
            PathScope e(ctx, std::to_string(i));
            // Just this file's own roots are listed, so its paths cannot name objects that persist
            // from an earlier scene, unlike in load_objects().
            ctx.roots.push_back(&loader.build(objects[i], nullptr, false));
        }
        loader.resolve();
    } catch (...) {
        discard_staged(ctx.staged);
        throw;
    }
    staged->objects = std::move(ctx.staged);
    // A scene that was staged but not activated is freed here, as replacing the pointer alone
    // would leave its objects behind.
    if (staged_scene_) discard_staged(staged_scene_->objects);
    staged_scene_ = std::move(staged);
}

// Needs a staged scene, as the pointer is used unchecked. It is taken out first, so staged_scene_
// is already empty while the old scene unloads and the new one starts. Unloading comes before the
// commit, or it would also remove the new roots.
void World::activate_staged_scene() {
    auto staged = std::move(staged_scene_);
    unload_scene();
    scene_name_ = staged->name;
    scene_index_ = staged->index;
    prepare_copies(staged->objects);
    commit_staged(staged->objects);
}

void World::unload_scene() {
    // Again while removal hooks leave objects of the scene behind (one detaching a child).
    std::vector<Ref<SceneObject>> doomed;
    do {
        // Roots are collected before any is destroyed, because destroying changes roots_. They are
        // held as Refs because removing one may take another with it; that Ref is then empty and
        // skipped. The loop ends when just persistent roots remain.
        doomed.clear();
        for (SceneObject* r : roots_)
            if (!r->persistent_) doomed.emplace_back(r);
        for (auto& r : doomed)
            if (SceneObject* o = r.get()) destroy_now(*o, RemoveReason::SceneUnload);
    } while (!doomed.empty());
}

// Loads at once instead of recording a request. A listed scene uses the list's spelling, so
// "LEVEL1" opens the file named there; an unlisted name is used as given with index -1.
void World::load_scene_now(std::string_view name) {
    int index = build_index_of(name);
    std::string scene = index >= 0 ? build_list_[static_cast<size_t>(index)] : std::string(name);
    stage_scene(scene, index);
    activate_staged_scene();
}

// Carries out what load_scene() recorded. A plain load is staged and activated in one call; an
// asynchronous one is staged now and activated by the next call.
void World::apply_scene_load() {
    // An asynchronous load activates one frame after it was staged.
    if (staged_scene_ && staged_async_) {
        // Taken out of the member before activation; the caller's object is marked complete once
        // the new scene is in place.
        auto async = std::move(staged_async_);
        activate_staged_scene();
        async->progress = 1.0f;
        async->done = true;
    }
    if (!pending_load_) return;
    // Moved out first, so a scene requested while this one activates is kept as a new request for
    // the next call.
    auto load = std::move(pending_load_);
    try {
        stage_scene(load->scene, load->index);
    } catch (const LoadError& e) {
        // A scene file that fails to load is logged and the current scene goes on. Other kinds of
        // exception pass through.
        log_error(std::string("scene \"") + load->scene + "\" could not be loaded: " + e.what());
        return;
    }
    if (load->async) {
        // 0.9 tells the caller that the scene is built but not active; it becomes 1 on activation.
        load->async->progress = 0.9f;
        staged_async_ = load->async;
        return;
    }
    staged_async_.reset();
    activate_staged_scene();
}

// ---------------------------------------------------------------- dump

namespace {
// Writes an object and everything below it with the keys a scene file uses. Instances are not kept
// as such: their objects appear in full, without "instance" or "overrides".
Json dump_object(const SceneObject& o) {
    Json j;
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["active"] = o.active_self();
    Vec3 p = o.transform().local_position(), s = o.transform().local_scale(), e = o.transform().local_euler_angles();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {e.x, e.y, e.z};
    j["scale"] = {s.x, s.y, s.z};
    Json comps = Json::array();
    for (const Component* c : o.components()) {
        Json cj;
        cj["type"] = c->type().name;
        // Written just when it differs from the usual state, to keep the dump short; an absent key
        // means enabled.
        if (!c->enabled()) cj["enabled"] = false;
        // cj[f->name] creates the entry as null and passes it by reference for the field to fill.
        for (const auto& f : c->type().fields) f->write(*c, cj[f->name]);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (const SceneObject* child : o.transform().children()) children.push_back(dump_object(*child));
    j["children"] = std::move(children);
    return j;
}
}  // namespace

// Covers all roots, including persistent ones that did not come from the scene named here. The
// text is indented by two spaces.
std::string World::dump() const {
    Json j;
    j["name"] = scene_name_;
    Json objects = Json::array();
    for (const SceneObject* r : roots_) objects.push_back(dump_object(*r));
    j["objects"] = std::move(objects);
    return j.dump(2);
}

}  // namespace engine
