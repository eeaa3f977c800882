/*
 * Moves weapon stocks, upgrade bars and coins between the store and the widgets of the equipment
 * screen. The bindings table pairs this class's members with the entry of keys::weapons at the
 * same index, and reset, save and load walk both tables together. A reset writes the store and
 * load then copies it to the widgets; SaveAllParameter goes the other way, for stocks and bars but
 * not coins. The IsFirstTime key decides between the two at start: once a reset has written it,
 * on_start only loads.
 */
#include "state/weaponeCounter.h"

#include <array>

#include "engine/errors.h"
#include "engine/log.h"
#include "engine/world.h"
#include "state/CoinHolder.h"
#include "state/UpgradeBar.h"
#include "state/grants.h"
#include "state/keys.h"
#include "state/widgets.h"

namespace state {
namespace {

using ObjectField = engine::Ref<engine::SceneObject> weaponeCounter::*;

// The screen's widgets of each weapon kind, in the order of keys::weapons; the bars are
// Power, Deghat, Speed (drones have no accuracy bar).
struct Binding {
    // The member holding the starting stock; reset_store reads it through this, so each instance
    // brings its own amounts.
    int weaponeCounter::*initial;
    ObjectField stock;
    std::array<ObjectField, 3> bars;
};

// The index is the only link to keys::weapons: reordering one table alone would store a stock
// under another weapon's key. The null in the drones' row stands for the bar they lack and has to
// be tested before use.
constexpr std::array<Binding, 6> bindings{{
    {&weaponeCounter::bulletsN, &weaponeCounter::Bullets,
     {&weaponeCounter::BulletsPowerBar, &weaponeCounter::BulletsDeghatBar, &weaponeCounter::BulletsSpeedBar}},
    {&weaponeCounter::rocketsN, &weaponeCounter::Rockets,
     {&weaponeCounter::RocketsPowerBar, &weaponeCounter::RocketsDeghatBar, &weaponeCounter::RocketsSpeedBar}},
    {&weaponeCounter::missilesN, &weaponeCounter::Missiles,
     {&weaponeCounter::MissilesPowerBar, &weaponeCounter::MissilesDeghatBar, &weaponeCounter::MissilesSpeedBar}},
    {&weaponeCounter::droneN, &weaponeCounter::Drones, {&weaponeCounter::DronesPowerBar, nullptr, &weaponeCounter::DronesSpeedBar}},
    {&weaponeCounter::kheibarN, &weaponeCounter::Kheibar,
     {&weaponeCounter::KheibarPowerBar, &weaponeCounter::KheibarDeghatBar, &weaponeCounter::KheibarSpeedBar}},
    {&weaponeCounter::khordadN, &weaponeCounter::Khordads,
     {&weaponeCounter::KhordadPowerBar, &weaponeCounter::KhordadDeghatBar, &weaponeCounter::KhordadSpeedBar}},
}};

// Two kinds of absence end in null: a null member pointer (the drones' middle bar) and an object
// that is missing or has no UpgradeBar. The member pointer is tested first because applying a null
// one is undefined behaviour.
UpgradeBar* bar_of(const weaponeCounter& c, ObjectField field) {
    if (!field) return nullptr;
    engine::SceneObject* o = (c.*field).get();
    return o ? o->get_component<UpgradeBar>() : nullptr;
}

// Calls fn(stock key, bar key, bar widget or null) for every bar of every weapon kind.
template <class Fn>
void for_each_bar(const weaponeCounter& c, Fn&& fn) {
    // An empty key skips the bar, but a missing widget does not: fn is then called with null and
    // must check for it. Six weapons of three bars give at most 18 calls.
    for (size_t w = 0; w < bindings.size(); ++w)
        for (size_t b = 0; b < 3; ++b)
            if (!keys::weapons[w].bars[b].empty()) fn(keys::weapons[w].bars[b], bar_of(c, bindings[w].bars[b]));
}

}  // namespace

void weaponeCounter::on_start() {
    // Only the presence of the key counts, not its value.
    if (world().store().has_key(keys::IsFirstTime)) load();
    else resetAllWeaponesAndCoin();
}

void weaponeCounter::resetAllWeaponesAndCoin() {
    // The order matters: load reads back what the reset has just written, so the screen shows the
    // starting amounts at once.
    reset_store(world().store());
    load();
}

void weaponeCounter::reset_store(engine::Store& store) const {
    // Clears every key, including those this class never writes, so it has to come before the
    // defaults below.
    store.delete_all();
    store.set_string(keys::IsFirstTime, "true");
    store.set_string(keys::FullLife, keys::False);
    store.set_string(keys::OpenAllStages, keys::False);
    store.set_string(keys::FullOption, keys::False);
    store.set_int(keys::Coins, firstCoin);
    for (size_t w = 0; w < bindings.size(); ++w) {
        store.set_int(keys::weapons[w].stock, this->*bindings[w].initial);
        // Each bar starts at level 1; an empty key means the weapon has no such bar and nothing is
        // stored for it.
        for (std::string_view bar : keys::weapons[w].bars)
            if (!bar.empty()) store.set_int(bar, 1);
    }
    store.set_string(keys::stage(1), keys::Unlock);
    // Stage 1 was unlocked above, so this locks stages 2 to 28.
    for (int n = 2; n < 29; ++n) store.set_string(keys::stage(n), keys::Locked);
}

void first_run_setup(engine::World& world) {
    // Protects saved progress: past this line reset_store would wipe the store on every start-up.
    if (world.store().has_key(keys::IsFirstTime)) return;
    // An assets folder without the menus (a stage on its own) runs on the store as it is.
    engine::Ref<engine::SceneObject> manager;
    // A failed load leaves IsFirstTime unwritten, so the next start-up tries again.
    try {
        manager = world.load_template(weaponeCounter::Template);
    } catch (const engine::LoadError& e) {
        engine::log_error(std::string("first-run set-up skipped: ") + e.what());
        return;
    }
    auto* amounts = manager ? manager->get_component<weaponeCounter>() : nullptr;
    if (!amounts) {
        engine::log_error(std::string("first-run set-up skipped: ") + weaponeCounter::Template +
                          " has no weaponeCounter");
        return;
    }
    // The template's component only supplies the amounts; no widget is touched, which is why this
    // calls reset_store and not resetAllWeaponesAndCoin.
    amounts->reset_store(world.store());
}

void weaponeCounter::doFullOption() {
    grant_full_option(world().store());
    // Without this, a stock or bar changed by the grant would keep its old number on screen, and a
    // later SaveAllParameter would write that old number back.
    load();
}

void weaponeCounter::SaveAllParameter() {
    engine::Store& store = world().store();
    for (size_t w = 0; w < bindings.size(); ++w)
        // A widget that is missing or shows no number keeps the stored stock.
        if (auto shown = ui::shown_int((this->*bindings[w].stock).get())) store.set_int(keys::weapons[w].stock, *shown);
    // Bars are read from their Value rather than from a text; one without a widget keeps its
    // stored level.
    for_each_bar(*this, [&](std::string_view key, UpgradeBar* bar) {
        if (bar) store.set_int(key, bar->Value);
    });
    // One save after all the writes, not one for each key.
    store.save();
}

void weaponeCounter::load() {
    engine::Store& store = world().store();
    // Coins need both the object and its CoinHolder; if either is missing they are skipped and the
    // stocks and bars still load.
    if (engine::SceneObject* holder = Coins.get())
        if (auto* coins = holder->get_component<CoinHolder>()) coins->setCoins(store.get_int(keys::Coins));
    for (size_t w = 0; w < bindings.size(); ++w)
        ui::show((this->*bindings[w].stock).get(), store.get_int(keys::weapons[w].stock));
    for_each_bar(*this, [&](std::string_view key, UpgradeBar* bar) {
        if (!bar) return;
        // Value is set first because UpgradeValue takes no argument and works from the bar's own
        // state.
        bar->Value = store.get_int(key);
        bar->UpgradeValue();  // show the stored value now, not only after the next purchase
    });
}

void weaponeCounter::describe(engine::Describe<weaponeCounter>& d) {
    d.field("firstCoin", &weaponeCounter::firstCoin)
        .field("bulletsN", &weaponeCounter::bulletsN)
        .field("rocketsN", &weaponeCounter::rocketsN)
        .field("missilesN", &weaponeCounter::missilesN)
        .field("droneN", &weaponeCounter::droneN)
        .field("kheibarN", &weaponeCounter::kheibarN)
        .field("khordadN", &weaponeCounter::khordadN)
        .field("Coins", &weaponeCounter::Coins)
        .field("Kheibar", &weaponeCounter::Kheibar)
        .field("Bullets", &weaponeCounter::Bullets)
        .field("Rockets", &weaponeCounter::Rockets)
        .field("Missiles", &weaponeCounter::Missiles)
        .field("Drones", &weaponeCounter::Drones)
        .field("Khordads", &weaponeCounter::Khordads)
        .field("KheibarPowerBar", &weaponeCounter::KheibarPowerBar)
        .field("KheibarDeghatBar", &weaponeCounter::KheibarDeghatBar)
        .field("KheibarSpeedBar", &weaponeCounter::KheibarSpeedBar)
        .field("BulletsPowerBar", &weaponeCounter::BulletsPowerBar)
        .field("BulletsDeghatBar", &weaponeCounter::BulletsDeghatBar)
        .field("BulletsSpeedBar", &weaponeCounter::BulletsSpeedBar)
        .field("RocketsPowerBar", &weaponeCounter::RocketsPowerBar)
        .field("RocketsDeghatBar", &weaponeCounter::RocketsDeghatBar)
        .field("RocketsSpeedBar", &weaponeCounter::RocketsSpeedBar)
        .field("MissilesPowerBar", &weaponeCounter::MissilesPowerBar)
        .field("MissilesDeghatBar", &weaponeCounter::MissilesDeghatBar)
        .field("MissilesSpeedBar", &weaponeCounter::MissilesSpeedBar)
        .field("DronesPowerBar", &weaponeCounter::DronesPowerBar)
        .field("DronesSpeedBar", &weaponeCounter::DronesSpeedBar)
        .field("KhordadPowerBar", &weaponeCounter::KhordadPowerBar)
        .field("KhordadDeghatBar", &weaponeCounter::KhordadDeghatBar)
        .field("KhordadSpeedBar", &weaponeCounter::KhordadSpeedBar)
        .op("resetAllWeaponesAndCoin", &weaponeCounter::resetAllWeaponesAndCoin)
        .op("doFullOption", &weaponeCounter::doFullOption)
        .op("SaveAllParameter", &weaponeCounter::SaveAllParameter)
        .op("load", &weaponeCounter::load);
}

}  // namespace state
