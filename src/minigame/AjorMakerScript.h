#pragma once
// Brings the bricks down one row and lays a new row of one to five bricks.
#include <vector>

#include "engine/describe.h"
#include "engine/ui/graphics.h"

namespace minigame {

class AjorMakerScript : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Ajor;  // the brick template
    engine::Ref<engine::Text> level;        // the text of the object named "level"

    static constexpr float GAP = 1.03f;  // room between rows and columns
    static constexpr int MAX_BRICKS = 5;

    void on_start();
    void MakeWallsNewRow();

    static void describe(engine::Describe<AjorMakerScript>& d);

private:
    engine::Vec2 brick_size() const;
    int draw_count();
    std::vector<engine::SceneObject*> bricks_;  // reused by every new row
};

}  // namespace minigame
