#pragma once
// The coin balance and its display on the equipment screen ("CoinHolderObject").
#include "engine/describe.h"
#include "engine/world.h"

namespace state {

// The counting animation's values, one per 0.05 s of real time: about 0.4 s per 5 coins,
// at most 2 s, shown truncated toward zero and never past the end.
class CountingSteps {
public:
    CountingSteps(int from, int to);
    // The next value to show; false once the end has been reached.
    bool next(int& shown);
    static constexpr float interval = 0.05f;

private:
    double shown_, step_, left_;
    int end_;
};

// What every coin holder shares for the whole run (a service of the world).
struct CoinState {
    int myCoins = 0;         // the balance as last read or written
    bool BuyResult = false;  // whether the last spend succeeded
};

class CoinHolder : public engine::Component {
public:
    static int& myCoins(engine::World& world) { return world.service_or_make<CoinState>().myCoins; }
    static bool& BuyResult(engine::World& world) { return world.service_or_make<CoinState>().BuyResult; }

    engine::Ref<engine::SceneObject> CoinTextObj;

    void setCoins(int firstCoins);
    void RemoveCoin(int coin);
    void AddCoin(int value);
    void changCoinText();
    void on_start() { changCoinText(); }

    // The spend without a display, for buttons on a screen with no coin holder.
    static void spend(engine::World& world, int coin);
    // A purchase that stops before its spend: a grant that follows it must not act.
    static void bail_out(engine::World& world) { BuyResult(world) = false; }
    static CoinHolder* on_screen(engine::World& world);  // the one on "CoinHolderObject"

    static void describe(engine::Describe<CoinHolder>& d);

private:
    void show_now(int coins);  // a direct write ends a running count
    void show(int coins);
    engine::Routine count(int from, int to);
    engine::RoutineHandle counting_;
};

}  // namespace state
