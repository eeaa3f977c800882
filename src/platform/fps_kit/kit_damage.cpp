/*
 * Passes one hit to the piece that can take it. The victim's layer picks the kind of piece, which
 * is then looked up on the victim and its parents, so a hit on a part counts for the whole. Pieces
 * get only what they use: soldiers also the direction and origin, loose items and mines not even
 * the amount.
 */
#include "platform/fps_kit/kit_damage.h"

#include "platform/fps_kit/BreakableObject.h"
#include "platform/fps_kit/CharacterDamage.h"
#include "platform/fps_kit/ItemImpact.h"
#include "platform/fps_kit/MineExplosion.h"
#include "platform/fps_kit/PlayerHitPoints.h"

namespace platform {

bool damage_by_layer(engine::SceneObject& victim, float amount, engine::Vec3 direction, engine::Vec3 from) {
    switch (victim.layer()) {
        case kLooseItemLayer:
            if (auto* item = victim.get_component_in_parent<ItemImpact>()) {
                item->ImpactReceived();
                return true;
            }
            return false;
        case kPlayerLayer:
            if (auto* player = victim.get_component_in_parent<PlayerHitPoints>()) {
                player->ApplyDamage(amount);
                return true;
            }
            return false;
        case kSoldierLayer:
            if (auto* soldier = victim.get_component_in_parent<CharacterDamage>()) {
                soldier->ApplyDamage(amount, direction, from);
                return true;
            }
            return false;
        case kBreakableLayer:
            if (auto* breakable = victim.get_component_in_parent<BreakableObject>()) {
                breakable->ApplyDamage(amount);
                return true;
            }
            // Tried after BreakableObject, so an object with both breaks and does not detonate
            // here.
            if (auto* mine = victim.get_component_in_parent<MineExplosion>()) {
                mine->Detonate();
                return true;
            }
            // A barrel of the game: it answers the kit's damage by name.
            victim.world().send_message(victim, "ApplyDamage", amount);
            // Reported as a hit whether or not anything answered the message, so this layer never
            // gives false.
            return true;
        default: return false;
    }
}

}  // namespace platform
