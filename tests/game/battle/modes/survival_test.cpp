#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "game/battle/modes/survival/survival.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using survival::MonsterWave;

SurvivalConfigObj ThreeWaves() {
    SurvivalConfigObj config;
    config.maxConcurrentZombies = 5;
    config.waves = {
        {{{"monsters/zombie", 4}}, 3},
        {{{"monsters/zombie", 10}, {"monsters/ghost", 1}}, 0},
        {{{"monsters/dog", 6}, {"monsters/shooter", 2}}, 7},
    };
    return config;
}

int Planned(const std::vector<MonsterWave>& list) {
    int sum = 0;
    for (const MonsterWave& entry : list) sum += entry.cnt;
    return sum;
}

TEST(SurvivalWaveTest, AWavePastTheLastRowPlaysTheLastRowForItsListAndItsTotalAlike) {
    SurvivalConfigObj config = ThreeWaves();
    struct Case {
        int wave, total, atOnce;
        std::string first;
    };
    for (const Case& c :
         {Case{0, 4, 3, "monsters/zombie"}, Case{1, 11, 5, "monsters/zombie"}, Case{2, 8, 7, "monsters/dog"},
          Case{3, 8, 7, "monsters/dog"}, Case{9, 8, 7, "monsters/dog"}}) {
        EXPECT_EQ(survival::GetNumMonstersPerWave(config, c.wave), c.total) << c.wave;
        EXPECT_EQ(survival::GetMaxConcurrentMonsters(config, c.wave), c.atOnce) << c.wave;
        std::vector<MonsterWave> list = survival::SelectMonsters(config, c.wave, 1, true);
        ASSERT_FALSE(list.empty()) << c.wave;
        EXPECT_EQ(list[0].prefabName, c.first) << c.wave;
        // Alone, the list brings exactly the wave's total, so that the wave can end.
        EXPECT_EQ(Planned(list), c.total) << c.wave;
    }
    EXPECT_TRUE(survival::SelectMonsters(SurvivalConfigObj{}, 0, 1, true).empty());
    EXPECT_EQ(survival::GetNumMonstersPerWave(SurvivalConfigObj{}, 0), 0);
}

TEST(SurvivalWaveTest, EachClientSpawnsItsShareRoundedUpAndTheMasterAloneABoss) {
    SurvivalConfigObj config = ThreeWaves();
    float quarter = survival::ShareFactor(4);
    std::vector<MonsterWave> master = survival::SelectMonsters(config, 1, quarter, true);
    std::vector<MonsterWave> other = survival::SelectMonsters(config, 1, quarter, false);
    ASSERT_EQ(master.size(), 2u);
    EXPECT_EQ(master[0].cnt, 3);  // ceil(10 / 4)
    EXPECT_EQ(master[1].cnt, 1);
    EXPECT_EQ(other[0].cnt, 3);
    EXPECT_EQ(other[1].cnt, 0);
    EXPECT_FLOAT_EQ(survival::ShareFactor(25), 0.1f);
    EXPECT_FLOAT_EQ(survival::ShareFactor(0), 1);

    // Someone left with 7 of the wave to go among the 3 still here: the first entries take it over.
    survival::SpreadRemainder(other, 7, 3);
    EXPECT_EQ(other[0].cnt, 3 + 4);
    EXPECT_EQ(other[1].cnt, 0 + 4);
}

TEST(SurvivalWaveTest, OnlyAMonsterThatWasMadeCountsAgainstTheShare) {
    std::vector<MonsterWave> list = {{"monsters/zombie", 0, 0}, {"monsters/dog", 2, 1}, {"", 5, 2}};
    std::vector<std::string> asked;
    bool works = false;
    auto create = [&](const std::string& name) {
        asked.push_back(name);
        return works;
    };
    EXPECT_FALSE(survival::SpawnOne(list, create));
    EXPECT_EQ(list[1].cnt, 2) << "a turn that made nothing took a monster of the wave";
    works = true;
    EXPECT_TRUE(survival::SpawnOne(list, create));
    EXPECT_TRUE(survival::SpawnOne(list, create));
    EXPECT_EQ(list[1].cnt, 0);
    // What is left has no template: nothing is asked for and nothing counted.
    EXPECT_FALSE(survival::SpawnOne(list, create));
    EXPECT_EQ(list[2].cnt, 5);
    EXPECT_EQ(asked, (std::vector<std::string>{"monsters/dog", "monsters/dog", "monsters/dog"}));
}

using SurvivalTest = SceneTest;

TEST_F(SurvivalTest, TheCountdownWaitsForTheGameAndAMapWithoutACarGoesOnWithoutIt) {
    engine::Ref<Survival> mode = engine::Object::Create("battle")->Add<Survival>();
    mode->config = std::make_shared<SurvivalConfigObj>(ThreeWaves());
    RunSeconds(3);
    // Waking before the map is loaded starts nothing.
    EXPECT_EQ(mode->state(), Survival::State::begin);
    mode->BeginGame();
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"No AmmoCar"}));
    EXPECT_EQ(mode->state(), Survival::State::prewave);
    EXPECT_EQ(Survival::instance.get(), mode.get());
    // The countdown of the first wave is a second; then the wave runs, and the car's parts of it are left out. A map
    // without gates makes no monster, so the wave waits for its four.
    RunSeconds(3);
    EXPECT_EQ(mode->state(), Survival::State::wave);
    EXPECT_EQ(mode->survivalMonstersPerWave, 4);
    EXPECT_EQ(mode->survivalSpawnedMonsters, 0);
    mode->UpdateHUD();
    EXPECT_TRUE(TakeErrors().empty());
    engine::Destroy(mode->object());
    RunFrames(1);
    EXPECT_FALSE(Survival::instance);
}

}  // namespace
}  // namespace velk
