/*
 * Drives one free-line card through a refused and a paid collect, and checks the menu's preview
 * when no card is a milestone. A click sends a request to the scripted backend, the answer arrives
 * while the test lets time run, and the profile and the card's widgets then show the outcome. The
 * fixture fills the profile and points the client at the backend before a card is clicked.
 */
#include "engine/base/date.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/tween.h"
#include "game/economy/battle_pass.h"
#include "game/economy/battle_pass_menu.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

// Formats the seconds as they are, with no time zone shift: 0 gives 1970-01-01 00:00:00.
std::string Stamp(std::int64_t wallSeconds) {
    return engine::Date::Utc(static_cast<double>(wallSeconds)).ToString("yyyy-MM-dd HH:mm:ss");
}

/// A running season of four cards at 0, 100, 200 and 300 that pay silver on the free line, 150 pass experience
/// reached, and card 1 with its free line's widgets, against a backend that answers from a script.
class BattlePassLinesTest : public BackendClientTest {
protected:
    BattlePassLinesTest() {
        profile->Init();
        auto season = std::make_shared<SeasonConfigObj>();
        for (int experience : {0, 100, 200, 300}) {
            auto card = std::make_shared<BPCardParamsObj>();
            card->experience = experience;
            card->item = {InventarType::Money, 0, 50};
            season->cards.push_back(card);
        }
        season->NumberCards();
        profile->seasonItems = {season};
        profile->nextBP = Stamp(BattlePass::LocalNow() + 10 * 86400);
        profile->daysBP = 30;
        // Past card 1's 100 but short of card 2's 200, so card 1 is the one to collect.
        profile->battlepassExp = 150;
        PointAt(backend.address());

        engine::Ref<engine::Object> cardObject = engine::Object::Create("card1");
        card = cardObject->Add<BattlePassCard>();
        card->freeCard.collectedMark = engine::Object::Create("collected", cardObject);
        card->freeCard.collectableHighlight = engine::Object::Create("pulse", cardObject)->Add<engine::TweenScale>();
        card->freeCard.collectableHighlightLabel = engine::Object::Create("collect", cardObject);
        card->freeCard._clickButton = engine::Object::Create("free", cardObject)->Add<engine::Button>();
        // Last, because it lights up the widgets assigned above; the test finds the line pulsing
        // with no frame run.
        card->FillItem(*season->cards[1], 1);
    }

    bool Pulses() const { return card->freeCard.collectableHighlightLabel->activeSelf(); }
    bool Clickable() const { return card->freeCard._clickButton->isEnabled(); }

    ScriptedBackend backend;
    engine::Ref<BattlePassCard> card;
};

TEST_F(BattlePassLinesTest, ARefusedCollectGivesTheLineItsClicksBackAndALaterOneIsPaid) {
    ASSERT_TRUE(Pulses());
    // Answers are used in order. Their fields are the experience collected up to, the line (0 is
    // free), 1 for paid or 0 for refused, and the reward.
    backend.Script({{200, "0^0^0^"}, {200, "100^0^1^$0;50"}});
    card->FreeCardModel()->OnCardClick();
    EXPECT_FALSE(Clickable()) << "a second click before the answer would send again";
    RunSeconds(0.5);
    EXPECT_TRUE(Clickable()) << "the refused line stays shut for good";
    EXPECT_EQ(profile->bonusCollected, 0);
    EXPECT_TRUE(Pulses());

    card->FreeCardModel()->OnCardClick();
    RunSeconds(0.5);
    EXPECT_EQ(profile->bonusCollected, 100);
    EXPECT_TRUE(Clickable());
    // Two clicks made two requests, so the refusal was not retried by itself.
    ASSERT_EQ(backend.posts().size(), 2u);
    TakeErrors();
}

TEST_F(BattlePassLinesTest, ASeasonWithoutMilestonesPinsNoCopyAndShowsTheRowsEnd) {
    engine::Ref<engine::Object> screen = engine::Object::Create("Battlepass_menu");
    screen->SetActive(false);
    engine::Ref<BattlePassMenu> menu = screen->Add<BattlePassMenu>();
    engine::Ref<engine::Object> copy = engine::Object::Create("milestone", screen);
    menu->_nextHighlightedCardPreview = copy->Add<BattlePassCardPreview>();
    menu->_scrollEndGO = engine::Object::Create("end", screen);
    // Switched off first, so that the check below proves the call turns it on; activeSelf reads
    // the object's own flag, whatever its inactive parent.
    menu->_scrollEndGO->SetActive(false);
    menu->PreviewNextHighlightedItem();
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(menu->_scrollEndGO->activeSelf());
}

}  // namespace
}  // namespace velk
