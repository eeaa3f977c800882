// Routes through the menus as a new player takes them: start-up, the main menu, the stage
// lists, a stage and back, with what the store keeps on the way.
#include <fstream>
#include <iterator>

#include "engine/ui/graphics.h"
#include "engine/ui/selectables.h"
#include "platform/RtlText.h"
#include "scenes_fixture.h"
#include "state/NewBehaviourScript1.h"
#include "state/UpgradeBar.h"
#include "state/keys.h"

namespace state::test {
namespace {

class MenuRoutes : public StateScenes {
protected:
    bool image_on(std::string_view path) { return at(path).get_component<engine::Image>()->enabled(); }
    bool pressable(std::string_view path) { return at(path).get_component<engine::Button>()->is_interactable(); }
    void start_up() {
        world.load_scene_now("Startup");
        world.step_seconds(4);  // the loader, then the splash
        ASSERT_EQ(world.scene_name(), "MY_UI");
    }
    static constexpr std::string_view Panel = "Canvas/StagePanel";
    std::string panel(std::string_view rest) {
        std::string path(Panel);  // appended in place: GCC 12 misreads a chain of string + as overflowing
        path.append("/").append(rest);
        return path;
    }
};

// Fresh store, "مراحل" on the main menu, stage 1 won: the win's unlock and the chosen
// quality outlive the first visit to the equipment screen that the win leads to.
TEST_F(MenuRoutes, AWinBeforeTheFirstEquipmentVisitIsKept) {
    start_up();
    EXPECT_EQ(store().get_string(keys::stage(2)), "Locked");  // set up before any stage
    store().set_string(keys::Quality, "bala");                 // as the graphics settings store it
    click("Canvas/SideColumn/Btn_Stages");
    world.step();
    ASSERT_EQ(world.scene_name(), "stages_UI");
    click(panel("StageButtons/BtnStage1"));
    click(panel("Btn_startLevel"));
    world.step();
    ASSERT_EQ(world.scene_name(), "stage1");
    EXPECT_EQ(text_of(world.object("Kheibar_number")), "20");  // the first-run stock
    EXPECT_EQ(text_of(world.object("Bullet_number")), "500");

    std::vector<engine::SceneObject*> targets;
    world.find_all_with_tag("Enemy", targets);
    for (engine::SceneObject* t : targets) world.remove(*t);
    world.step_seconds(10);
    ASSERT_EQ(world.scene_name(), "StageBuy");
    world.step();
    EXPECT_EQ(store().get_string(keys::stage(2)), "UnLocked");
    EXPECT_EQ(store().get_string(keys::Quality), "bala");
    EXPECT_FALSE(image_on(panel("StageButtons/BtnStage2/Lock")));
    click(panel("StageButtons/BtnStage2"));
    EXPECT_TRUE(pressable(panel("Btn_startLevel")));
}

TEST_F(MenuRoutes, TheMainMenuResetClosesTheStagesAndGivesBackTheFirstRunStock) {
    start_up();
    store().set_string(keys::stage(2), "UnLocked");
    store().set_string(keys::FullOption, "True");
    store().set_int(keys::Coins, 5);
    store().set_int(keys::Bullets, 3);
    click("Canvas/Btn_reset");
    click("Canvas/ButtonOkReset");
    EXPECT_EQ(store().get_string(keys::stage(1)), "Unlock");
    EXPECT_EQ(store().get_string(keys::stage(2)), "Locked");
    EXPECT_EQ(store().get_string(keys::FullOption), "False");
    EXPECT_EQ(store().get_int(keys::Coins), 2000);
    EXPECT_EQ(store().get_int(keys::Bullets), 500);
    EXPECT_EQ(store().get_int("KheibarPowerBar"), 1);
    EXPECT_FALSE(image_on("Canvas/PanelReset"));  // the dialog closes
    EXPECT_EQ(world.scene_name(), "MY_UI");
}

// Until its scene exists a stage's start button says so, and the list stays.
TEST_F(MenuRoutes, StartingAStageThatIsNotMadeYetSaysSo) {
    start_up();
    store().set_string(keys::stage(5), "UnLocked");
    open("stages_UI");
    ASSERT_LT(world.build_index_of("Stage5"), 0) << "stage 5 exists now: pick a stage that does not";
    click(panel("StageButtons/BtnStage5"));
    click(panel("Btn_startLevel"));
    world.step();
    EXPECT_EQ(world.scene_name(), "stages_UI");
    ASSERT_TRUE(at(panel("StageNotOpen")).active_self());
    EXPECT_EQ(shown(panel("StageNotOpen/Panel/Message")), "این مرحله هنوز باز نشده است");
    click(panel("StageNotOpen/Panel/Close"));
    EXPECT_FALSE(at(panel("StageNotOpen")).active_self());
    click(panel("StageButtons/BtnStage1"));
    click(panel("Btn_startLevel"));
    world.step();
    EXPECT_EQ(world.scene_name(), "stage1");
}

TEST_F(MenuRoutes, EachUpgradeShowsItsPriceBesideItsBarAndMaxWhenFull) {
    start_up();
    click("Canvas/SideColumn/Btn_start");
    world.step();
    click("Canvas/Btn_TabEquipment");
    const std::string bar = "Canvas/EquipmentPanel/Row_Rockets/RocketsPowerBar";
    EXPECT_EQ(shown(bar + "/Price"), "150 سکه");
    EXPECT_EQ(shown("Canvas/EquipmentPanel/Row_Drones/DronesSpeedBar/Price"), "150 سکه");
    at(bar).get_component<UpgradeBar>()->Value = 7;
    click(bar + "/Buy");
    EXPECT_EQ(store().get_int("RocketPowerBar"), 8);
    EXPECT_EQ(shown(bar + "/Price"), UpgradeBar::FullPrice);
    EXPECT_EQ(store().get_int(keys::Coins), 1850);
}

// The menu buttons that once flipped the time scale: after a stage it is already 1, and a
// flip would have frozen the next screen.
TEST_F(MenuRoutes, TheStageListAndMainMenuButtonsRunTheNextScreen) {
    for (const char* op : {"Btn_Stages", "Btn_main_munu"}) {
        for (float scale : {0.0f, 1.0f}) {
            SCOPED_TRACE(std::string(op) + " from time scale " + std::to_string(scale));
            open("MY_UI");
            world.time().set_scale(scale);
            world.invoke(*world.object("Menu").get_component<NewBehaviourScript1>(), op);
            world.step();
            EXPECT_EQ(world.time().scale(), 1);
        }
    }
}

// Persian texts are stored in logical order and shaped by the text layer; a pre-shaped
// (presentation-form) string would be shaped and reversed a second time.
TEST(PersianTexts, NoSceneTemplateOrSourceHoldsPreShapedLetters) {
    const fs::path root = fs::path(SEPAR_ASSET_DIR).parent_path();
    for (const char* dir : {"assets", "src", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".json" && ext != ".cpp" && ext != ".h" && ext != ".py") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // UTF-8 of U+FB50..U+FDFF (EF AD 90 .. EF B7 BF) and U+FE70..U+FEFF (EF B9 B0 .. EF BB BF).
            for (size_t i = 0; i + 2 < text.size(); ++i) {
                const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]),
                           b2 = static_cast<unsigned char>(text[i + 2]);
                if (b0 != 0xEF) continue;
                const unsigned code = 0xF000u | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
                const bool shaped = (code >= 0xFB50 && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFF);
                EXPECT_FALSE(shaped) << entry.path() << " at byte " << i;
                if (shaped) break;
            }
        }
    }
}

}  // namespace
}  // namespace state::test
