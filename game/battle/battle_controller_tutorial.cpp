/*
 * Creates the tutorial object and hands battle events to the tutorial through the static
 * `TutorialController::instance`. Whatever is forwarded while no instance exists is dropped, so
 * callers need not know whether a tutorial is running. Completion comes back the other way and
 * ends the battle as a win.
 */
#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/tutorial/tutorial_controller.h"
#include "game/battle/tutorial/ui_tutorial.h"

namespace velk {
namespace {

constexpr std::string_view kTutorialTemplate = "battle/tutorial/tutorial_go";

}  // namespace

void BattleControllerScript::StartTutorial() {
    // When nothing could be instantiated, `tutorialGO` keeps its former value and no start message
    // goes out.
    engine::Ref<engine::Object> made = engine::Instantiate(engine::LoadTemplate(kTutorialTemplate));
    if (!made) {
        engine::LogError("There is no tutorial object {}", kTutorialTemplate);
        return;
    }
    tutorialGO = made;
    made->Send(gameType == GameType::mission ? "StartMissionTutor" : "StartCreatingTutor");
}

void BattleControllerScript::TutorialBegin() {
    if (TutorialController::instance) TutorialController::instance->SendAnalitics("01_start");
}

void BattleControllerScript::TutorialShowAll(int step) {
    if (TutorialController::instance) TutorialController::instance->ShowAll(step);
}

void BattleControllerScript::TutorialKillStreakWeapon() {
    if (TutorialController::instance) TutorialController::instance->GetKillStreakWeapon();
}

void BattleControllerScript::TutorialCompleted() { EndGame(EndGameType::win); }

// The overlay's active state must be the opposite of `shown`, so it is switched only when the two
// are equal; repeated calls with the same value change nothing.
void BattleControllerScript::TutorialMenuShown(bool shown) {
    TutorialController* tutorial = TutorialController::instance.get();
    if (!tutorial || !tutorial->tutorialUI) return;
    engine::Ref<engine::Object> overlay = tutorial->tutorialUI->object();
    if (overlay->activeSelf() == shown) overlay->SetActive(!shown);
}

bool BattleControllerScript::TutorialWaitsForClick() const {
    TutorialController* tutorial = TutorialController::instance.get();
    return tutorial && tutorial->tutorialUI && tutorial->tutorialUI->pictureShown();
}

}  // namespace velk
