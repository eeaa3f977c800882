// Built by CTest, not linked: each HOOK_CASE must fail to compile with registration's
// message naming the member (tests/CMakeLists.txt holds the cases and the messages);
// HOOK_CASE 0 is a component with every kind of hook and must compile.
#include "engine/registry.h"

namespace {

struct Good : engine::Component {
    void on_create() {}
    void on_frame() {}
    void on_gui(engine::Gui&) {}
    void on_trigger_enter(engine::Collider&) {}
    void on_contact_exit_2d(const engine::Contact2D&) {}
    void on_removed(engine::RemoveReason) {}
    std::vector<int> on_click;  // a field that only begins like a hook is fine
    bool on_nav_mesh() const { return true; }
};

struct Bad : engine::Component {
#if HOOK_CASE == 1
    void on_update() {}
#elif HOOK_CASE == 2
    void on_Start() {}
#elif HOOK_CASE == 3
private:
    void on_frame() {}
#elif HOOK_CASE == 4
    void on_trigger_enter(engine::Collider*) {}
#elif HOOK_CASE == 5
    engine::Routine on_start() { co_return; }
#elif HOOK_CASE == 6
    void on_removed() {}
#endif
};

}  // namespace

void register_for_check() {
    engine::registry().add<Good>("Good");
#if HOOK_CASE != 0
    engine::registry().add<Bad>("Bad");
#endif
}
