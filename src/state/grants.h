#pragma once
// Store-wide writes shared by the stock manager and the buy buttons.
#include <string_view>

namespace engine {
class Store;
class World;
}

namespace state {

// "stage" + N = "UnLocked" for N = 2 to 28.
void unlock_stages(engine::Store& store);
// The full-option grant without refreshing a screen: "FullOption" = "True", every stock
// 100000, every bar 8, "stage1" = "Unlock" and the other stages "UnLocked".
void grant_full_option(engine::Store& store);
// A coin-bought flag acts only while it reads exactly "False".
bool flag_is_false(const engine::Store& store, std::string_view key);
// a + b without overflow: balances and stocks saturate at the int range.
int add_saturated(int a, int b);
// The balance after a coin reward of `value`: a negative reward never takes it below 0.
int add_reward(int coins, int value);
// Runs save-all on the stock manager "WeaponeList" if the screen has one.
void save_all_on_screen(engine::World& world);

}  // namespace state
