#pragma once
// An endless road: its pieces scroll toward -z, and a piece that passes half a piece
// behind the origin is moved to the front of the row.
#include <vector>

#include "engine/describe.h"

namespace vehicles {

class RoadEndLess : public engine::Component {
public:
    static constexpr float RoadSpeed = 5;
    static constexpr float RoadLength = 100;

    std::vector<engine::Ref<engine::SceneObject>> RoadPieces = std::vector<engine::Ref<engine::SceneObject>>(2);

    void on_frame();
    static void describe(engine::Describe<RoadEndLess>& d);
};

}  // namespace vehicles
