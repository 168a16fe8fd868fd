/*
 * Lets the player drag the on-screen controls about and set the transparency and size of each.
 * Start puts a ControlDrag on the controls, which moves its own object and reports it to myClick;
 * that makes the control the target on which both sliders act. Enable notes the scene's layout as
 * the default before it lays the stored one over it. Disable stores the layout and the shoot zone
 * and has the battle HUD apply them, so closing the editor is what saves.
 */
#include "game/hud/menus/controls_menu.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/ui_hud.h"
#include "game/hud/menus/controls_config.h"
#include "game/hud/menus/game_menu.h"
#include "game/player/input/touch_controls.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

constexpr std::string_view kShootZoneKey = "shootZone";
constexpr float kShootZoneDefault = 0.5f;
// Enable and Disable must stay paired for this count to be right, since IsOpen relies on it.
int openEditors = 0;

// Searches depth first: a child's whole subtree comes before its next sibling, and the first match
// wins. The starting object's own name is not tested.
engine::Ref<engine::Object> FindChildRecursively(engine::Object& object, std::string_view name) {
    for (engine::Object* child : object.childList()) {
        if (child->name() == name) return child;
        if (engine::Ref<engine::Object> found = FindChildRecursively(*child, name)) return found;
    }
    return {};
}

}  // namespace

void ControlDrag::Describe(engine::Type<ControlDrag>& type) { type.Field("menu", &ControlDrag::menu); }

void ControlDrag::OnPress(bool down) {
    // The press alone selects the control, so its sliders can be used without dragging it; the
    // release is ignored.
    if (down && menu) menu->myClick(*object());
}

void ControlDrag::OnDragStart() {
    // Selects the dragged control even when no press has reached this component.
    if (menu) menu->myClick(*object());
}

void ControlDrag::OnDrag(engine::Vec2 delta) {
    engine::Object& self = *object();
    self.SetLocalPosition(self.localPosition() + engine::Vec3(delta, 0));
}

void ControlsMenu::Describe(engine::Type<ControlsMenu>& type) {
    type.Field("dragControls", &ControlsMenu::dragControls)
        .Field("pursuer", &ControlsMenu::pursuer)
        .Field("handleSliders", &ControlsMenu::handleSliders)
        .Field("alphaSlider", &ControlsMenu::alphaSlider)
        .Field("sizeSlider", &ControlsMenu::sizeSlider)
        .Field("lstick", &ControlsMenu::lstick)
        .Field("shootZoneSlider", &ControlsMenu::shootZoneSlider)
        .Message("SetDefaultPos", &ControlsMenu::SetDefaultPos)
        .Message("CloseMenu", &ControlsMenu::CloseMenu);
}

void ControlsMenu::Wake() {
    // A stick assigned in the scene takes precedence; the search by name only fills the gap.
    if (!lstick) {
        if (engine::Ref<engine::Object> found = FindChildRecursively(*object(), "lstick")) {
            lstick = found->Get<engine::Sprite>();
        }
    }
    if (alphaSlider) alphaSlider->changed.Add(this, [this](float value) { OnAlpha(value); });
    if (sizeSlider) sizeSlider->changed.Add(this, [this](float value) { OnSize(value); });
}

void ControlsMenu::Start() {
    for (const engine::Ref<engine::Sprite>& control : dragControls) {
        if (!control) continue;
        // Reuses a ControlDrag that is already there, so a control does not move twice for one
        // drag.
        control->object()->GetOrAdd<ControlDrag>()->menu = this;
    }
}

void ControlsMenu::Init() {
    // Runs its body once. On a later opening the controls already carry the player's layout, which
    // must not become the default.
    if (std::exchange(_initialized, true)) return;
    DefaultPos.clear();
    DefaultSize.clear();
    DefaultAlpha.clear();
    for (const engine::Ref<engine::Sprite>& control : dragControls) {
        // An absent control still gets an entry, so that the three lists share their index with
        // dragControls.
        DefaultPos.push_back(control ? control->object()->localPosition() : engine::Vec3());
        DefaultSize.push_back(control ? control->object()->localScale() : engine::Vec3(1));
        DefaultAlpha.push_back(control ? control->alpha : 1);
    }
}

bool ControlsMenu::IsOpen() { return openEditors > 0; }

void ControlsMenu::Enable() {
    ++openEditors;
    // Drops the target left from an earlier opening and hides its marker and sliders.
    SetTarget({});
    // Must come before the stick is scaled and the stored layout is read, or SetDefaultPos would
    // bring back those values instead of the scene's.
    Init();
    if (lstick) {
        const PlayerConfig* config = Velk::GPS ? Velk::GPS->playerConfig.get() : nullptr;
        // Precedes the reading, so that a stored scale for the stick has the last word.
        TouchStick::CalcScaleToFitInch(lstick, config ? config->minJoystickInch : PlayerConfig{}.minJoystickInch);
    }
    engine::Log("The controls' editor places {} controls", dragControls.size());
    ControlsConfig::Read(dragControls);
    // The stored shoot zone wins; this value, the one in use or else 0.5, counts only when none is
    // stored.
    float current = Velk::OH ? Velk::OH->shootZone : kShootZoneDefault;
    if (shootZoneSlider) shootZoneSlider->SetValue(prefs::GetFloat(kShootZoneKey, current));
}

void ControlsMenu::Disable() {
    --openEditors;
    ControlsConfig::Write(dragControls);
    if (shootZoneSlider) {
        if (Velk::OH) Velk::OH->shootZone = shootZoneSlider->value();
        prefs::SetFloat(kShootZoneKey, shootZoneSlider->value());
    }
    // Comes last, so that the HUD finds the new layout and shoot zone already stored.
    if (Velk::BCS && Velk::BCS->hud) Velk::BCS->hud->ApplyConfig();
}

// Finds the listed control that belongs to the object. An object that is not in the list leaves
// the target as it is.
void ControlsMenu::myClick(engine::Object& clicked) {
    for (const engine::Ref<engine::Sprite>& control : dragControls) {
        if (control && control->object() == &clicked) return SetTarget(control);
    }
}

void ControlsMenu::SetTarget(engine::Ref<engine::Sprite> control) {
    // Set before the sliders are moved below, because their change handlers write to the target:
    // the new control gets its own values back, and the previous one is not touched.
    _target = std::move(control);
    if (handleSliders) handleSliders->SetActive(static_cast<bool>(_target));
    if (pursuer) {
        if (_target) {
            pursuer->SetParent(_target->object(), false);
            // Clears what the marker kept from its last parent, so that it sits on the control and
            // follows its place and size.
            pursuer->SetLocalPosition({});
            pursuer->SetLocalScale(engine::Vec3(1));
        }
        pursuer->SetActive(static_cast<bool>(_target));
    }
    if (!_target) return;
    // The inverse of OnAlpha: an alpha of kLeastAlpha puts the slider at 0 and an alpha of 1 puts
    // it at 1. The size slider below undoes OnSize in the same way.
    if (alphaSlider) alphaSlider->SetValue((_target->alpha - kLeastAlpha) / (1 - kLeastAlpha));
    if (sizeSlider)
        sizeSlider->SetValue((_target->object()->localScale().x - kLeastScale) / (kMostScale - kLeastScale));
}

void ControlsMenu::OnAlpha(float value) {
    // Slider 0 gives kLeastAlpha and slider 1 gives full opacity, with a straight line between
    // them.
    if (_target) _target->alpha = kLeastAlpha + value * (1 - kLeastAlpha);
}

void ControlsMenu::OnSize(float value) {
    if (!_target) return;
    // Slider 0.5 gives the middle between kLeastScale and kMostScale. Both axes get the same
    // value, as the stored layout keeps just one.
    float scale = kLeastScale + value * (kMostScale - kLeastScale);
    _target->object()->SetLocalScale({scale, scale, 1});
}

void ControlsMenu::SetDefaultPos() {
    // With no target, the sliders' handlers cannot change a control while the defaults are put
    // back.
    SetTarget({});
    // Removes the layout for the present window size alone; those stored for other sizes stay.
    prefs::Delete(ControlsConfig::Key(engine::UiRoot::windowSize()));
    // The second bound covers a call before Init, when there are no defaults yet.
    for (std::size_t i = 0; i < dragControls.size() && i < DefaultPos.size(); ++i) {
        if (!dragControls[i]) continue;
        dragControls[i]->object()->SetLocalPosition(DefaultPos[i]);
        dragControls[i]->object()->SetLocalScale(DefaultSize[i]);
        dragControls[i]->alpha = DefaultAlpha[i];
    }
    if (Velk::OH) Velk::OH->shootZone = kShootZoneDefault;
    // The slider has to follow, since Disable stores the shoot zone from it.
    if (shootZoneSlider) shootZoneSlider->SetValue(kShootZoneDefault);
}

// In a battle the editor closes back to the game menu; in the menu scene it returns to the tab it replaced.
void ControlsMenu::CloseMenu() {
    if (Velk::BCS) {
        // Switching the object off leads to Disable, and so to the saving of the layout.
        object()->SetActive(false);
        if (engine::Ref<GameMenu> menu = Lox2UI::Find<GameMenu>("game_menu")) menu->object()->SetActive(true);
        return;
    }
    Lox2Menu::CloseAndPopTab();
}

}  // namespace velk
