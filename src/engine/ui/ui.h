#pragma once
// The interface services in one place, for the app and tests.
namespace engine {

class World;

// Adds the canvas components (Canvas, RectTransform, SafeArea, Image, Text, Mask,
// Button, Slider, Toggle, ToggleGroup) to the registry.
void register_engine_ui();

// Installs the Input, the event system and the GUI as services and systems: the input
// advances first in the frame, the event system then delivers presses, and the GUI
// runs its passes in the GUI phase. Installing twice does nothing.
void install_ui(World& world);

}  // namespace engine
