#pragma once
// Leftovers of the test scenes and small menu helpers.
#include <string>
#include <vector>

#include "engine/describe.h"

namespace state {

// Loads "Anti Missile" on every immediate-mode pass.
class LoadLevel : public engine::Component {
public:
    void on_gui(engine::Gui&);
};

// Loads "Anti Missile" when its object is pressed.
class menuTest : public engine::Component {
public:
    void on_pointer_down(const engine::PointerEvent&);
};

// Draws its texture as a button at (10, 10); without one it logs an error.
class ChangeLevelButton : public engine::Component {
public:
    std::string btnTexture;  // texture id
    void on_gui(engine::Gui&);
    static void describe(engine::Describe<ChangeLevelButton>& d) {
        d.field("btnTexture", &ChangeLevelButton::btnTexture);
    }
};

// Puts its particles on the "UI" sorting layer so menu particles draw over the canvas.
class eeeeeee : public engine::Component {
public:
    void on_start() {}  // hand-over: the particle renderer's sorting layer
};

class StringArray : public engine::Component {
public:
    std::vector<std::string> Notes;
    void ChangeNote(int ind);
    static void describe(engine::Describe<StringArray>& d) {
        d.field("Notes", &StringArray::Notes).op("ChangeNote", &StringArray::ChangeNote);
    }
};

// No behaviour while the game runs.
class Wall_Game_In_Amoozesh : public engine::Component {};
class GoToLevelN : public engine::Component {};
class MELORTAMRIN : public engine::Component {};

}  // namespace state
