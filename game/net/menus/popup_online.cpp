#include "game/net/menus/popup_online.h"

#include <cstdint>

#include "engine/base/random.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "game/core/text/localize.h"
#include "game/ui/menus/main_menu.h"

namespace velk {

void PopupOnline::Describe(engine::Type<PopupOnline>& type) {
    type.Field("connectionPopup", &PopupOnline::connectionPopup)
        .Field("waitPlayersPopup", &PopupOnline::waitPlayersPopup)
        .Field("adviceLabel", &PopupOnline::adviceLabel)
        .Field("cancelBtn", &PopupOnline::cancelBtn)
        .Field("exitSquadBtn", &PopupOnline::exitSquadBtn);
}

void PopupOnline::Enable() {
    nextAdvice = static_cast<float>(engine::Time::now()) + kFirstAdvice;
    Draw();
    waitplayers = false;
}

void PopupOnline::MatchmakePopup() {
    // A popup that a connection step showed moves on to the waiting panel, which is what the player now waits for.
    waitplayers = true;
    if (!object()->active()) return;
    Draw();
    waitplayers = false;  // as after any showing
}

void PopupOnline::Draw() {
    if (connectionPopup) connectionPopup->SetActive(!waitplayers);
    if (waitPlayersPopup) waitPlayersPopup->SetActive(waitplayers);
    // A member waits for his master's room: giving up the wait leaves the squad, and the button says so.
    bool member = MainMenu::isSquad() && !MainMenu::isSquadMaster();
    if (cancelBtn) cancelBtn->SetActive(!member || !exitSquadBtn);
    if (exitSquadBtn) exitSquadBtn->SetActive(member);
}

void PopupOnline::Update() {
    if (engine::Time::now() < nextAdvice) return;
    nextAdvice = static_cast<float>(engine::Time::now()) + kAdviceEvery;
    NextAdvice();
}

void PopupOnline::NextAdvice() {
    if (!adviceLabel) return;
    const std::vector<std::string>& advices = Localize::TT("advices");
    adviceLabel->object()->SetActive(!advices.empty());
    // A sequence of its own: how long the popup stays up must not change what the battles draw from the shared one.
    constexpr std::uint64_t kAdviceSeed = 0x61647669;
    static engine::Random sequence(kAdviceSeed);
    if (!advices.empty()) adviceLabel->SetText(sequence.Pick(advices));
}

}  // namespace velk
