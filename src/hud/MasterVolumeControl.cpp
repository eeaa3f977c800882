/*
 * Links one slider to the listener volume, and does nothing when no slider is set.
 */
#include "hud/MasterVolumeControl.h"

#include "engine/audio/audio_listener.h"

namespace hud {

void MasterVolumeControl::on_start() {
    engine::Slider* slider = volumeSlider.get();
    if (!slider) return;
    engine::World& w = world();
    // Set quietly and before the listener is added, so showing the volume does not write it back.
    slider->set_value_without_notify(engine::AudioListenerComponent::volume(w));
    slider->add_listener([&w](float v) { engine::AudioListenerComponent::set_volume(w, v); });
}

}  // namespace hud
