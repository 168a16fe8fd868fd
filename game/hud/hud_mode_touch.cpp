/*
 * Turns presses and drags on the weapon button into calls on the player's pawn, and runs the
 * handle that edits a control's size and transparency. fastWeaponChange splits the button into two
 * modes. With it off, a press or drag opens the chooser, and the drag's end picks a cell by hit
 * test, or by direction when no cell is hit. With it on, OnPress starts a timer, Update fills a
 * sprite and drops the weapon once it is full, and an earlier release steps the weapon wheel. For
 * the handle, SetTarget reads the control's look into the sliders, then Update keeps writing the
 * slider values back.
 */
#include "game/hud/hud_mode_touch.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_panels.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {

namespace {
// Gives a borrowed pointer into the weapon table. It is null without an inventory, for an index
// outside the table and for an empty entry, so callers must test it.
const WeaponParamsObj* Row(int weapon) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, weapon)) return nullptr;
    return Velk::IS->weaponParams[static_cast<std::size_t>(weapon)].get();
}

bool FastChange() { return Velk::OH && Velk::OH->fastWeaponChange; }
}  // namespace

// The longer axis decides, and a tie counts as horizontal: (30, -50) gives -1, (30, 30) gives 1,
// and a drag of zero length gives 0.
int SwipeSlot(engine::Vec2 drag) {
    if (std::abs(drag.y) > std::abs(drag.x)) return drag.y < 0 ? -1 : 2;
    return drag.x > 0 ? 1 : 0;
}

void HUDModeTouch::Describe(engine::Type<HUDModeTouch>& type) {
    type.Field("choise", &HUDModeTouch::choise)
        .Field("set", &HUDModeTouch::set)
        .Field("dropFillSprite", &HUDModeTouch::_dropFillSprite)
        .Field("waitForDropTime", &HUDModeTouch::_waitForDropTime);
}

PlayerScript* HUDModeTouch::pawn() { return Velk::BCS && Velk::BCS->ps ? Velk::BCS->ps.get() : nullptr; }

void HUDModeTouch::Wake() {
    // The cell's height is saved before PlaceCell can change it, since PlaceCell works from this
    // value each time.
    if (set.size() > 2 && set[2]) _initialy = set[2]->localPosition().y;
    _spriteList.clear();
    for (const engine::Ref<engine::Object>& cell : set) {
        // A missing cell still adds an empty entry, so that index i means the same quick slot in
        // _spriteList as in set.
        _spriteList.push_back(cell ? cell->GetInChildren<engine::Sprite>(engine::Search::All)
                                   : engine::Ref<engine::Sprite>());
    }
}

// Cell 2 goes to the side of the button that faces the screen's middle.
void HUDModeTouch::PlaceCell() {
    if (set.size() <= 2 || !set[2]) return;
    // Starting from the saved height rather than the current one lets PlaceCell run repeatedly
    // with the same result.
    float y = _initialy;
    engine::Ref<engine::Widget> own = object()->Get<engine::Widget>();
    std::vector<engine::Ref<engine::UiRoot>> roots = engine::UiRoot::roots();
    if (own && !roots.empty()) {
        float half = roots.front()->size.y / 2;
        if (own->screenRect().center().y > half) y = -std::abs(_initialy);  // lower half: the cell goes above
    }
    engine::Vec3 at = set[2]->localPosition();
    set[2]->SetLocalPosition({at.x, y, at.z});
}

void HUDModeTouch::Initialize() {
    PlaceCell();
    _initialized = true;
}

void HUDModeTouch::Start() {
    PlaceCell();
    if (!_initialized) Initialize();
}

// Ending the press here stops the hold timer and hides the fill or the chooser, so a disabled
// button does not come back half pressed.
void HUDModeTouch::Disable() { OnPress(false); }

void HUDModeTouch::OnPress(bool pressed) {
    if (!_selfSprite) _selfSprite = object()->Get<engine::Sprite>();
    if (!FastChange()) {
        if (_selfSprite) _selfSprite->alpha = pressed ? 0.f : 1.f;
        ShowObject(choise, pressed);
        return;
    }
    bool wasTimed = _dropStarted;
    StartDrop();
    // A timer still running at release means that DropWeapon has not gone through, so the press
    // counts as a tap and steps the wheel.
    if (!pressed && wasTimed) {
        if (PlayerScript* own = pawn()) own->ChoseFastInventarWheel(1);
    }
    _dropStarted = pressed;
    if (_dropFillSprite) ShowObject(_dropFillSprite->object(), pressed);
}

void HUDModeTouch::OnDragStart() {
    _drag = engine::Vec2{0};
    if (FastChange()) return;
    ShowObject(choise, true);
    LoadGunsSprite();
}

void HUDModeTouch::OnDrag(engine::Vec2 delta) { _drag += delta; }

void HUDModeTouch::OnDragEnd() {
    if (FastChange()) {
        if (PlayerScript* own = pawn()) own->ChoseFastInventarWheel(1);
        return;
    }
    // The chooser must still be visible: if OnPress(false) has hidden it already, the drag picks
    // nothing.
    if (!choise || !choise->activeSelf()) return;
    ShowObject(choise, false);
    int n = -1;
    engine::Ref<engine::Object> at = engine::UiEvents::ObjectAt(engine::UiEvents::lastEventPosition());
    for (std::size_t i = 0; i < set.size() && n < 0; ++i) {
        // The hit object may be a child deep inside a cell, so its parents are climbed until one
        // is the cell itself. An empty entry in set never matches, because the climb stops at
        // null.
        for (engine::Ref<engine::Object> o = at; o; o = o->parent()) {
            if (o == set[i]) {
                n = static_cast<int>(i);
                break;
            }
        }
    }
    if (n < 0) {
        n = SwipeSlot(_drag);
        if (n < 0) return DropWeapon();
    }
    if (PlayerScript* own = pawn()) own->ChoseFastInventar(n);
}

void HUDModeTouch::StartDrop() {
    if (_dropFillSprite) {
        ShowObject(_dropFillSprite->object(), true);
        _dropFillSprite->fillAmount = 0;
    }
    _dropStartTime = engine::Time::now();
}

void HUDModeTouch::Update() {
    if (!_dropStarted) return;
    // With a wait of 3 seconds, 1.5 seconds of holding gives a fill of 0.5. The clamp keeps the
    // fill at 1 while a refused drop is asked for again.
    float fill = std::clamp((engine::Time::now() - _dropStartTime) / _waitForDropTime, 0.f, 1.f);
    if (_dropFillSprite) _dropFillSprite->fillAmount = fill;
    if (fill >= 1) DropWeapon();
}

// Nothing is dropped without a weapon in hand, nor a knife or a special weapon; a held button keeps asking.
void HUDModeTouch::DropWeapon() {
    PlayerScript* own = pawn();
    if (!own || own->currentWeapon < 0) return;
    // Velk::BCS needs no test here, because pawn() returns null without it.
    if (Velk::BCS->controller() && !Velk::BCS->controller()->canDropWeapon) return;
    const WeaponParamsObj* row = Row(own->currentWeapon);
    if (!row || row->weaponGroup == WeaponGroup::Melee || row->weaponGroup == WeaponGroup::Special) return;
    own->DropWeaponAndClearSlot(-1);
    if (_dropFillSprite) ShowObject(_dropFillSprite->object(), false);
    ShowObject(choise, false);
    if (_selfSprite) _selfSprite->alpha = 1;
    // Clearing the flag stops Update from dropping again, and keeps the coming release from
    // counting as a tap.
    _dropStarted = false;
}

void HUDModeTouch::LoadGunsSprite() {
    PlayerScript* own = pawn();
    if (!own) return;
    const auto& quick = own->fastInventar();
    for (std::size_t i = 0; i < _spriteList.size(); ++i) {
        engine::Sprite* sprite = _spriteList[i].get();
        if (!sprite) continue;
        FastInventar entry = i < quick.size() ? quick[i] : FastInventar::NONE;
        if (entry.type != InventarType::Weapons) {
            sprite->SetEnabled(false);
            continue;
        }
        const WeaponParamsObj* row = Row(entry.num);
        // Without a table row or a matching icon, the sprite keeps both its picture and its
        // enabled state.
        if (row && SetSpriteIfFound(*sprite, row->hudicon)) sprite->SetEnabled(true);
    }
}

void PursuerForButton::Describe(engine::Type<PursuerForButton>& type) {
    type.Field("alphaSlider", &PursuerForButton::alphaSlider)
        .Field("sizeSlider", &PursuerForButton::sizeSlider)
        .Field("minOffset", &PursuerForButton::minOffset)
        .Field("offset", &PursuerForButton::offset)
        .Field("minAplha", &PursuerForButton::minAplha)
        .Field("minSize", &PursuerForButton::minSize)
        .Field("maxSize", &PursuerForButton::maxSize);
}

namespace {
// Moves an interface object so that its pivot lies over a point of the virtual screen.
void PlaceOver(engine::Object& object, engine::Vec2 screen) {
    engine::Ref<engine::Object> parent = object.parent();
    engine::Ref<engine::Widget> around = parent ? parent->Get<engine::Widget>() : engine::Ref<engine::Widget>();
    engine::Vec2 local = around ? around->FromScreen(screen) : screen;
    object.SetLocalPosition({local.x, local.y, 0});
}
}  // namespace

void PursuerForButton::SetTarget(const engine::Ref<engine::Object>& tr) {
    object()->SetActive(static_cast<bool>(tr));
    if (!tr) {
        targets.clear();
        return;
    }
    targets = tr->GetAllInChildren<engine::Sprite>(engine::Search::All);
    // The control's own sprite must come first, because Update places, scales and fades through
    // targets[0].
    if (engine::Ref<engine::Sprite> own = tr->Get<engine::Sprite>(); own && (targets.empty() || targets[0] != own)) {
        targets.insert(targets.begin(), own);
    }
    // The index of the widest sprite restarts at 0, since one left from a previous target could
    // lie past the end of the new list.
    _index = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i]->size.x > targets[static_cast<std::size_t>(_index)]->size.x) _index = static_cast<int>(i);
    }
    if (targets.empty()) return;
    if (alphaSlider) alphaSlider->SetValue(targets[0]->alpha - minAplha);
    // This inverts ScaleAt so that selecting a control does not resize it: with the defaults,
    // scale 1 gives (1 - 0.3) / 2 = 0.35, and ScaleAt(0.35) gives 1 again.
    if (sizeSlider) sizeSlider->SetValue((targets[0]->object()->localScale().x - minSize) / maxSize);
}

void PursuerForButton::Update() {
    if (targets.empty() || !targets[0]) return;
    engine::Sprite& target = *targets[0];
    engine::Vec2 centre = target.screenRect().center();
    PlaceOver(*object(), centre);
    float v = ScaleAt(sizeSlider ? sizeSlider->value() : 0.5f);
    // The sliders' distance follows the widest sprite and the scale: with the defaults, width 200
    // gives _offset 0.2, and at scale 1 d is 0.1 + 0.2 = 0.3.
    _offset = offset * (targets[static_cast<std::size_t>(_index)]->size.x / 100);
    float d = minOffset + v * _offset;
    if (sizeSlider) sizeSlider->object()->SetLocalPosition({0, -d, 0});
    if (alphaSlider) alphaSlider->object()->SetLocalPosition({0, d, 0});
    target.object()->SetLocalScale({v, v, 1});
    target.alpha = (alphaSlider ? alphaSlider->value() : 1) + minAplha;
}

}  // namespace velk
