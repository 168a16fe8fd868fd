/*
 * Small scene components that turn events on the tutorial map into calls. Two are trigger volumes
 * for the player's own pawn: one switches objects and fires a delegate, the other shows a hint
 * through the running TutorialController. A kill group counts the falls of its listed targets and
 * fires its delegate when enough are down. The remaining two play a door's clip and fade the two
 * pages of a story in and out.
 */
#include "game/battle/tutorial/tutorial_pieces.h"

#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/ai/targets/target.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/tutorial/tutorial_controller.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"

namespace velk {
namespace {

// The road's volumes answer the recruit alone: a grenade that flies over the bunker must not finish the tutorial.
bool IsOwnPawn(const engine::Ref<engine::Collider>& other) {
    if (!other || !Velk::BCS || !Velk::BCS->ps) return false;
    // Comparing the roots lets any collider in the pawn's hierarchy count as the pawn.
    engine::Ref<engine::Object> root = other->object()->root();
    return root == Velk::BCS->ps->object()->root();
}

}  // namespace

void TutorialActivator::Describe(engine::Type<TutorialActivator>& type) {
    type.Base<engine::Component>()
        .Field("once", &TutorialActivator::once)
        .Field("goToActivate", &TutorialActivator::goToActivate)
        .Field("goToDisable", &TutorialActivator::goToDisable)
        .Field("onTrigger", &TutorialActivator::onTrigger)
        .Message("OnTriggerEnter", &TutorialActivator::OnTriggerEnter);
}

void TutorialActivator::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    // `once` is the setting and `_once` the memory of having fired, so without the setting each
    // entry fires again.
    if (!IsOwnPawn(other) || (_once && once)) return;
    _once = true;
    for (const engine::Ref<engine::Object>& shown : goToActivate) {
        if (shown) shown->SetActive(true);
    }
    for (const engine::Ref<engine::Object>& hidden : goToDisable) {
        if (hidden) hidden->SetActive(false);
    }
    // Called last, so its handlers find the objects already switched.
    onTrigger();
}

void TutorialText::Describe(engine::Type<TutorialText>& type) {
    type.Base<engine::Component>()
        .Field("locale", &TutorialText::locale)
        .Field("once", &TutorialText::once)
        .Message("OnTriggerEnter", &TutorialText::OnTriggerEnter)
        .Message("ShowText", &TutorialText::ShowText);
}

void TutorialText::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!enabled() || !IsOwnPawn(other)) return;
    ShowText();
    // The component's enabled flag is the memory here, so enabling it again rearms the volume. A
    // direct ShowText message ignores the flag.
    if (once) SetEnabled(false);
}

void TutorialText::ShowText() {
    if (TutorialController::instance) TutorialController::instance->ShowText(locale);
}

void TutorialKill::Describe(engine::Type<TutorialKill>& type) {
    type.Base<engine::Component>()
        .Field("oneIsEnough", &TutorialKill::oneIsEnough)
        .Field("onKilledNear", &TutorialKill::onKilledNear)
        .Field("kills", &TutorialKill::kills)
        .Property("nnKilledNear", [](const TutorialKill& self) { return self.nnKilledNear; })
        .Message("KilledNearPawn", &TutorialKill::KilledNearPawn);
}

// The message carries no argument: the fallen target is read from `TutorialPawn::current`, which
// has to be set beforehand. A group that is inactive or does not list the target ignores the fall.
void TutorialKill::KilledNearPawn() {
    engine::Ref<TutorialPawn> fallen = TutorialPawn::current;
    if (!object()->active() || !fallen || std::find(kills.begin(), kills.end(), fallen) == kills.end()) return;
    nnKilledNear++;
    // With three targets listed the third counted fall fires the delegate; with `oneIsEnough` each
    // counted fall does.
    if (nnKilledNear == static_cast<int>(kills.size()) || oneIsEnough) onKilledNear();
}

void TutorialDoor::Describe(engine::Type<TutorialDoor>& type) {
    type.Base<engine::Component>().Message("Activate", &TutorialDoor::Activate);
}

void TutorialDoor::Activate() {
    if (engine::Ref<engine::ClipPlayer> clip = object()->GetInChildren<engine::ClipPlayer>()) clip->Play();
}

void TutorialStory::Describe(engine::Type<TutorialStory>& type) {
    type.Base<engine::Component>()
        .Field("labelStory1", &TutorialStory::labelStory1)
        .Field("labelStory2", &TutorialStory::labelStory2)
        .Property("page", [](const TutorialStory& self) { return self.page; })
        .Message("NextPage", &TutorialStory::NextPage);
}

std::vector<engine::Ref<engine::Label>>& TutorialStory::PageLabels(int number) {
    return number == 1 ? labelStory1 : labelStory2;
}

void TutorialStory::Start() {
    for (int number : {1, 2}) {
        for (const engine::Ref<engine::Label>& label : PageLabels(number)) {
            // Hidden at once because FadePage shows its labels only after the pause.
            if (label) label->object()->SetActive(false);
        }
    }
    page = 1;
    StartRoutine(FadePage(labelStory1, 0, 1, kPause));
}

void TutorialStory::NextPage() {
    // `page` goes 1, 2, 3, where 3 means that the story is over and further calls do nothing.
    if (page > 2) return;
    StartRoutine(FadePage(PageLabels(page), 1, 0, 0));
    page++;
    if (page == 2) {
        StartRoutine(FadePage(labelStory2, 0, 1, kPause));
    } else {
        object()->SetActive(false);
    }
}

// The labels are taken by value, so the routine keeps its own list while it is suspended.
engine::Routine TutorialStory::FadePage(std::vector<engine::Ref<engine::Label>> labels, float from, float to,
                                        float after) {
    if (after > 0) co_await engine::Seconds(after);
    for (const engine::Ref<engine::Label>& label : labels) {
        if (!label) continue;
        // Set before the label is shown, so it never appears with its old alpha.
        label->alpha = from;
        label->object()->SetActive(true);
    }
    for (float t = 0; t < kFade; t += engine::Time::delta()) {
        for (const engine::Ref<engine::Label>& label : labels) {
            if (label) label->alpha = from + (to - from) * (t / kFade);
        }
        co_await engine::NextFrame();
    }
    // The loop stops before computing a value at the full `kFade`, so the exact end value is set
    // here, and labels faded to 0 are switched off.
    for (const engine::Ref<engine::Label>& label : labels) {
        if (!label) continue;
        label->alpha = to;
        if (to == 0) label->object()->SetActive(false);
    }
}

}  // namespace velk
