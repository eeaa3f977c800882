#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/registry.h"
#include "engine/time.h"
#include "engine/value.h"

namespace engine {

namespace detail {
// One small number per service type, for the whole program: services are found by index,
// without hashing a type name on every lookup.
int new_service_slot();
template <class S>
size_t service_slot() {
    static const int slot = new_service_slot();
    return static_cast<size_t>(slot);
}
}  // namespace detail


// An engine service that takes part in the frame (physics, interface events, audio...).
class System {
public:
    virtual ~System() = default;
    virtual void on_input(World&) {}
    virtual void physics_step(World&, float /*dt*/) {}  // after on_physics_step hooks
    virtual void after_update(World&) {}               // after on_late_frame
    virtual void gui(World&) {}                        // the GUI passes
    virtual void before_removals(World&) {}            // end of frame, before removals
    virtual void component_removed(Component&) {}      // a component is about to be deleted
};

// Progress of an asynchronous scene load.
struct AsyncLoad {
    float progress = 0;
    bool done = false;
    std::string scene;
};

struct WorldOptions {
    std::filesystem::path assets;      // holds build.json, scenes/, templates/
    std::unique_ptr<Store> store;      // in memory when empty
    uint64_t seed = 0;
    bool dev_keys = false;
};

// The scenes, their objects and components, time and the frame loop.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects and components
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    template <class T> T& add(SceneObject& o) { return *o.add_component<T>(); }
    Component& add(SceneObject& o, const TypeInfo& type) { return *o.add_component(type); }
    // Removal takes effect at the end of the frame, in request order.
    void remove(SceneObject& o);
    void remove(SceneObject& o, float seconds);  // a second delayed removal keeps the earlier deadline
    void remove(Component& c);
    void keep_across_loads(SceneObject& o);      // moves a root object to the persistent set
    // Deep copy of a template or object with its components; references inside the
    // copied tree point at the copies. Named after the source with "(Clone)".
    Ref<SceneObject> instantiate(const Ref<SceneObject>& source, Vec3 position, Quat rotation,
                                 SceneObject* parent = nullptr);
    Ref<SceneObject> instantiate(const Ref<SceneObject>& source, SceneObject* parent = nullptr);

    // --- lookups (indexes, not scans); only active objects of the live scenes
    SceneObject* find(std::string_view name) const;
    SceneObject* find_with_tag(std::string_view tag) const;
    void find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const;
    template <class T> T* find_component(bool include_inactive = false) const;
    template <class T> void find_components(std::vector<T*>& out, bool include_inactive = false) const;
    size_t object_count() const { return live_objects_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }

    // --- messages: call the named operation on every component of the object that has it,
    // disabled ones too; an inactive object (or child) gets none
    void send_message(SceneObject& o, std::string_view op, const Value& arg = {}, bool include_children = false);
    // The same for click lists, which reach their target even while it is inactive.
    void send_to_target(SceneObject& o, std::string_view op, const Value& arg = {});
    bool invoke(Component& c, std::string_view op, const Value& arg = {});

    // --- time and the frame
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void frame(float real_seconds);
    bool dev_keys() const { return dev_keys_; }
    uint32_t id() const { return id_; }  // never reused by a later world

    // --- scenes; loads apply at the end of the frame and the last request wins
    bool load_scene(std::string_view name);  // letter case ignored; false (and logged) if unknown
    bool load_scene(int build_index);
    std::shared_ptr<AsyncLoad> load_scene_async(std::string_view name);
    std::shared_ptr<AsyncLoad> load_scene_async(int build_index);
    void load_scene_now(std::string_view name);  // start-up and tests: loads at once, throws LoadError
    void load_scene_file(const std::filesystem::path& file);  // a file the user named; as above
    const std::string& scene_name() const { return scene_name_; }
    int scene_build_index() const { return scene_index_; }
    const std::vector<std::string>& build_list() const { return build_list_; }
    // Named layers from build.json; -1 for a name nobody defined.
    int layer_from_name(std::string_view name) const;
    std::string dump() const;  // the live scene as JSON, for tests
    int build_index_of(std::string_view name) const;  // -1 if not listed
    const std::filesystem::path& assets() const { return assets_; }
    // Templates by path ("group/name"), loaded once; throws LoadError.
    Ref<SceneObject> load_template(std::string_view path);
    // Objects from JSON text as a scene file's "objects" holds them (tests and tools).
    std::vector<SceneObject*> load_objects(std::string_view json_text, std::string_view source = "snippet");

    // --- services
    Store& store() { return *store_; }
    Random& random() { return *random_; }
    template <class S> S* service() const;
    template <class S> S& set_service(std::unique_ptr<S> s);
    // The service of type S, made with its defaults on first use: state a game keeps for
    // as long as the world lives (and no longer) instead of in a static member.
    template <class S> S& service_or_make();
    void add_system(System* s) { systems_.push_back(s); }
    void remove_system(System* s);

    // Called by the engine and its loaders.
    SceneObject* object_at(Handle h) const;
    Component* component_at(Handle h) const;
    bool quitting() const { return quitting_; }
    void run_gui_hooks(Gui& gui);
    void dispatch_pointer_down(SceneObject& o, const PointerEvent& e);
    template <class Fn> void call_hook(Component* c, const char* hook, Fn&& fn);

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class SceneLoader;
    friend class Remapper;
    friend class RoutineScheduler;

    struct ObjectSlot {
        std::unique_ptr<SceneObject> object;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        std::unique_ptr<Component> component;
        uint32_t generation = 1;
    };
    struct HookEntry {
        Component* component;
        void (*fn)(Component*);
    };
    struct HookList {
        std::vector<HookEntry> entries;
        size_t dead = 0;
        void compact();
    };
    template <class V> struct Index {
        std::unordered_map<std::string, std::vector<V*>, StringHash, std::equal_to<>> map;
    };
    struct DelayedRemoval {
        Ref<SceneObject> object;
        double due;
    };

    // object lifetime
    SceneObject& new_object(std::string name);
    void attach(SceneObject& o);                       // into the indexes and the live scene
    Component* new_component(SceneObject& o, const TypeInfo& type);
    void register_component(Component& c);             // hook lists and type index
    void set_active(SceneObject& o, bool active);
    // Switching on is done in two passes: every object of the batch (an object and its
    // children, a loaded scene, a copied tree) is marked active first, so that lookups from
    // any of its hooks see all of it; then the hooks run in tree order.
    bool should_be_active(const SceneObject& o) const;
    void refresh_active(SceneObject& o);               // after activation or parent changes
    void activate_staged(const std::vector<SceneObject*>& staged);  // the roots among them
    void mark_active(SceneObject& o);
    void run_activations(size_t first);
    void activate_components(SceneObject& o);          // on_create / on_enable / queue start
    void deactivate_components(SceneObject& o);        // on_disable, stop routines
    void set_enabled(Component& c, bool enabled);
    void queue_start(Component& c);
    void run_pending_starts();
    void destroy_now(SceneObject& o, RemoveReason reason);
    void destroy_component_now(Component& c, RemoveReason reason);
    bool run_removal_hooks(Component& c, RemoveReason reason);  // false if they already ran
    void finish_component(Component& c);                         // marked removed, systems told
    bool in_dying_tree(const SceneObject& o) const;
    void spare(SceneObject& o);
    void free_object(SceneObject& o);
    std::unique_ptr<SceneObject> release_object(SceneObject& o);  // out of its slot and indexes, not deleted
    std::unique_ptr<Component> forget_component(Component* c, bool indexed);  // the caller keeps or drops it
    SceneObject& place_object(std::unique_ptr<SceneObject> o);
    Component* place_component(std::unique_ptr<Component> c, SceneObject& o, const TypeInfo& type);
    void load_build_list();
    // Copies a tree without attaching it: nothing runs until the copies are attached.
    // With `reuse`, the objects and components of a removed copy of `source` are made
    // anew in their old memory instead of new ones.
    struct PooledTree;
    SceneObject& copy_tree(SceneObject& source, std::vector<SceneObject*>& copies, PooledTree* reuse = nullptr);

    // copies of templates kept for reuse (copy_pool.cpp)
    struct PooledTree {
        std::vector<SceneObject*> objects;    // a kept copy's tree in pre-order
        std::vector<Component*> components;  // object by object, in order
        size_t next_object = 0, next_component = 0;  // taken so far while reviving
    };
    static bool same_shape(const SceneObject& tpl, const SceneObject& copy, bool added_ok);
    static size_t made_components(const SceneObject& tpl);  // those a copy of it starts with
    void keep_spare(std::unique_ptr<Component> c);
    void keep_spare(std::unique_ptr<SceneObject> o);
    void reconstruct(SceneObject* o);
    void drop_spares();
    void note_copy(SceneObject& root, const SceneObject& source);
    void release_dying(size_t first, RemoveReason reason);  // frees or pools dying_[first...]
    bool pool_copy(SceneObject& root);
    PooledTree* take_pooled(const SceneObject& tpl);
    SceneObject& revive_object(PooledTree& tree, const SceneObject& source, bool root);
    Component* revive_component(PooledTree& tree, SceneObject& o, const TypeInfo& type);
    void drop_pools_of(const SceneObject& tpl);
    void drop_all_pools();
    static void delete_pooled(SceneObject* root);
    void commit_staged(const std::vector<SceneObject*>& staged);
    void discard_staged(const std::vector<SceneObject*>& staged);
    void process_removals();
    void rename(SceneObject& o, std::string name);
    void retag(SceneObject& o, std::string tag);
    void parent_changed(SceneObject& o, SceneObject* old_parent);
    void add_root(SceneObject& o);
    void drop_root(SceneObject& o);
    static void insert_ordered(std::vector<SceneObject*>& bucket, SceneObject* o);
    static void erase_from(Index<SceneObject>& index, const std::string& key, SceneObject* o);
    void unload_scene();
    void apply_scene_load();
    void stage_scene(const std::string& scene, int index);  // throws LoadError
    void stage_scene_file(const std::filesystem::path& file, int index);
    void activate_staged_scene();
    void run_hook_list(HookList& list, const char* hook);
    void deliver(SceneObject& o, std::string_view op, const Value& arg, bool only_active);

    // routines
    RoutineHandle start_routine(Component& owner, Routine routine);
    void stop_routine(RoutineHandle h);
    void stop_routines_of(const Component& c);
    void stop_routines_of_object(const SceneObject& o);
    void resume_routines(bool physics_step);
    struct RoutineEntry;
    RoutineEntry* run_routine(size_t index, Component& owner);  // null once it has ended
    void report_routine_error(RoutineEntry& e, Component* owner);
    void stop_entry(RoutineEntry& e);
    void end_routine(RoutineEntry& e);

    // bookkeeping
    std::vector<ObjectSlot> object_slots_;
    std::vector<uint32_t> free_objects_;
    std::vector<ComponentSlot> component_slots_;
    std::vector<uint32_t> free_components_;
    std::vector<SceneObject*> roots_;
    // By object slot: when a root joined roots_, rising along it, so a root leaving is
    // found by a binary search and the others keep their order.
    std::vector<uint64_t> root_order_;
    uint64_t next_root_order_ = 1;
    size_t live_objects_ = 0;
    uint64_t next_seq_ = 1;

    HookList frame_hooks_, late_frame_hooks_, physics_hooks_, gui_hooks_;
    std::vector<Ref<Component>> pending_starts_;
    std::vector<Ref<SceneObject>> activating_;  // marked active, hooks still to run (a stack)
    Index<SceneObject> by_name_, by_tag_;
    std::unordered_map<std::type_index, std::vector<Component*>> by_type_;

    std::vector<Ref<SceneObject>> removal_queue_;
    std::vector<Ref<Component>> component_removal_queue_;
    std::vector<DelayedRemoval> delayed_removals_;
    std::vector<SceneObject*> destroying_;  // roots of removals in progress
    std::vector<SceneObject*> dying_;       // their trees (a stack)
    std::vector<Handle> copy_sources_;      // by object slot: the template a copy's root came from
    // By the template's handle: roots of kept copies, each owning its tree.
    std::unordered_map<uint64_t, std::vector<SceneObject*>> copy_pools_;
    // By type id: the memory of components that went (kept whole for a type that keeps
    // room in its buffers), for the next component of that type.
    static constexpr size_t kSparesPerType = 64;
    std::vector<std::vector<void*>> spare_components_;
    static constexpr size_t kSpareObjects = 256;
    std::vector<std::unique_ptr<SceneObject>> spare_objects_;  // objects that went, likewise

    struct RoutineEntry {
        uint64_t id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        const SceneObject* object = nullptr;
        uint64_t suspended_frame = 0;  // the first frame it may resume in
        uint64_t suspended_step = 0;
        bool running = false;  // on the call stack: stopping only marks it
    };
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spare_routines_;  // ended, for the next ones
    uint64_t next_routine_id_ = 1;
    uint64_t physics_steps_ = 0;  // so a wait for the next step skips the current one

    Time time_;
    uint32_t id_ = 0;
    bool dev_keys_ = false;
    bool quitting_ = false;
    bool in_frame_ = false;
    std::filesystem::path assets_;
    std::vector<std::string> build_list_;
    std::string scene_name_;
    int scene_index_ = -1;
    struct PendingLoad {
        std::string scene;
        int index = -1;
        std::shared_ptr<AsyncLoad> async;
    };
    std::unique_ptr<PendingLoad> pending_load_;
    StringMap<Ref<SceneObject>> templates_;
    StringMap<int> layer_names_;
    struct StagedScene {
        std::string name;
        int index = -1;
        std::vector<SceneObject*> objects;
    };
    std::unique_ptr<StagedScene> staged_scene_;
    std::shared_ptr<AsyncLoad> staged_async_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Random> random_;
    std::vector<std::shared_ptr<void>> services_;  // by detail::service_slot
    std::vector<System*> systems_;
};

template <class T>
T* World::find_component(bool include_inactive) const {
    auto it = by_type_.find(std::type_index(typeid(T)));
    if (it == by_type_.end()) return nullptr;
    for (Component* c : it->second)
        if (c && !c->removed_ && (include_inactive || c->object().active_in_hierarchy())) return static_cast<T*>(c);
    return nullptr;
}

template <class T>
void World::find_components(std::vector<T*>& out, bool include_inactive) const {
    auto it = by_type_.find(std::type_index(typeid(T)));
    if (it == by_type_.end()) return;
    for (Component* c : it->second)
        if (c && !c->removed_ && (include_inactive || c->object().active_in_hierarchy()))
            out.push_back(static_cast<T*>(c));
}

template <class S>
S* World::service() const {
    const size_t slot = detail::service_slot<S>();
    return slot < services_.size() ? static_cast<S*>(services_[slot].get()) : nullptr;
}

template <class S>
S& World::set_service(std::unique_ptr<S> s) {
    S& ref = *s;
    const size_t slot = detail::service_slot<S>();
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::shared_ptr<void>(std::move(s));
    return ref;
}

template <class S>
S& World::service_or_make() {
    if (S* s = service<S>()) return *s;
    return set_service(std::make_unique<S>());
}

template <class T> T* SceneObject::add_component() {
    return static_cast<T*>(add_component(registry().info<T>()));
}

void report_hook_error(const Component* c, const char* hook, const char* what);

template <class Fn>
void World::call_hook(Component* c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        report_hook_error(c, hook, e.what());
    } catch (...) {
        report_hook_error(c, hook, "unknown error");
    }
}

}  // namespace engine
