/*
 * Turns a press, drag and release into a launch. A press starts the line only when BallMaker is
 * ready to aim; while lineGO is set, holding moves the line's far end and letting go fires and
 * removes it. Ball and BallMaker's own ball must be the same object, because the aim is written to
 * one and MakeBalls reads it from the other.
 */
#include "minigame/DrawLine.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/world.h"
#include "minigame/BallMaker.h"
#include "minigame/BallMove.h"
#include "minigame/field_camera.h"

namespace minigame {

void DrawLine::on_frame() {
    const auto* input = world().service<engine::Input>();
    if (!input) return;
    mousePos = screen_to_world(world(), input->mouse_position());
    const BallMaker* maker = BallMaker::find(world());
    if (input->get_mouse_button_down(0) && maker && maker->ready_to_aim()) {
        start_line();
    } else if (input->get_mouse_button(0) && lineGO) {
        if (line) line->set_position(1, mousePos);
    } else if (!input->get_mouse_button(0) && lineGO) {
        release();
    }
}

void DrawLine::start_line() {
    const engine::SceneObject* ball = Ball.get();
    if (!ball) return;  // nothing to aim from
    if (!lineGO) {
        engine::SceneObject& o = world().create("Line" + std::to_string(currLines));
        engine::LineRenderer& l = world().add<engine::LineRenderer>(o);
        l.set_material(material);
        l.start_width = START_WIDTH;
        l.end_width = END_WIDTH;
        l.use_world_space = true;
        l.set_position_count(2);
        lineGO = o.ref();
        line = &l;
    }
    if (!line) return;
    line->set_position(0, ball->transform().position());
    line->set_position(1, mousePos);
}

void DrawLine::release() {
    if (engine::SceneObject* ball = Ball.get()) {
        const engine::Vec3 v = mousePos - ball->transform().position();
        // A pointer 3 right and 4 up of the ball gives about 53 degrees and fires; below the ball
        // the angle is negative and nothing is launched.
        const float degrees = std::atan2(v.y, v.x) * engine::kRad2Deg;
        BallMove* move = ball->get_component<BallMove>();
        BallMaker* maker = BallMaker::find(world());
        if (degrees >= MIN_ANGLE && degrees <= MAX_ANGLE && move && maker) {
            move->direction = v;
            maker->MakeBalls();
            // MakeBalls has taken its copy by now; left set, this direction would make the resting
            // ball itself fly off.
            move->direction = engine::Vec3(0.0f);
        }
    }
    world().remove(*lineGO);
    // on_frame takes a set lineGO as an aim in progress, so it must be empty again.
    lineGO.reset();
    line.reset();
}

void DrawLine::describe(engine::Describe<DrawLine>& d) {
    d.field("line", &DrawLine::line)
        .field("mousePos", &DrawLine::mousePos)
        .field("material", &DrawLine::material)
        .field("currLines", &DrawLine::currLines)
        .field("lineGO", &DrawLine::lineGO)
        .field("Ball", &DrawLine::Ball);
}

}  // namespace minigame
