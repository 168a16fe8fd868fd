/*
 * Feeds answers to the daily bonus dialog and checks when they may change the player's balances.
 * Answers are signed here with the key that the server script holds, so the dialog's verification
 * runs for real against the profile.
 */
#include "game/economy/bonus_day_dialog.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "services/wire/signature.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

class BonusDayDialogTest : public SceneTest {
protected:
    BonusDayDialogTest() {
        engine::Ref<engine::Object> app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        app->Add<ServerScript>()->SetSigningKey(kKey);
        profile->playerId = 7;
        profile->playerMoney = 1000;
        profile->playerMoney3 = 20;
        profile->bonusDay = 2;
    }

    // Builds a correctly signed answer; silver and gold are the new balances, not amounts to add.
    static std::string Answer(std::int64_t player, std::string_view silver, std::string_view gold) {
        const std::string payload[] = {std::string(silver), std::string(gold), "2"};
        return services::wire::SignedAnswer(player, "0", "1003", payload, 1'800'000'000, kKey);
    }

    engine::Ref<GameParamsScript> profile;
};

// Only the backend's own signed answer for this player sets the balances; a refusal, another player's answer or a
// changed amount leave them, and the day's bonus still waits.
TEST_F(BonusDayDialogTest, OnlyTheBackendsSignedAnswerPaysTheTake) {
    std::string forged = Answer(7, "1600", "20");
    // The amount changes after signing and keeps its length, so only the signature can give it
    // away.
    forged.replace(forged.find("1600"), 4, "9600");
    for (const std::string& refused : {std::string("1"), std::string(""), Answer(8, "1600", "20"), forged}) {
        EXPECT_FALSE(BonusDayDialog::ApplyTake(refused)) << refused;
        EXPECT_EQ(profile->playerMoney, 1000) << refused;
        EXPECT_EQ(profile->bonusDay, 2) << refused;
        // A plain "1" is an ordinary refusal and logs nothing, while an empty, foreign or altered
        // answer logs one error each.
        EXPECT_EQ(TakeErrors().size(), refused == "1" ? 0u : 1u) << refused;
    }
    EXPECT_TRUE(BonusDayDialog::ApplyTake(Answer(7, "1600", "20")));
    // The balance becomes the answer's 1600, not 1000 + 1600.
    EXPECT_EQ(profile->playerMoney, 1600);
    EXPECT_EQ(profile->playerMoney3, 20);
    // An accepted take sets the day to -1, so no bonus waits any more.
    EXPECT_EQ(profile->bonusDay, -1);
}

}  // namespace
}  // namespace velk
