#include <string>
#include <vector>

#include "engine/assets/templates.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/survival/survival.h"
#include "game/battle/modes/survival/survival_respawn.h"
#include "game/net/kelvor_view.h"
#include "game/player/player_script.h"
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

TEST(SurvivalReviveTest, ATokenIsTakenByALivingPlayerPlayedHereAfterItsGraceAndTheOwnPlayerAloneEarnsTheRescue) {
    using survival::ReviveTouch;
    struct Case {
        const char* what;
        ReviveTouch touch;
        bool taken, revive, save;
    };
    ReviveTouch mate{
        .age = 3, .toucherSimulated = true, .toucherAlive = true, .toucherIsOwnPlayer = true, .fallenExists = true};
    ReviveTouch early = mate, dead = mate, elsewhere = mate, bot = mate, gone = mate, self = mate;
    early.age = 2.9f;
    dead.toucherAlive = false;
    elsewhere.toucherSimulated = false;
    bot.toucherIsOwnPlayer = false;
    gone.fallenExists = false;
    self.fallenIsOwnPlayer = true;
    for (const Case& c :
         {Case{"the own player revives a mate", mate, true, true, true},
          Case{"within the grace", early, false, false, false}, Case{"a dead toucher", dead, false, false, false},
          Case{"a toucher played on another client", elsewhere, false, false, false},
          Case{"a bot hosted here", bot, true, true, false}, Case{"the fallen player left", gone, true, false, false},
          Case{"the own player's own token", self, true, true, false}}) {
        survival::ReviveOutcome outcome = survival::Revive(c.touch);
        EXPECT_EQ(outcome.taken, c.taken) << c.what;
        EXPECT_EQ(outcome.revive, c.revive) << c.what;
        EXPECT_EQ(outcome.save, c.save) << c.what;
    }
}

/// A survival battle on a floor offline: the own pawn and another player's, each from the player template.
class SurvivalReviveScene : public SceneTest {
protected:
    SurvivalReviveScene() {
        auto floor = engine::Object::Create("floor");
        floor->Add<engine::BoxCollider>()->SetSize({40, 1, 40});
        floor->SetPosition({0, -0.5f, 0});
        auto spawn = engine::Object::Create("spawn");
        spawn->SetTag("Respawn");
        spawn->SetPosition({0, 0.1f, 0});
        engine::Instantiate(engine::LoadTemplate("services/inventory"));
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        battle->gameMode = GameMode::cooperative;
        RunFrames(2);
        own = battle->ps;
        auto made = engine::Instantiate(engine::LoadTemplate("player/player"), engine::Vec3{3, 0.1f, 0}, {});
        made->Get<KelvorView>()->SetViewID(2001);  // of a player who is not in this room
        RunFrames(1);
        mate = made->Get<PlayerScript>();
        mode = engine::Object::Create("mode")->Add<Survival>();
        mode->config = std::make_shared<SurvivalConfigObj>();
    }

    /// The mate falls at `at`: the mode lays out his token.
    engine::Ref<SurvivalRespawnScript> Fall(engine::Vec3 at) {
        mate->object()->SetPosition(at);
        mate->dead = true;
        mode->PlayerBecomeDead(*mate);
        std::vector<engine::Ref<engine::Object>> tokens = engine::FindTagged(GameTag::PlayerRIP);
        EXPECT_EQ(tokens.size(), 1u);
        return tokens.empty() ? engine::Ref<SurvivalRespawnScript>() : tokens.front()->Get<SurvivalRespawnScript>();
    }

    engine::Ref<BattleControllerScript> battle;
    engine::Ref<PlayerScript> own, mate;
    engine::Ref<Survival> mode;
};

TEST_F(SurvivalReviveScene, AFallenMateComesBackAtHisTokenWhenTheOwnPlayerWalksIntoItAfterItsGrace) {
    RunSeconds(3.1);
    engine::Ref<SurvivalRespawnScript> token = Fall({5, 0.1f, 2});
    ASSERT_TRUE(token);
    EXPECT_TRUE(token->initialized);
    engine::Ref<engine::Object> tokenObject = token->object();
    RunFrames(1);
    // Too early, and then by the fallen himself, played on another client: nothing happens.
    token->OnTriggerEnter(own->controller);
    token->OnTriggerEnter(mate->controller);
    RunFrames(1);
    ASSERT_TRUE(tokenObject);
    EXPECT_TRUE(mate->dead);
    RunSeconds(3.1);
    token->OnTriggerEnter(own->controller);
    RunFrames(2);
    EXPECT_FALSE(tokenObject);
    EXPECT_FALSE(mate->dead);
    EXPECT_NEAR(glm::length(mate->object()->position() - engine::Vec3{5, 0.1f, 2}), 0, 0.2f);
    EXPECT_EQ(static_cast<int>(battle->bonusCounters.saves), 1);

    // A token whose player came back another way, or left, goes by itself.
    engine::Ref<engine::Object> second = Fall({-4, 0.1f, 0})->object();
    RunFrames(1);
    ASSERT_TRUE(second);
    mate->dead = false;
    RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(static_cast<int>(battle->bonusCounters.saves), 1);
}

}  // namespace
}  // namespace velk
