/*
 * Shows one stage of the nine-stage list and keeps Selected_Level in step with it. The start step
 * picks the highest open stage from the stored flags, and later clicks replace that pick through
 * SelectStage. Both go through show_only, which walks two tables of member pointers.
 * Selected_Level is either a stage number or one of two markers: Demo when no stage is open at
 * start, ClosedPick after a click on a closed stage.
 */
#include "state/Stages.h"

#include "engine/world.h"
#include "state/keys.h"
#include "state/widgets.h"

namespace state {
namespace {

using Field = engine::Ref<engine::SceneObject> Stages::*;
// Entry i belongs to stage i + 1, so the order matters: show_only and describe both index by
// position.
constexpr std::array<Field, 9> texts{&Stages::TXT_stage_1, &Stages::TXT_stage_2, &Stages::TXT_stage_3,
                                     &Stages::TXT_stage_4, &Stages::TXT_stage_5, &Stages::TXT_stage_6,
                                     &Stages::TXT_stage_7, &Stages::TXT_stage_8, &Stages::TXT_stage_9};
constexpr std::array<Field, 9> pictures{&Stages::IMG_stage_1, &Stages::IMG_stage_2, &Stages::IMG_stage_3,
                                        &Stages::IMG_stage_4, &Stages::IMG_stage_5, &Stages::IMG_stage_6,
                                        &Stages::IMG_stage_7, &Stages::IMG_stage_8, &Stages::IMG_stage_9};

// An empty reference is skipped, so a scene may leave some of these fields unset.
void set_active(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (engine::SceneObject* p = o.get()) p->set_active(active);
}

}  // namespace

bool Stages::is_open(const engine::Store& store, int n) { return store.get_int(keys::new_level_save(n)) == 1; }

// Passes over all nine, so the previous pick is hidden without being remembered. An n outside 1 to
// 9 would hide them all.
void Stages::show_only(int n) {
    for (int i = 1; i <= 9; ++i) {
        set_active(this->*texts[static_cast<size_t>(i - 1)], i == n);
        set_active(this->*pictures[static_cast<size_t>(i - 1)], i == n);
    }
}

void Stages::on_start() {
    Selected_Level = Demo;
    const engine::Store& store = world().store();
    // Runs upwards without stopping, so the last open stage wins: with flags 1 and 3 set, stage 1
    // is shown first, then replaced by stage 3, and Selected_Level ends at 3. With no flag set
    // nothing is shown or hidden and Demo stays.
    for (int n = 1; n <= 9; ++n) {
        if (!is_open(store, n)) continue;
        show_only(n);
        set_active(TXT_stage_Demo, false);
        if (n <= 5) set_active(IMG_stage_Demo, false);
        Selected_Level = n;
    }
}

void Stages::SelectStage(int n) {
    if (n < 1 || n > 9) return;
    show_only(n);
    set_active(TXT_stage_Demo, false);
    if (n <= 5) set_active(IMG_stage_Demo, false);
    // Stored even for a closed stage; only Selected_Level tells whether the pick can be played.
    world().store().set_int(keys::IsLevelActived, n);
    engine::Component* lock = ui::image_on(world().find("Lock_Main_Page"));
    bool open = is_open(world().store(), n);
    ui::set_enabled(lock, !open);
    // Picking stage 4 gives 4 while its flag is 1 and 200 otherwise, so a reader must check for
    // the marker before using it as a stage number.
    Selected_Level = open ? n : ClosedPick;
}

void Stages::describe(engine::Describe<Stages>& d) {
    d.field("start_stage", &Stages::start_stage)
        .field("stage_Pre", &Stages::stage_Pre)
        .field("stage_1", &Stages::stage_1)
        .field("stage_2", &Stages::stage_2)
        .field("stage_3", &Stages::stage_3)
        .field("stage_4", &Stages::stage_4)
        .field("stage_5", &Stages::stage_5)
        .field("stage_6", &Stages::stage_6)
        .field("stage_7", &Stages::stage_7)
        .field("stage_8", &Stages::stage_8)
        .field("stage_9", &Stages::stage_9)
        .field("pic_load", &Stages::pic_load)
        .field("TXT_stage_Demo", &Stages::TXT_stage_Demo)
        .field("IMG_stage_Demo", &Stages::IMG_stage_Demo)
        .field("Lock_Main_Page", &Stages::Lock_Main_Page)
        .field("Selected_Level", &Stages::Selected_Level)
        .op("SelectStage", &Stages::SelectStage);
    // Reuses the tables, so "TXT_stage_1" binds to entry 0 and the field names stay matched to
    // what show_only draws.
    for (size_t i = 0; i < 9; ++i) {
        d.field("TXT_stage_" + std::to_string(i + 1), texts[i]);
        d.field("IMG_stage_" + std::to_string(i + 1), pictures[i]);
    }
}

}  // namespace state
