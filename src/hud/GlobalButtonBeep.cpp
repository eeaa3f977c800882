/*
 * Turns clicks into sound through one GlobalBeepSlot, held as a world service. Creating a
 * GlobalButtonBeep fills the slot's audio source if it is empty, then calls Init, which does the
 * same for the listener. From then on the listener's click hook looks up a GlobalButtonBeep at
 * each click and hands its clip to PlayBeep.
 */
#include "hud/GlobalButtonBeep.h"

#include "engine/ui/event_system.h"

namespace hud {

void GlobalButtonBeep::on_create() {
    GlobalBeepSlot& slot = world().service_or_make<GlobalBeepSlot>();
    if (!slot.audioSource) {
        engine::SceneObject& holder = world().create("GlobalBeepAudio");
        auto& source = world().add<engine::AudioSource>(holder);
        source.play_on_awake = false;
        world().keep_across_loads(holder);
        slot.audioSource = engine::Ref<engine::AudioSource>(&source);
    }
    EventTriggerListener::Init(world());
}

void GlobalButtonBeep::PlayBeep(engine::World& world, const engine::ClipRef& clip) {
    const GlobalBeepSlot* slot = world.service<GlobalBeepSlot>();
    engine::AudioSource* source = slot ? slot->audioSource.get() : nullptr;
    if (source && !clip.empty()) source->play_one_shot(clip);
}

void EventTriggerListener::Init(engine::World& world) {
    GlobalBeepSlot& slot = world.service_or_make<GlobalBeepSlot>();
    if (slot.instance) return;
    engine::SceneObject& holder = world.create("GlobalClickListener");
    slot.instance = engine::Ref<EventTriggerListener>(&world.add<EventTriggerListener>(holder));
    world.keep_across_loads(holder);
}

void EventTriggerListener::on_enable() {
    auto* events = world().service<engine::EventSystem>();
    // A non-zero hook_ means the hook is already registered; a second one would beep twice per
    // click.
    if (!events || hook_) return;
    // The hook holds a Ref instead of a bare pointer, so a click that finds the listener gone does
    // nothing.
    engine::Ref<EventTriggerListener> self(this);
    hook_ = events->add_click_hook([self](engine::SceneObject&) {
        if (EventTriggerListener* listener = self.get()) listener->clicked();
    });
}

void EventTriggerListener::unhook() {
    if (auto* events = world().service<engine::EventSystem>(); events && hook_) events->remove_click_hook(hook_);
    // Zeroing the id makes a second unhook, such as removal after disabling, do nothing and lets
    // on_enable register again.
    hook_ = 0;
}

void EventTriggerListener::clicked() {
    if (const GlobalButtonBeep* beep = world().find_component<GlobalButtonBeep>())
        GlobalButtonBeep::PlayBeep(world(), beep->beepSound);
}

}  // namespace hud
