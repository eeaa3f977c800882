/*
 * Makes the canvas components known by name, and gives a world its input, event and GUI systems,
 * which all work from one shared Input.
 */
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"

namespace engine {

void register_engine_ui() {
    Registry& r = registry();
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<SafeArea>("SafeArea");
    r.add<Image>("Image").index_as<Graphic>();
    r.add<Text>("Text").index_as<Graphic>();
    r.add<Mask>("Mask");
    r.add<Button>("Button").index_as<Selectable>();
    r.add<Slider>("Slider").index_as<Selectable>();
    r.add<Toggle>("Toggle").index_as<Selectable>();
    r.add<ToggleGroup>("ToggleGroup");
}

void install_ui(World& world) {
    // The Input doubles as the installed mark: a world that already has one gets none of the
    // systems below.
    if (world.service<Input>()) return;
    // Made first because the three systems are constructed with it.
    Input& input = world.set_service(std::make_unique<Input>());
    world.add_system(&world.set_service(std::make_unique<InputSystem>(input)));
    world.add_system(&world.set_service(std::make_unique<EventSystem>(world, input)));
    world.add_system(&world.set_service(std::make_unique<GuiSystem>(input)));
}

}  // namespace engine
