#pragma once
// A fighter that wanders freely inside a zone: it turns back toward the zone's centre when
// it strays past 0.7 of the radius or sinks toward the floor, and otherwise makes a new
// random wander choice (mostly gentle, now and then a hard turn) each time its decision
// timer runs out, holding that choice in between. It never flies below `minAltitude`.
#include "engine/describe.h"

namespace aircraft {

class FighterAI : public engine::Component {
public:
    static constexpr float kReturnShare = 0.7f;    // of maxRadius: beyond it the fighter turns back
    static constexpr float kFloorMargin = 150;     // units above minAltitude where it pulls up
    static constexpr float kClimbInput = 0.8f;     // the pitch input it eases toward when low
    static constexpr float kMaxTurn = 90;          // degrees a second toward the wanted rotation
    static constexpr float kAstern = 0.001f;       // sideways share below which the centre is dead astern

    float moveSpeed = 80;      // units a second
    float pitchSpeed = 60;     // degrees a second at full input
    float rollSpeed = 90;      // degrees a second at full input
    float turnFactor = 3;      // degrees of yaw a second at full roll input
    engine::Vec3 centerPoint{0.0f};
    float maxRadius = 3000;    // units
    float minAltitude = 200;   // units, world height
    float rollInput = 0;       // -1..1
    float pitchInput = 0;      // -1..1
    float decisionTimer = 0;   // seconds left of the current wander choice
    engine::Vec3 oldpoint{0.0f};  // the editor's trail only

    void on_frame();
    static void describe(engine::Describe<FighterAI>& d);

private:
    void head_back(engine::Vec3 position, bool low, float dt);
    void wander(float dt);
};

}  // namespace aircraft
