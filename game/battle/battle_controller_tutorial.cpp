#include "engine/scene/scene.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/tutorial/tutorial_controller.h"
#include "game/battle/tutorial/ui_tutorial.h"
#include "game/net/ordane_network.h"

namespace velk {

void BattleControllerScript::TutorialBegin() {
    if (TutorialController::instance) TutorialController::instance->SendAnalitics("01_start");
}

void BattleControllerScript::TutorialShowAll(int step) {
    if (TutorialController::instance) TutorialController::instance->ShowAll(step);
}

void BattleControllerScript::TutorialCompleted() {
    // TODO(core): EndGame with the end type win, whose result pages lead back to the menu; until the battle has its
    // end, the completed tutorial leaves its offline room for the menu at once.
    OrdaneNetwork::LeaveRoom();
    engine::LoadScene("MainMenu");
}

void BattleControllerScript::TutorialMenuShown(bool shown) {
    TutorialController* tutorial = TutorialController::instance.get();
    if (tutorial && tutorial->tutorialUI) tutorial->tutorialUI->object()->SetActive(!shown);
}

}  // namespace velk
