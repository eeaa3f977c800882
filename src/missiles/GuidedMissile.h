#pragma once
// Flies straight at the nearest object tagged `TargetTag`, looking again when it is gone;
// hitting an object of that tag destroys both in a blast.
#include <string>
#include <vector>

#include "engine/describe.h"
#include "engine/physics/components/contact.h"

namespace missiles {

class GuidedMissile : public engine::Component {
public:
    static constexpr float kBlastLifetime = 2;

    std::string TargetTag;
    engine::Ref<engine::SceneObject> target;
    bool find = false;
    engine::Ref<engine::SceneObject> missileExpObject;
    int MissileSpeed = 100;

    void on_start();
    void on_frame();
    void on_contact_enter(const engine::Contact& c);
    static void describe(engine::Describe<GuidedMissile>& d);

private:
    void search();
    std::vector<engine::SceneObject*> candidates_;  // reused by each search
};

}  // namespace missiles
