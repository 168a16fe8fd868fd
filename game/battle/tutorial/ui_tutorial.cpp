/*
 * Leads the player through the opening of the tutorial as a small state machine over pictures,
 * hints and input. Start puts up the veil and the story; once the story is closed, Update shows
 * the start picture, whose button handler OnStart arms the first step. From then on FirstSteps
 * polls the input at every Update and moves `_nnevent` from 0 to 1 on a look and from 1 to 2 on a
 * walk. Each step changes the hints here and tells the TutorialController what to switch and which
 * analytics event to send.
 */
#include "game/battle/tutorial/ui_tutorial.h"

#include "engine/scene/object.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/tutorial/tutorial_controller.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/player/input/desktop_controls.h"
#include "game/player/input/touch_controls.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"

namespace velk {
namespace {

// A reference left unset in the scene is skipped, so callers need no check of their own.
void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

TutorialController* Controller() { return TutorialController::instance.get(); }

// True while touch zone 0 is pressed or the mouse moves along either axis. Without a touch
// controller or a zone, the mouse axes alone decide.
bool LookUsed() {
    engine::Ref<TouchController> touch = TouchController::instance();
    engine::Ref<TouchZone> zone = touch ? touch->GetZone(0) : nullptr;
    if (zone && zone->Pressed()) return true;
    return DesktopControls::Axis("Mouse X") != 0 || DesktopControls::Axis("Mouse Y") != 0;
}

// The walking counterpart, on stick 0 and the two movement axes. The comparison is with exactly 0,
// so the slightest reading counts as a walk.
bool WalkUsed() {
    engine::Ref<TouchController> touch = TouchController::instance();
    engine::Ref<TouchStick> stick = touch ? touch->GetStick(0) : nullptr;
    if (stick && stick->Pressed()) return true;
    return DesktopControls::Axis("Horizontal") != 0 || DesktopControls::Axis("Vertical") != 0;
}

}  // namespace

void UITutorial::Describe(engine::Type<UITutorial>& type) {
    type.Base<engine::Component>()
        .Field("handL", &UITutorial::handL)
        .Field("handR", &UITutorial::handR)
        .Field("startImage", &UITutorial::startImage)
        .Field("fireZonImage", &UITutorial::fireZonImage)
        .Field("story", &UITutorial::story)
        .Field("black", &UITutorial::black)
        .Field("label", &UITutorial::label)
        .Field("keyHint", &UITutorial::keyHint)
        .Field("keyHintLabel", &UITutorial::keyHintLabel)
        .Field("fireZoneText", &UITutorial::fireZoneText)
        .Field("fireZoneMouseText", &UITutorial::fireZoneMouseText)
        .Field("fireZoneTouchText", &UITutorial::fireZoneTouchText)
        .Property("_nnevent", [](const UITutorial& self) { return self._nnevent; })
        .Message("OnStart", &UITutorial::OnStart)
        .Message("OnFireZone", &UITutorial::OnFireZone)
        .Message("onCloseStory", &UITutorial::onCloseStory)
        .Message("onClick", &UITutorial::onClick);
}

void UITutorial::Start() {
    Show(handL, false);
    Show(handR, false);
    // Read before SetBlack writes to the sprite: the walk step sets the alpha to 0, and
    // ShowFireZonePicture needs the scene's own value to bring the veil back.
    if (black) _veilAlpha = black->alpha;
    SetBlack(true, _veilAlpha);
    if (black) {
        // The veil lies over the look zone: a touch on it goes on to the zone beneath.
        if (engine::Ref<TouchZone> zone = black->object()->Get<TouchZone>()) zone->nonExclusiveTouches = true;
    }
    Show(fireZonImage, false);
    Show(story, true);
    // The other buttons stay off until the walk step in FirstSteps calls OtherBtns(true).
    if (TutorialController* controller = Controller()) controller->OtherBtns(false);
    ShowText("");
    ShowKeyHint("");
}

void UITutorial::Update() {
    // The start picture follows the story.
    if (!_startShown && (!story || !story->activeSelf())) {
        // Set once and never reset here; otherwise the picture would come back on the Update after
        // OnStart hides it, because the story stays closed.
        _startShown = true;
        Show(startImage, true);
    }
    FirstSteps();
}

bool UITutorial::pictureShown() const {
    auto shown = [](const engine::Ref<engine::Object>& object) { return object && object->activeSelf(); };
    return shown(story) || shown(startImage) || shown(fireZonImage);
}

void UITutorial::FirstSteps() {
    // Input made while a picture is up does not count as a step. Update raises the start picture
    // before it calls this, so the frame after the story closes is held back too.
    if (pictureShown()) return;
    TutorialController* controller = Controller();
    // `_started` keeps the look step waiting for OnStart even if no start picture is set. One call
    // advances one step at most: a look and a walk in the same frame give only `_nnevent` 1, and
    // the walk is tested at the next Update.
    if (_nnevent == 0 && _started && LookUsed()) {
        Show(handL, true);
        if (controller) controller->ActiveMoveZone();
        Show(handR, false);
        ShowText("ui_tutorial2");
        ShowKeyHint(TutorialController::TouchShown() ? "" : "ui_tutorial_key_walk");
        if (controller) controller->SendAnalitics("03_aiming");
        _nnevent = 1;
    } else if (_nnevent == 1 && WalkUsed()) {
        if (controller) controller->OtherBtns(true);
        Show(handL, false);
        SetBlack(false, 0);
        ShowKeyHint("");
        if (controller) controller->SendAnalitics("04_moveing");
        _nnevent = 2;
    }
}

void UITutorial::OnStart() {
    _started = true;
    Show(handR, true);
    Show(startImage, false);
    ShowText("ui_tutorial1");
    ShowKeyHint(TutorialController::TouchShown() ? "" : "ui_tutorial_key_look");
    if (TutorialController* controller = Controller()) controller->SendAnalitics("02_tach_to_start");
}

void UITutorial::OnFireZone() {
    if (TutorialController* controller = Controller()) controller->ShowFireZone();
}

void UITutorial::onCloseStory() { Show(story, false); }

// `_str` holds the key on display, so asking for the same key again returns before the label is
// touched.
void UITutorial::ShowText(const std::string& key) {
    if (key == _str) return;
    _str = key;
    if (!label) return;
    label->alpha = key.empty() ? 0.0f : 1.0f;
    label->SetText(key.empty() ? std::string() : Localize::T(key));
    // The panel is switched with the text only if it is named "hint"; another parent may hold more
    // than this label and keeps its state.
    if (engine::Ref<engine::Object> panel = label->object()->parent()) {
        if (panel->name() == "hint") panel->SetActive(!key.empty());
    }
}

// Forgetting `_str` lets the next ShowText put up the same key again instead of taking it for a
// repeat. The alpha stays as it is, since ShowText sets it with the next key.
void UITutorial::ClearText() {
    _str.clear();
    if (label) label->SetText({});
    if (label && label->object()->parent() && label->object()->parent()->name() == "hint") {
        label->object()->parent()->SetActive(false);
    }
}

void UITutorial::ShowKeyHint(const std::string& key) {
    // The touch state is read at the moment of the call, so a hint already on screen stays until
    // the next call.
    bool shown = !key.empty() && !TutorialController::TouchShown();
    Show(keyHint, shown);
    if (shown && keyHintLabel) keyHintLabel->SetText(Localize::T(key));
}

void UITutorial::ShowFireZonePicture(bool shown) {
    if (shown && fireZoneText) {
        // Chosen anew at each showing, so the text follows a change from mouse to touch between
        // two showings.
        const std::string& key = TutorialController::TouchShown() ? fireZoneTouchText : fireZoneMouseText;
        fireZoneText->SetText(Localize::T(key));
    }
    Show(fireZonImage, shown);
    SetBlack(shown, _veilAlpha);
}

void UITutorial::SetBlack(bool shown, float alpha) {
    if (!black) return;
    black->object()->SetActive(shown);
    black->alpha = alpha;
}

}  // namespace velk
