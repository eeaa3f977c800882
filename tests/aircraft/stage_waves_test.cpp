// The spawner stages hold more than ten targets in the field until every spawner is spent,
// against a player who destroys one target every two seconds, and are won after that.
#include <vector>

#include "aircraft/EnemyMaker.h"
#include "aircraft/HeliMaker.h"
#include "damage/EnemyHealth.h"
#include "jets_fixture.h"
#include "mission/stage.h"
#include "shared/targets.h"

namespace aircraft::test {
namespace {

class Waves : public JetsTest {
protected:
    bool spawners_spent() const {
        std::vector<EnemyMaker*> makers;
        world.find_components(makers);
        for (const EnemyMaker* m : makers)
            if (m->enemy_ctr < m->NumberOfEnemy) return false;
        std::vector<HeliMaker*> helis;
        world.find_components(helis);
        for (const HeliMaker* h : helis)
            if (h->ctr < h->Number) return false;
        // A stage with no makers at all counts as unspent, so the test fails instead of passing on
        // nothing.
        return !makers.empty() || !helis.empty();
    }
    void destroy_one() {
        std::vector<damage::EnemyHealth*> healths;
        world.find_components(healths);
        // Passes over targets already dead or not tagged as enemies, so a call takes one live
        // target if there is one.
        for (damage::EnemyHealth* h : healths)
            if (!h->dead() && h->object().compare_tag("Enemy")) {
                h->TakeDamageByExplosionWave(1000000);
                return;
            }
    }
};

TEST_F(Waves, MoreThanTenStayUntilTheSpawnersAreSpentThenTheStageIsWon) {
    for (const char* stage : {"stage14", "stage19"}) {
        SCOPED_TRACE(stage);
        world.load_scene_now(stage);
        double spent_at = -1;
        for (int second = 1; second <= 300 && mission::stage_outcome(world) == mission::Outcome::None; ++second) {
            if (second % 2 == 0) destroy_one();
            world.step_seconds(1);
            // Noted before the count is checked, so the second in which the last maker finishes is
            // already exempt.
            if (spent_at < 0 && spawners_spent()) spent_at = second;
            if (spent_at < 0) {
                ASSERT_GT(shared::count_live_targets(world), 10) << "at " << second << " s";
            }
        }
        EXPECT_GT(spent_at, 0);
        EXPECT_EQ(mission::stage_outcome(world), mission::Outcome::Won);
    }
}

}  // namespace
}  // namespace aircraft::test
