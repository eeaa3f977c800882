#pragma once
// World options over the game's own assets folder, for tests that load its scenes,
// templates, clips and textures.
#include "engine/world.h"

inline engine::WorldOptions game_assets(bool dev_keys = false) {
    engine::WorldOptions o;
    o.assets = SEPAR_ASSET_DIR;
    o.dev_keys = dev_keys;
    return o;
}
