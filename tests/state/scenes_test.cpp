// The menu scenes as a player meets them: loaded from assets, clicked through the event
// system at the centre of each button.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/texture_recipes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectables.h"
#include "scenes_fixture.h"
#include "platform/device.h"
#include "state/CenarioOfStages.h"
#include "state/LoadingScreen46.h"
#include "state/UpgradeBar.h"
#include "state/keys.h"

namespace state::test {
namespace {

namespace fs = std::filesystem;

// Calls `visit(file, node)` for every node of every asset file but the texture recipes.
template <class Visit>
void for_each_asset_node(const fs::path& assets, Visit visit) {
    // Walks each file with an explicit stack instead of recursion, so a parent is visited before
    // its children. The pointers on the stack point into j, which lives until the file is done; a
    // visitor must not keep the node beyond that. Numbers, strings and nulls are visited too, so a
    // visitor has to test the type before it looks up a key.
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "textures") continue;
        std::ifstream in(entry.path());
        const nlohmann::json j = nlohmann::json::parse(in);
        std::vector<const nlohmann::json*> todo{&j};
        while (!todo.empty()) {
            const nlohmann::json* node = todo.back();
            todo.pop_back();
            if (node->is_structured()) {
                // Iterating a JSON object yields its values, so keys are not passed on and a
                // visitor sees them only through their parent.
                for (const auto& child : *node) todo.push_back(&child);
            }
            visit(entry.path(), *node);
        }
    }
}

TEST_F(StateScenes, EveryBuiltSceneLoadsWithoutAnError) {
    for (const std::string& name : world.build_list()) {
        // The mini-game is in the test only once its scene file is among the assets; without the
        // file, loading it could not succeed.
        if (name == kMiniGame && !mini_game_exists()) continue;
        SCOPED_TRACE(name);
        // Made before the load and anew for each scene, so that messages from loading are caught
        // and one scene's error is not blamed on the next.
        engine::LogCapture log;
        EXPECT_NO_THROW(world.load_scene_now(name));
        // Two frames are run as well, because components can also fail after the load, in their
        // first updates.
        world.step(2);
        EXPECT_FALSE(has_error(log)) << (log.lines.empty() ? "" : log.lines.front());
    }
}

// Two checks that complete each other: the walk proves that a recipe file is there for each sprite
// named as a string, and the loop after it proves that the recipes with the "ui_" prefix can be
// loaded.
TEST_F(StateScenes, TheWidgetsDrawFromRecipesThatExist) {
    const fs::path assets = SEPAR_ASSET_DIR;
    for_each_asset_node(assets, [&](const fs::path& file, const nlohmann::json& node) {
        if (node.is_object() && node.contains("sprite") && node["sprite"].is_string()) {
            const fs::path recipe = assets / "textures" / (node["sprite"].get<std::string>() + ".json");
            EXPECT_TRUE(fs::exists(recipe)) << file << " uses " << recipe;
        }
    });
    for (const auto& entry : fs::directory_iterator(assets / "textures")) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "ui_panel.json" is kept, "old_ui_panel.json" is skipped.
        if (entry.path().filename().string().rfind("ui_", 0) != 0) continue;
        EXPECT_NO_THROW(engine::render::load_texture_recipe(entry.path().string())) << entry.path();
    }
}

// A framed panel texture is stretched over its rect: its frame line must stay thin on every
// side, not smear into a wide band at the ends of a long row or the sides of a box.
TEST(StateSceneFiles, StretchedPanelFramesStayThinOnEverySide) {
    const fs::path assets = SEPAR_ASSET_DIR;
    constexpr double kWidestFrame = 8;  // canvas units
    int panels = 0;
    for_each_asset_node(assets, [&](const fs::path& file, const nlohmann::json& node) {
        if (!node.is_object() || !node.contains("components") || !node["components"].is_array()) return;
        const nlohmann::json *rect = nullptr, *image = nullptr;
        for (const auto& c : node["components"]) {
            if (c.value("type", "") == "RectTransform") rect = &c;
            if (c.value("type", "") == "Image" && c.contains("sprite") && c["sprite"].is_string()) image = &c;
        }
        if (!rect || !image || !rect->contains("size_delta")) return;
        // Equal anchors mean that size_delta is the full size of the rect. A missing anchor counts
        // as the centre, so a rect that names neither is measured as well.
        if (rect->value("anchor_min", nlohmann::json::array({0.5, 0.5})) !=
            rect->value("anchor_max", nlohmann::json::array({0.5, 0.5})))
            return;  // stretched with its parent: no fixed size here
        std::ifstream rin(assets / "textures" / ((*image)["sprite"].get<std::string>() + ".json"));
        // A missing recipe is not reported here; TheWidgetsDrawFromRecipesThatExist fails for it.
        if (!rin) return;
        const nlohmann::json recipe = nlohmann::json::parse(rin);
        const double tw = recipe["width"], th = recipe["height"];
        const double w = (*rect)["size_delta"][0], h = (*rect)["size_delta"][1];
        for (const auto& layer : recipe["layers"]) {
            if (layer.value("shape", "") != "rect" || !layer.contains("border")) continue;
            // The border is a fraction of the shorter texture side, and stretching scales it
            // separately along each axis. For example, a border of 0.05 on a 64 by 32 texture is
            // 1.6 texels; on a rect of 320 by 100 the side frame becomes 1.6 * 320 / 64 = 8 units,
            // which just passes, and the top frame 1.6 * 100 / 32 = 5.
            const double texels = layer["border"].get<double>() * std::min(tw, th);
            ++panels;
            EXPECT_LE(texels * w / tw, kWidestFrame)
                << file.filename() << " " << node.value("name", "") << ": side frame";
            EXPECT_LE(texels * h / th, kWidestFrame)
                << file.filename() << " " << node.value("name", "") << ": top frame";
        }
    });
    // Keeps the test from passing on nothing, for instance if a key were renamed and the filters
    // above skipped all nodes. Bordered layers are counted, so a panel with two of them counts
    // twice.
    EXPECT_GT(panels, 20);
}

TEST_F(StateScenes, StartUpGoesThroughTheSplashToTheMainMenu) {
    world.load_scene_now("Startup");
    world.step(3);
    // Checked by build index, so reordering the build list changes the number expected here.
    EXPECT_EQ(world.scene_build_index(), 8);
    world.step_seconds(3.5f);
    EXPECT_EQ(world.scene_name(), "MY_UI");
}

TEST_F(StateScenes, MainMenuButtonsReachTheirScenesAndEveryPageLeadsBack) {
    struct Case {
        const char* button;
        const char* scene;
        const char* back;  // the way back to the menu
    };
    // Button paths are relative to "Canvas/", while the ways back are full paths because one of
    // them lies inside a panel.
    const Case cases[] = {
        {"SideColumn/Btn_start", "StageBuy", "Canvas/Btn_back"},
        {"SideColumn/Btn_Stages", "stages_UI", "Canvas/Btn_back"},
        {"SideColumn/Btn_rahnama", "rahnama", "Canvas/Btn_back"},
        {"SideColumn/Btn_sazandegan", "sazandegan", "Canvas/Btn_back"},
        {"SideColumn/Btn_about_us", "about_us", "Canvas/Btn_back"},
        {"Btn_paus", "Pause_scene", "Canvas/Btn_back"},
        {"Btn_GraphicSetting", "GraphicSetting", "Canvas/Panel/Btn_back"},  // inside the safe area
    };
    // Opened once only: each round starts from the menu that the previous round's back button led
    // to. After a failed round the later ones may start on the wrong screen, so read the first
    // failure first.
    open("MY_UI");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        click(std::string("Canvas/") + c.button);
        world.step();
        EXPECT_EQ(world.scene_name(), c.scene);
        EXPECT_EQ(world.time().scale(), 1);  // no menu is left frozen
        click(c.back);
        world.step();
        EXPECT_EQ(world.scene_name(), "MY_UI");
    }
    // The overlay made by the first menu is the one that stays.
    ASSERT_TRUE(LoadingScreen46::InstanceExists(world));
    // By now the main menu has been loaded eight times, once directly and seven times by a way
    // back, and the overlay has to be hidden at the end of it.
    EXPECT_FALSE(LoadingScreen46::instance(world)->loadingScreenImage->active_self());
}

TEST_F(StateScenes, MainMenuMiniGameQuitLinksAndResetDialog) {
    open("MY_UI");
    {
        engine::LogCapture log;
        click("Canvas/Btn_BrickBall");
        world.step();
        if (mini_game_exists()) {
            EXPECT_EQ(world.scene_name(), kMiniGame);
        } else {
            EXPECT_TRUE(log.contains(kMiniGame));
        }
    }
    // Loaded again because the click above leaves the menu when the mini-game exists.
    open("MY_UI");
    // The dialog is shown by enabling its components, not by activating its object, so enabled()
    // is what tells whether it is open. The pointer holds only while this scene stays loaded,
    // which is why it is fetched after open().
    auto* panel = at("Canvas/PanelReset").get_component<engine::Image>();
    EXPECT_FALSE(panel->enabled());
    click("Canvas/Btn_reset");
    EXPECT_TRUE(panel->enabled());
    EXPECT_TRUE(at("Canvas/TextResetKadr").get_component<platform::RtlText>()->enabled());
    click("Canvas/SideColumn/Btn_start");  // covered by the dialog
    EXPECT_EQ(world.scene_name(), "MY_UI");
    click("Canvas/ButtonCancelReset");
    EXPECT_FALSE(panel->enabled());

    click("Canvas/Btn_rate");
    EXPECT_EQ(platform::device(world).opened_urls().size(), 1u);
    click("Canvas/SideColumn/Btn_quit");
    // The headless device only records the request, so the test can still check it after the
    // click.
    EXPECT_TRUE(platform::device(world).quit_requested());
}

// Reaches the shop screen as a player does, through the start button of the main menu, so the
// tests also depend on that route. They count on the first-run stock, such as 2000 coins and 60
// rockets.
class StateStageBuy : public StateScenes {
protected:
    StateStageBuy() {
        open("MY_UI");
        click("Canvas/SideColumn/Btn_start");
        world.step();
    }
    // Looked up on each call, so no pointer is kept across a scene change.
    CenarioOfStages& cenario() {
        return *at("Canvas/StagePanel/DescriptionPanel/Description").get_component<CenarioOfStages>();
    }
    engine::Button& start_button() { return *at("Canvas/StagePanel/Btn_startLevel").get_component<engine::Button>(); }
    std::string typed() { return shown("Canvas/StagePanel/DescriptionPanel/Description"); }
    // The time has to cover the longest text typed, because the tests compare typed() with the
    // whole briefing. A longer briefing may need more seconds here.
    void type_all() { world.step_seconds(12, 0.05f); }
    int coins_in_store() { return store().get_int(keys::Coins); }
};

TEST_F(StateStageBuy, PickingAStageTypesItsBriefingAndArmsTheStartButtonOnlyWhenOpen) {
    ASSERT_EQ(world.scene_name(), "StageBuy");
    EXPECT_EQ(store().get_string("stage1"), "Unlock");  // the first visit set up the store
    EXPECT_FALSE(start_button().is_interactable());     // nothing picked yet

    world.time().set_scale(0);  // typing runs on real time
    click("Canvas/StagePanel/StageButtons/BtnStage3");
    type_all();
    EXPECT_EQ(typed(), CenarioOfStages::LockedMessage);
    EXPECT_EQ(shown("Canvas/StagePanel/Title"), "مرحله 3");
    EXPECT_FALSE(start_button().is_interactable());
    EXPECT_TRUE(at("Canvas/StagePanel/StageButtons/BtnStage3/Lock").get_component<engine::Image>()->enabled());
    // The button is still not interactable, so this click must leave the scene as it is.
    click("Canvas/StagePanel/Btn_startLevel");
    EXPECT_EQ(world.scene_name(), "StageBuy");

    click("Canvas/StagePanel/StageButtons/BtnStage1");
    type_all();
    // Briefings are stored from index 0, so stage n has its text at n - 1.
    EXPECT_EQ(typed(), cenario().CenarioString[0]);
    EXPECT_EQ(typed().rfind("مرحله 1 - ", 0), 0u);
    EXPECT_FALSE(at("Canvas/StagePanel/StageButtons/BtnStage1/Lock").get_component<engine::Image>()->enabled());
    EXPECT_TRUE(start_button().is_interactable());
    // Two or more plays show that the key sound repeats while typing and is not played just once
    // at the start.
    EXPECT_GE(audio().events(engine::AudioEventKind::Play, "type_key").size(), 2u);

    click("Canvas/StagePanel/Btn_startLevel");  // "Stage1" loads the scene named "stage1"
    world.step();
    EXPECT_EQ(world.scene_name(), "stage1");
    // The scale was set to 0 at the top of the test, so this proves that starting a stage sets
    // time running again.
    EXPECT_EQ(world.time().scale(), 1);
}

TEST_F(StateStageBuy, BriefingsNameTheirStageAndTheFinaleSharesOneText) {
    const auto& briefings = cenario().CenarioString;
    ASSERT_EQ(briefings.size(), 28u);
    // Checks that a briefing starts with its own number, then returns the rest from the first " -
    // " on. Dropping the number is what makes texts of different stages comparable: "مرحله 26 - x"
    // and "مرحله 25 - x" both give " - x". A text without the separator makes substr throw and
    // ends the test.
    auto tail = [&](int n) {
        const std::string& s = briefings[static_cast<size_t>(n - 1)];
        EXPECT_EQ(s.rfind("مرحله " + std::to_string(n) + " - ", 0), 0u) << s;
        return s.substr(s.find(" - "));
    };
    for (int n = 1; n <= 24; ++n) EXPECT_NE(tail(n), tail(25)) << n;
    for (int n = 26; n <= 28; ++n) EXPECT_EQ(tail(n), tail(25)) << n;
}

// The balance goes 2000 - 150 = 1850 for the bar segment, then 1850 - 350 = 1500 for the rockets,
// while the stock goes 60 + 50 = 110.
TEST_F(StateStageBuy, BuyingASegmentAndAStockOfferChangesTheScreenAndTheStore) {
    const std::string row = "Canvas/EquipmentPanel/Row_Rockets";
    click("Canvas/Btn_TabEquipment");
    EXPECT_FALSE(at("Canvas/StagePanel").active_self());
    ASSERT_EQ(coins_in_store(), 2000);
    EXPECT_EQ(shown(row + "/RocketsCount"), "60");

    auto* bar = at(row + "/RocketsPowerBar").get_component<UpgradeBar>();
    EXPECT_EQ(bar->Value, 1);
    click(row + "/RocketsPowerBar/Buy");
    EXPECT_EQ(bar->Value, 2);
    EXPECT_EQ(store().get_int("RocketPowerBar"), 2);
    // With Value 2 the segments at index 0 and 1 are filled, so index 1 has just changed colour
    // and index 2 is the first grey one.
    EXPECT_NE(bar->drawn()[1], UpgradeBar::Grey);
    EXPECT_EQ(bar->drawn()[2], UpgradeBar::Grey);
    EXPECT_EQ(coins_in_store(), 1850);

    // Choosing an offer only selects it and changes the label; the coins go with the click on
    // BuyStock.
    click(row + "/Offers/Offer2");
    EXPECT_EQ(shown(row + "/Offers/BuyStock/Label"), "خرید 50 عدد");
    click(row + "/Offers/BuyStock");
    EXPECT_EQ(shown(row + "/RocketsCount"), "110");
    EXPECT_EQ(store().get_int(keys::Rockets), 110);
    EXPECT_EQ(coins_in_store(), 1500);
    // The store changes at once but the balance on screen counts towards it, so the text is read
    // only after some seconds.
    world.step_seconds(3);
    EXPECT_EQ(shown("Canvas/CoinText"), "1500");  // after the count
}

TEST_F(StateStageBuy, TooFewCoinsShowsTheDialogAndTheRewardButtonAddsCoins) {
    click("Canvas/Btn_TabEquipment");
    // A refused purchase must leave no trace: the option stays "False" and no coins are taken.
    click("Canvas/EquipmentPanel/Btn_FullOption");  // 5000 of 2000
    EXPECT_TRUE(at("Canvas/Dialogs/NeedMoreCoin").active_self());
    EXPECT_EQ(store().get_string(keys::FullOption), "False");
    EXPECT_EQ(coins_in_store(), 2000);
    click("Canvas/EquipmentPanel/Btn_FullLife");  // the dialog covers the screen
    EXPECT_EQ(store().get_string(keys::FullLife), "False");
    click("Canvas/Dialogs/NeedMoreCoin/Panel/Close");
    EXPECT_FALSE(at("Canvas/Dialogs/NeedMoreCoin").active_self());

    // Two clicks in a row give one reward of 100, so 2000 becomes 2100 and not 2200.
    click("Canvas/Btn_Gift");
    click("Canvas/Btn_Gift");  // too soon
    EXPECT_EQ(coins_in_store(), 2100);
    store().set_int(keys::Coins, 3000);
    click("Canvas/EquipmentPanel/Btn_OpenAllStages");
    EXPECT_EQ(store().get_string(keys::OpenAllStages), "True");
    // Opening all stages has to write the stage's own key as well as the general flag; stage 9
    // stands as the sample.
    EXPECT_EQ(store().get_string(keys::stage(9)), "UnLocked");
    EXPECT_TRUE(at("Canvas/Dialogs/Success").active_self());
}

TEST_F(StateScenes, StageListWithoutEquipmentAndTheFinalListBothWork) {
    for (const char* scene : {"stages_UI", "StageBuy_Final"}) {
        SCOPED_TRACE(scene);
        // Emptied in each round, or the second scene would find what the first one had stored.
        store().delete_all();
        open(scene);
        click("Canvas/StagePanel/StageButtons/BtnStage1");  // open in both, set up or not
        // Long enough for the opening words to be typed; only the start of the briefing is
        // compared.
        world.step_seconds(12, 0.05f);
        EXPECT_EQ(shown("Canvas/StagePanel/DescriptionPanel/Description").rfind("مرحله 1 - ", 0), 0u);
        click("Canvas/Btn_back");
        world.step();
        EXPECT_EQ(world.scene_name(), "MY_UI");
    }
}

TEST_F(StateScenes, OlderListsLoadTheirPlaceholderStagesAndComeBack) {
    // Stored before the list is opened, so the value is already there when the scene loads.
    store().set_int(keys::SavedLevel, 12);
    open("stage_list_12");
    click("Canvas/stage_5");
    world.step();
    EXPECT_EQ(world.scene_name(), "stage_5");
    click("Canvas/Btn_back");
    world.step();
    // The way back has to lead to the list the stage was started from: stage_list_12 here,
    // stage_list_9 below.
    EXPECT_EQ(world.scene_name(), "stage_list_12");

    open("stage_list_9");  // opens its first stage
    click("Canvas/start_stage");
    // More frames than for a direct change, because the loading scene comes up first and then
    // loads the stage.
    world.step(4);  // through the loading scene
    EXPECT_EQ(world.scene_name(), "Stage__1");
    click("Canvas/Btn_back");
    world.step();
    EXPECT_EQ(world.scene_name(), "stage_list_9");

    open("Stage__100");  // after the demo
    click("Canvas/main_menu");
    world.step();
    EXPECT_EQ(world.scene_name(), "MY_UI");
}

}  // namespace
}  // namespace state::test
