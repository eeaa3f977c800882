#pragma once
// A list of route nodes, each a scene object's transform, kept for the stage's own use.
#include <vector>

#include "engine/describe.h"

namespace vehicles {

struct orvel {
    engine::Ref<engine::SceneObject> transform;
    orvel() = default;
    explicit orvel(engine::SceneObject* t) : transform(t) {}
};

class WaypointOV : public engine::Component {
public:
    std::vector<orvel> OvNodes;
    static void describe(engine::Describe<WaypointOV>& d);
};

}  // namespace vehicles

// A node reads and writes as the reference it holds.
template <>
struct engine::FieldTraits<vehicles::orvel> {
    static void read(vehicles::orvel& out, const Json& j, LoadContext& ctx) {
        FieldTraits<Ref<SceneObject>>::read(out.transform, j, ctx);
    }
    static void write(const vehicles::orvel& v, Json& out) { FieldTraits<Ref<SceneObject>>::write(v.transform, out); }
    static void copy(vehicles::orvel& dst, const vehicles::orvel& src, const Remap& r) {
        FieldTraits<Ref<SceneObject>>::copy(dst.transform, src.transform, r);
    }
};
