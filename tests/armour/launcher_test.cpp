// The enemy rocket launcher's states, its rounds and its two timed drivers.
#include <algorithm>
#include <cmath>

#include "armour/ShootByTime.h"
#include "armour/ToopPosition.h"
#include "armour/rotation_steps.h"
#include "armour_fixture.h"
#include "vehicles/MoveToWaypoint.h"

namespace armour::test {
namespace {

using engine::Vec3;
using L = EnemyRocketLauncher;

class Launcher : public GunneryTest {
protected:
    Launcher() { player = &at("ShooterTankPowerFire", {0, 0, -100}); }
    // Frames until the launcher is in `status` (or the limit); the seconds it took.
    float until(const L& l, int status, float limit = 10) {
        float t = 0;
        while (l.borjak_status != status && t < limit) {
            world.step(1, kFrame);
            t += kFrame;
        }
        return t;
    }
    engine::SceneObject* player = nullptr;
};

TEST_F(Launcher, ABulletSalvoStopsTheCarrierSwingsFiresFiveAndDrivesOn) {
    engine::SceneObject& bullet = round("Bullet", "Bullet");
    L& l = launcher({&bullet});
    auto& mover = world.add<vehicles::MoveToWaypoint>(l.object());
    mover.waypoints.push_back(at("Far", {0, 0, 500}).ref());
    world.step();
    const engine::Quat rest = l.borjak->transform().local_rotation();
    ASSERT_TRUE(l.command(0, L::kBulletOrder));

    EXPECT_NEAR(until(l, L::BORJAK_READY_TO_FIRE), 1.0f, 0.05f);  // a 1 s swing
    EXPECT_FALSE(mover.Allow_Move);
    EXPECT_GT(angle_between(l.borjak->transform().local_rotation(), rest), 90);  // turned toward the player
    float salvo = 0;
    size_t shots = 0;
    std::vector<float> times;
    while (l.borjak_status == L::BORJAK_READY_TO_FIRE && salvo < 3) {
        world.step(1, kFrame);
        salvo += kFrame;
        if (copies("Bullet").size() != shots) times.push_back(salvo);
        shots = copies("Bullet").size();
    }
    EXPECT_EQ(shots, 5u);
    ASSERT_EQ(times.size(), 5u);
    EXPECT_NEAR(times.back() - times.front(), 0.47f, 0.06f);  // about half a second
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i] - times[i - 1], 2 * 0.05f - 1e-4f);
    EXPECT_EQ(l.borjak_status, L::BORJAK_FINISH_ROTATION);
    world.step(1, kFrame);
    EXPECT_TRUE(mover.Allow_Move);  // released at once
    EXPECT_NEAR(until(l, L::FREE), 2.0f, 0.05f);
    EXPECT_EQ(l.borjak->transform().local_rotation(), rest);
    // Every round of the salvo left 20 units out along one direction, facing the player.
    for (engine::SceneObject* b : copies("Bullet")) {
        const Vec3 v = b->get_component<engine::Rigidbody>()->velocity();
        EXPECT_GT(glm::dot(glm::normalize(v), l.direction), 0.9999f);
        EXPECT_NEAR(glm::length(v), 50000 * engine::Time::physics_step, 1);  // force 50000 on mass 1, one step
    }
}

TEST_F(Launcher, AMissileOrderFiresOneShotAndAnEmptySalvoGoesStraightToTheFinish) {
    engine::SceneObject& missile = round("Missile", "EnemyMissile");
    L& l = launcher({&missile});
    world.step();
    l.command(0, L::kMissileOrder);
    until(l, L::FREE);
    EXPECT_EQ(copies("EnemyMissile").size(), 1u);

    // An order that comes mid-salvo turns the rack again and refills the salvo.
    engine::SceneObject& bullet = round("Bullet", "Bullet");
    l.missileBullet.push_back(bullet.ref());
    l.command(1, L::kBulletOrder);
    until(l, L::BORJAK_READY_TO_FIRE);
    seconds(0.2f);
    ASSERT_EQ(l.borjak_status, L::BORJAK_READY_TO_FIRE);
    const int left = l.RagbarNumber;
    EXPECT_LT(left, 5);
    l.command(1, L::kBulletOrder);
    EXPECT_EQ(l.borjak_status, L::BORJAK_START_ROTATION);
    EXPECT_EQ(l.RagbarNumber, 5);
    until(l, L::FREE);
    EXPECT_EQ(copies("Bullet").size(), static_cast<size_t>(5 - left + 5));

    l.MohematIndex = 0;
    l.RagbarNumber = 0;
    l.Start_fire();
    until(l, L::BORJAK_READY_TO_FIRE);
    world.step(1, kFrame);
    EXPECT_EQ(l.borjak_status, L::BORJAK_FINISH_ROTATION);
    until(l, L::FREE);
    EXPECT_EQ(copies("EnemyMissile").size(), 1u);
}

// Nothing to fire or no one to fire at: no order, and no shot from an order already given.
TEST_F(Launcher, WithoutARoundOrAPlayerThereIsNoOrderAndNoShot) {
    engine::SceneObject& bullet = round("Bullet", "Bullet");
    engine::SceneObject& gone = round("Gone", "Bullet");
    L& empty = launcher({});
    L& missing = launcher({&gone});
    L& past = launcher({&bullet});
    world.remove(gone);
    world.step();
    EXPECT_FALSE(empty.command(0, L::kBulletOrder));
    EXPECT_FALSE(missing.command(0, L::kBulletOrder));
    EXPECT_FALSE(past.command(1, L::kBulletOrder));
    past.MohematIndex = 3;
    past.Start_fire();
    for (const L* l : {&empty, &missing, &past}) EXPECT_EQ(l->borjak_status, 0);

    ASSERT_TRUE(past.command(0, L::kBulletOrder));
    until(past, L::BORJAK_READY_TO_FIRE);
    past.MohematIndex = 3;  // the index moved past the end mid-salvo
    until(past, L::FREE);
    EXPECT_TRUE(copies("Bullet").empty());

    world.remove(*player);
    world.step();
    L& late = launcher({&bullet});
    world.step();
    late.command(0, L::kBulletOrder);
    EXPECT_EQ(late.borjak_status, 0);  // made with no player's vehicle: takes no order
}

TEST_F(Launcher, WithoutARackOrAMuzzlePointTheSalvoLeavesFromTheLauncher) {
    engine::SceneObject& bullet = round("Bullet", "Bullet");
    // Where the first round of an order starts, seen in the frame it is made.
    const auto first_round = [&](L& l) {
        const size_t before = copies("Bullet").size();
        l.command(0, L::kBulletOrder);
        while (copies("Bullet").size() == before && l.borjak_status != L::FREE) world.step(1, kFrame);
        return copies("Bullet").size() > before ? copies("Bullet").back()->transform().position() : Vec3(1e9f);
    };
    L& bare = launcher({&bullet}, /*rack=*/false);
    world.step();
    const Vec3 from_launcher = first_round(bare);
    EXPECT_NEAR(glm::distance(from_launcher, bare.direction * L::kMuzzleAhead), 0, 1e-3f);
    until(bare, L::FREE);
    EXPECT_EQ(copies("Bullet").size(), 5u);  // fired without a rack to swing

    L& pointed = launcher({&bullet});
    engine::SceneObject& muzzle = at("Toop", {5, 3, 0}, &pointed.object());
    world.add<ToopPosition>(pointed.object()).toop = muzzle.ref();
    world.step();
    const Vec3 start = first_round(pointed);
    EXPECT_NEAR(glm::distance(start, Vec3(5, 3, 0) + pointed.direction * L::kMuzzleAhead), 0, 1e-3f);
}

// The direction is raised by 0 to 4 whole units after a 10-unit scatter: at 100 units
// level with the player no salvo leaves more than 10 units low.
TEST_F(Launcher, SalvosScatterUpwardNeverDownward) {
    engine::SceneObject& bullet = round("Bullet", "Bullet");
    L& l = launcher({&bullet}, /*rack=*/false);
    world.step();
    float lowest = 1e9f, highest = -1e9f, sum = 0;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        l.command(0, {0.05f, 1, 1, 0});
        until(l, L::BORJAK_READY_TO_FIRE);
        const float rise = l.direction.y / std::fabs(l.direction.z);  // per unit toward the player
        lowest = std::min(lowest, rise);
        highest = std::max(highest, rise);
        sum += rise;
    }
    EXPECT_GE(lowest, -10.0f / 90);
    EXPECT_LE(highest, 14.0f / 90);
    EXPECT_GT(sum / n, 0.01f);  // 2 units up on average
}

TEST_F(Launcher, ShootByTimeOrdersByTheFirstRoundsTagAndNotOtherwise) {
    struct Case {
        const char* tag;
        float fireRate;
        int force, ragbar;
        bool ordered;
    };
    const Case cases[] = {{"Bullet", 0.05f, 50000, 5, true}, {"EnemyMissile", 1.1f, 60000, 1, true},
                          {"Missile", 0.04f, 10000, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::SceneObject& r = round(std::string("Round") + c.tag, c.tag);
        engine::SceneObject& other = round("Other", "Bullet");
        engine::SceneObject& host = at("Host", {0, 0, 0});
        engine::SceneObject& truck = at("Truck", {0, 0, 0}, &host);
        auto& l = world.add<L>(truck);
        l.missileBullet = {r.ref(), other.ref()};
        l.MohematIndex = 1;
        auto& driver = world.add<ShootByTime>(host);
        driver.FireTime = 2;
        seconds(1.9f);
        EXPECT_EQ(l.borjak_status, 0);
        seconds(0.2f);
        EXPECT_EQ(l.MohematIndex, 0);
        EXPECT_EQ(l.borjak_status, c.ordered ? L::BORJAK_START_ROTATION : 0);
        EXPECT_FLOAT_EQ(l.fireRate, c.fireRate);
        EXPECT_EQ(l.ForceShoot, c.force);
        EXPECT_EQ(l.RagbarNumber, c.ragbar);
        EXPECT_EQ(l.NumBullet, 1);
        world.remove(host);
        seconds(0.1f);
    }
}

TEST_F(Launcher, EnemyShootByTimeReachesEveryEnemysLauncherAndAlwaysTheOnlyOne) {
    engine::SceneObject& bullet = round("Bullet", "Bullet");
    engine::SceneObject& missile = round("Missile", "EnemyMissile");
    std::vector<L*> launchers;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& enemy = at("Enemy" + std::to_string(i), {0, 0, 0});
        enemy.set_tag("Enemy");
        engine::SceneObject& rack = at("Launcher", {0, 0, 0}, &enemy);
        launchers.push_back(&world.add<L>(rack));
        launchers.back()->missileBullet = {bullet.ref(), missile.ref()};
    }
    auto& driver = world.add<EnemyShootByTime>(world.create("EnemyShootByTime"));
    driver.FireTime = 0.5f;
    world.step(1, kFrame);  // the clock starts at 0: no order before half a second...
    for (L* l : launchers) EXPECT_EQ(l->borjak_status, 0);
    driver.FireTime = kFrame;  // ...and one as early as the stage's first frame allows
    world.step(1, kFrame);
    EXPECT_NE(driver.enr.get(), nullptr);
    EXPECT_EQ(driver.enr->borjak_status, L::BORJAK_START_ROTATION);
    driver.FireTime = 0.5f;
    for (L* l : launchers) l->borjak_status = 0;
    std::vector<int> orders(3, 0), bullets(3, 0);
    for (int k = 0; k < 60; ++k) {
        seconds(0.5f);
        for (size_t i = 0; i < 3; ++i)
            if (launchers[i]->borjak_status == L::BORJAK_START_ROTATION && driver.enr.get() == launchers[i]) {
                ++orders[i];
                bullets[i] += launchers[i]->MohematIndex == 0;
                EXPECT_EQ(launchers[i]->RagbarNumber, launchers[i]->MohematIndex == 0 ? 5 : 1);
            }
        for (L* l : launchers) l->borjak_status = 0;
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GT(orders[i], 5) << i;
        EXPECT_GT(bullets[i], 0) << i;
        EXPECT_LT(bullets[i], orders[i]) << i;  // both rounds are drawn
    }
    world.remove(*launchers[1]->object().transform().parent());
    world.remove(*launchers[2]->object().transform().parent());
    seconds(0.1f);
    for (int k = 0; k < 10; ++k) {
        launchers[0]->borjak_status = 0;
        seconds(0.5f);
        EXPECT_EQ(launchers[0]->borjak_status, L::BORJAK_START_ROTATION) << k;
    }
}

}  // namespace
}  // namespace armour::test
