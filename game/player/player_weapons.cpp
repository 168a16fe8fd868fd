// The ten quick slots of a pawn, the held-weapon objects of its weapon slots, choosing and drawing a weapon, taking in
// a new one, the restore of the inventory for each life, the kill-streak weapon and the weapon experience of a battle.
#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/ai/bots/bot_script.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_crosshair.h"
#include "game/hud/ui_hud.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/stat_track.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "game/weapons/weapon_setup.h"

namespace velk {

namespace {

constexpr int kKillStreakSlot = 5;
// Bounds the wheel's search. With no slot chosen yet the start is -1, which a wrapped candidate
// can never equal, so a pawn without weapons would otherwise loop for ever.
constexpr int kWheelTries = 20;

std::shared_ptr<const WeaponParamsObj> Row(int id) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, id)) return nullptr;
    return Velk::IS->weaponParams[id];
}

// One step past either end wraps round: with ten slots, -1 becomes 9 and 10 becomes 0. Anything
// still out of range after that, such as -12, falls back to 0.
int WrapSlot(int num) {
    if (num < 0) num += PlayerScript::kQuickSlots;
    return num >= PlayerScript::kQuickSlots || num < 0 ? 0 : num;
}

GameTypeControllerBase* Mode() { return Velk::BCS ? Velk::BCS->controller() : nullptr; }

}  // namespace

// Gives the index used in both _inventory and _weaponSlots: 0 for guns, 1 for pistols, 2 for
// melee, 6 for the default bomb. An id without a row also gives 0, so a caller that must tell the
// two apart checks Row first.
int PlayerScript::invSlotOfWeapon(int weaponId) {
    std::shared_ptr<const WeaponParamsObj> row = Row(weaponId);
    if (!row) return 0;
    if (row->weaponGroup == WeaponGroup::Melee) return 2;
    // The bomb of the bomb battle is held apart from the guns, in its own quick slot; other special weapons are guns.
    if (Velk::GPS && weaponId == Velk::GPS->defaultBomb) return 6;
    return row->weaponGroup == WeaponGroup::Pistol ? 1 : 0;
}

// Slots past the end of a shorter list become empty. Weapon objects that the new inventory does
// not name are let go, and the choice is reset to -1, from which a wheel step of +1 starts at slot
// 0.
void PlayerScript::SetFastInventar(const std::vector<FastInventar>& slots) {
    for (int i = 0; i < kQuickSlots; ++i)
        _inventory[i] = i < static_cast<int>(slots.size()) ? slots[i] : FastInventar(0, 0);
    for (engine::Ref<WeaponScript>& held : _weaponSlots) {
        if (held && !IsInInventory(FastInventar(InventarType::Weapons, held->weaponId))) held = {};
    }
    _chosenFastInventar = -1;
}

bool PlayerScript::IsInInventory(FastInventar item) const {
    return std::find(_inventory.begin(), _inventory.end(), item) != _inventory.end();
}

void PlayerScript::ChoseFastInventar(int num) {
    if (dead) return;
    num = WrapSlot(num);
    const FastInventar& slot = _inventory[num];
    switch (slot.type) {
        case InventarType::Spec: return DoUseSpec(slot.num);
        case InventarType::Items: return DoUseMagic(slot.num);
        case InventarType::Weapons: break;
        default: return;
    }
    // The kill-streak weapon of slot 5 comes only through GetKillStreakWeapon.
    if (num == kKillStreakSlot) return;
    if (UIHUD* hud = ownHud()) hud->ChoseWeapon(num);
    int weapon = slot.num;
    // _weaponPickup holds the setup text of a weapon taken in since the last restore, keyed by its
    // weapon slot and not by `num`. The text overload draws that exact setup, where the id
    // overload would look one up again.
    if (_weaponPickup && _weaponPickup->contains(invSlotOfWeapon(weapon))) {
        ChangeWeapon(_weaponPickup->at(invSlotOfWeapon(weapon)));
    } else {
        ChangeWeapon(weapon, 0);
    }
    _chosenFastInventar = num;
}

// Moves in strides of `shift` until a weapon slot turns up. From slot 4 with a shift of 1, slot 5
// is passed over and slot 6 is tried next. Arriving back at the start leaves the weapon as it is.
void PlayerScript::ChoseFastInventarWheel(int shift) {
    int candidate = _chosenFastInventar + shift;
    for (int tries = 0; tries < kWheelTries; ++tries) {
        candidate = WrapSlot(candidate);
        if (candidate == _chosenFastInventar) return;
        if (_inventory[candidate].type == InventarType::Weapons && candidate != kKillStreakSlot) break;
        candidate += shift;
    }
    candidate = WrapSlot(candidate);
    if (candidate != _chosenFastInventar && _inventory[candidate].type == InventarType::Weapons) {
        ChoseFastInventar(candidate);
    }
}

void PlayerScript::ChoseFirstAvailWeapon() {
    for (int slot = 0; slot < kQuickSlots; ++slot) {
        if (slot != kKillStreakSlot && _inventory[slot].type == InventarType::Weapons) return ChoseFastInventar(slot);
    }
}

void PlayerScript::ChangeWeaponSlot(int slot) {
    if (engine::IsIndexOf(_inventory, slot) && _inventory[slot].type == InventarType::Weapons) {
        ChangeWeapon(_inventory[slot].num, 0);
    }
}

// Reads the setup text that a peer sends or that _weaponPickup keeps. "-" means empty hands, while
// a first field of 255 or text that cannot be decoded changes nothing. Text equal to the held
// weapon's is skipped if that weapon is local; one with isLocal false is drawn again.
void PlayerScript::ChangeWeapon(const std::string& setupText) {
    std::vector<std::string> fields = engine::Split(setupText, ';');
    if (!fields.empty() && fields[0] == "255") return;
    if (weaponGOScript && weaponGOScript->weaponHashCode == setupText && weaponGOScript->isLocal) return;
    if (setupText == "-") return _ChangeWeapon(-1, std::nullopt);
    engine::Ref<KelvorView> view = kelvorView();
    std::optional<WeaponSetupText> decoded = DecodeWeaponSetup(setupText, view ? view->OwnerActorNr() : 0);
    if (!decoded) return;
    // Peers may name any number: only a row of the weapon table is drawn.
    if (!Row(decoded->weaponId)) return;
    _ChangeWeapon(decoded->weaponId, decoded->setup);
}

void PlayerScript::ChangeWeapon(int weaponId, int) {
    if (weaponId != currentWeapon) _ChangeWeapon(weaponId, std::nullopt);
}

// Both ChangeWeapon overloads end here. The old weapon is put away first, then the new one is
// fetched into its slot, given a setup, prepared, announced to the peers and attached to the pawn.
// A negative id stops at empty hands.
void PlayerScript::_ChangeWeapon(int weaponId, std::optional<std::array<int, 7>> setup) {
    smokeRoutine.Stop();
    _returnToAim = false;
    if (anim) anim->ResetTrigger("Shoot");
    // Without a given setup the empty one is the start, the profile's replaces it for the own
    // player, and a bot's brain has the last word. `setup` is filled in each case, which the
    // dereferences below rely on.
    if (weaponId < 0 || !setup) {
        setup = kEmptySetup;
        if (weaponId >= 0 && type == 0 && Velk::GPS) setup = Velk::GPS->WeaponSetup(weaponId);
        if (BotScript* hosted = weaponId >= 0 && bot ? brain() : nullptr) setup = hosted->MakeWeaponSetup(weaponId);
    }
    SetAimMode(false);
    if (weaponId >= 0) lastWeaponIndex = weaponId;
    currentWeapon = weaponId;
    showFastInventoryTime = engine::Time::now();
    _stteFlags = 0;
    if (UIHUD* hud = ownHud()) hud->ShowReload(-1);
    if (weaponGOScript) {
        // RedrawWeapon hangs the third-person model on the hand, outside the weapon's own object.
        // It has to come back first, or switching the object off would leave the model showing in
        // the hand.
        if (weaponGOScript->thirdPersonGO) weaponGOScript->thirdPersonGO->SetParent(weaponGOScript->object());
        weaponGOScript->object()->SetActive(false);
        weaponGOScript = {};
    }
    // A dead pawn stops here with empty hands: currentWeapon is recorded, but no object is made
    // and no peer is told.
    if (dead) return;
    _cw = Row(weaponId);
    if (_cw && _cw->go) {
        InstantiateOrActivate(weaponId, engine::Vec3{0}, engine::Quat{1, 0, 0, 0});
        weaponGOScript = _weaponSlots[invSlotOfWeapon(weaponId)];
    }
    if (weaponGOScript) {
        // A pawn other than the own player takes the new setup at each draw. The own player's
        // weapon keeps the one it has, such as a pickup's upgrades, and is given one only when it
        // has none.
        if (type != 0) weaponGOScript->currentSetup = std::make_shared<WeaponSetup>(*setup);
        if (weaponGOScript->currentSetup == nullptr)
            weaponGOScript->currentSetup = std::make_shared<WeaponSetup>(*setup);
        weaponGOScript->Prepare(engine::Ref<PlayerScript>(this), weaponId, false);
        weaponGOScript->SetView(_view3face);
        if (anim) anim->SetInteger("Weapon", static_cast<int>(_cw->weaponGroup));
    }
    _currentWeaponSetup = weaponGOScript ? weaponGOScript->weaponHashCode : std::string("-");
    _autoFire = Velk::OH && Velk::OH->autofire && (!_cw || _cw->autoFire);
    if (UIHUD* hud = ownHud(); hud && hud->crosshair) hud->crosshair->object()->SetActive(!_sniperMode);
    // The text is "-" for empty hands, which ChangeWeapon on the peer's side understands. The peer
    // runs this same method for its copy, and the isMine() test keeps that copy from sending the
    // change on.
    if (isMine() && OrdaneNetwork::inRoom()) {
        kelvorView()->RPC("_ChangedWeapon", KelvorTargets::Others, {_currentWeaponSetup});
    }
    RedrawWeapon();
}

int PlayerScript::weaponSkin() const { return weaponGOScript ? weaponGOScript->currentWeaponSkin() : -1; }

void PlayerScript::_ChangedWeapon(std::string setupText, KelvorMessageInfo info) {
    if (!IsOwnerSender(info)) return;
    ChangeWeapon(setupText);
}

// A weapon slot keeps at most one object: the same weapon is switched on again, a different one is
// destroyed and replaced. The position matters only for a new object, while the rotation is
// applied either way. Returns null when the row has no template or the template lacks a
// WeaponScript.
engine::Ref<engine::Object> PlayerScript::InstantiateOrActivate(int weaponId, engine::Vec3 position,
                                                                engine::Quat rotation) {
    int slot = invSlotOfWeapon(weaponId);
    engine::Ref<WeaponScript>& held = _weaponSlots[slot];
    if (held) {
        if (held->weaponId == weaponId) {
            held->object()->SetActive(true);
        } else {
            engine::Destroy(held->object());
            held = {};
        }
    }
    if (!held) {
        std::shared_ptr<const WeaponParamsObj> row = Row(weaponId);
        if (!row || !row->go) return {};
        engine::Ref<engine::Object> made = engine::Instantiate(row->go, position, rotation, object());
        held = made->GetInChildren<WeaponScript>(engine::Search::All);
        if (!held) {
            engine::LogError("The weapon template of {} has no WeaponScript", row->title);
            engine::Destroy(made);
            return {};
        }
        held->isLocal = true;
    }
    held->StartRoutine(held->CoCacheStart());
    held->object()->SetLocalRotation(rotation);
    return held->object();
}

void PlayerScript::RedrawWeapon() {
    if (!weaponGOScript) return;
    if (cameraComp) {
        engine::Ref<engine::Object> holder =
            cameraComp->object()->parent() ? cameraComp->object()->parent() : cameraComp->object();
        weaponGOScript->object()->SetParent(holder, false);
        weaponGOScript->object()->SetLocalPosition(engine::Vec3{0});
        weaponGOScript->object()->SetLocalRotation(engine::Quat{1, 0, 0, 0});
    }
    weaponGOScript->SetView(_view3face);
    if (_view3face && weaponGOScript->thirdPersonGO && weaponObjHand) {
        weaponGOScript->thirdPersonGO->SetParent(weaponObjHand, false);
        weaponGOScript->thirdPersonGO->SetLocalPosition(engine::Vec3{0});
        weaponGOScript->thirdPersonGO->SetLocalRotation(engine::Quat{1, 0, 0, 0});
        weaponGOScript->thirdPersonGO->SetLayerInTree(GameLayer::Default);
    } else if (!_view3face && weaponGOScript->firstPersonGO) {
        weaponGOScript->firstPersonGO->SetLayerInTree(GameLayer::FPSWeapon);
    }
    weaponGOScript->DressArms(playerSkin, team);
    if (type == 0) DrawAims();
}

// Puts a weapon into the slot that invSlotOfWeapon gives it; a bot leaves the matter to its brain.
// A non-local weapon gets its object, ammunition and upgrades at once through _PrepareNewWeapon.
// For a local one the old weapon is dropped if asked, and the new object is made when it is drawn.
void PlayerScript::GetNewWeapon(int weaponId, int bullets, int clips, std::optional<std::array<int, 7>> upgrades,
                                bool dropCurrentWeapon, bool isWeaponLocal, bool switchToNewWeapon, bool isMyWeapon) {
    if (!Row(weaponId)) return;
    if (BotScript* hosted = bot ? brain() : nullptr) {
        hosted->GetNewWeapon(weaponId);
        return;
    }
    int slot = invSlotOfWeapon(weaponId);
    bool canDrop = Velk::IS && Velk::IS->CanDropWeapon(_inventory[slot].num);
    if (!isWeaponLocal) {
        _PrepareNewWeapon(weaponId, bullets, clips, upgrades, false, dropCurrentWeapon && canDrop, isMyWeapon);
    } else if (dropCurrentWeapon && canDrop && _weaponSlots[slot]) {
        DropWeaponAndClearSlot(_inventory[slot].num);
    }
    // Written after the drop, which needs the old number, and before ChoseFastInventar, which
    // reads the new one from here.
    _inventory[slot] = FastInventar(InventarType::Weapons, weaponId);
    // A weapon taken on the way goes to its slot; the bomb stays in its carrier's hand until he plants or drops it.
    bool holdsBomb = currentWeapon == BombController::BOMB_ID();
    if (switchToNewWeapon && !holdsBomb) ChoseFastInventar(slot);
    SynhronizePlayer();
}

// Builds the weapon's object with its setup and ammunition but leaves it switched off until it is
// drawn. With `greedy`, a pawn that already has the same weapon in that slot keeps it untouched.
void PlayerScript::_PrepareNewWeapon(int weaponId, int bullets, int clips, std::optional<std::array<int, 7>> upgrades,
                                     bool greedy, bool dropCurrentWeapon, bool isMyWeapon) {
    if (!Row(weaponId)) return;
    int slot = invSlotOfWeapon(weaponId);
    engine::Ref<WeaponScript>& held = _weaponSlots[slot];
    if (held) {
        if (greedy && held->weaponId == weaponId) return;
        if (dropCurrentWeapon) {
            DropWeaponAndClearSlot(held->weaponId);
        } else {
            engine::Destroy(held->object());
        }
        held = {};
        // The new weapon has the same id as the one in hand, whose object has just been given up.
        // Unless the hand state is cleared, ChangeWeapon would take that id for already drawn and
        // skip the replacement.
        if (weaponId == currentWeapon) {
            SetAimMode(false);
            weaponGOScript = {};
            currentWeapon = -1;
            _cw = nullptr;
        }
    }
    if (!held && InstantiateOrActivate(weaponId, engine::Vec3{0}, engine::Quat{1, 0, 0, 0})) {
        held->currentSetup = std::make_shared<WeaponSetup>(upgrades ? *upgrades : kEmptySetup);
        held->Prepare(engine::Ref<PlayerScript>(this), weaponId, false);
        held->object()->SetActive(false);
        held->bullets = std::max(bullets, 0);
        // A negative `clips` asks for a full clip as far as the bullets go: a clip size of 30 with
        // 12 bullets gives 12.
        held->clips = clips < 0 ? std::min(held->clipSize, bullets) : std::max(clips, 0);
        held->isLocal = isMyWeapon;
    }
    if (!_weaponPickup) _weaponPickup.emplace();
    if (held) (*_weaponPickup)[slot] = held->weaponHashCode;
}

void PlayerScript::RemoveWeapon(int weaponId) {
    for (FastInventar& slot : _inventory) {
        if (slot.type == InventarType::Weapons && slot.num == weaponId) slot = FastInventar(InventarType::None, 0);
    }
    if (currentWeapon == weaponId) ChangeWeaponSlot(0);
}

// The shooting range asks for no kills. Elsewhere the kills must reach the first entry of the
// streak list and the mode must allow it: with a list that starts at 5, the fifth kill opens it.
bool PlayerScript::_killstreakAvailable() const {
    if (!Velk::BCS) return false;
    if (Velk::BCS->gameType == GameType::shootingRange) return true;
    const std::vector<int>& streak = playerConfig->killStreak;
    GameTypeControllerBase* mode = Mode();
    return !streak.empty() && Velk::BCS->bonusCounters.kills >= streak[0] && mode && mode->canUseKillstreak;
}

void PlayerScript::GetKillStreakWeapon() {
    // The tutorial hands the kill-streak weapon out by its own count.
    if (Velk::BCS && Velk::BCS->tutorialGO) {
        Velk::BCS->TutorialKillStreakWeapon();
        return;
    }
    const FastInventar& slot = _inventory[kKillStreakSlot];
    if (!_killstreakAvailable() || slot.type != InventarType::Weapons || slot.num < 0) return;
    std::shared_ptr<const WeaponParamsObj> row = Row(slot.num);
    if (!row) return;
    int clip = row->clipSize.empty() ? 0 : row->clipSize[0];
    // The weapon goes to the slot of its own group, because invSlotOfWeapon never gives 5. That is
    // what lets it be drawn, since ChoseFastInventar refuses slot 5.
    GetNewWeapon(slot.num, row->maxAmount, clip, std::nullopt, true, true, true, false);
    if (UIHUD* hud = ownHud()) hud->ResetKillStreakState();
}

void PlayerScript::_RestoreInventory(bool, KelvorMessageInfo info) {
    GameTypeControllerBase* mode = Mode();
    std::shared_ptr<KelvorPlayer> viewOwner = kelvorView() ? kelvorView()->owner() : nullptr;
    if (mode && !mode->CanSenderRestoreInventory(info.sender, viewOwner)) return;
    _weaponPickup.emplace();
    RestoreInventoryPolicy policy = mode ? mode->restorePolicy : RestoreInventoryPolicy::none;
    if (policy != RestoreInventoryPolicy::skipItems) {
        inventarItems.clear();
        inventarSpec.clear();
        for (const FastInventar& slot : _inventory) {
            if (slot.type != InventarType::Items || !Velk::GPS ||
                !engine::IsIndexOf(Velk::GPS->inventarItems, slot.num)) {
                continue;
            }
            int limit = mode ? mode->MaxUseCnt(slot.num) : 0;
            // The allowance is the smaller of what the profile owns and what the mode permits: 5
            // owned with a limit of 3 gives 3. Without a mode the limit is 0.
            inventarItems[slot.num] = {0, std::min(Velk::GPS->inventarItems[slot.num], limit)};
        }
        if (Velk::IS) {
            for (std::size_t spec = 0; spec < Velk::IS->specItemDesc.size(); ++spec)
                inventarSpec[static_cast<int>(spec)] = true;
        }
    }
    if (type != 0) return;
    for (const engine::Ref<WeaponScript>& held : _weaponSlots) {
        if (!held) continue;
        std::shared_ptr<const WeaponParamsObj> row = Row(held->weaponId);
        // skipRenew only tops up, so a weapon holding more than the initial ammunition keeps it.
        if (policy == RestoreInventoryPolicy::skipRenew && row) {
            held->bullets = std::max(held->bullets, row->initialAmount);
            held->clips = std::max(held->clips, held->clipSize);
        } else {
            held->Prepare(engine::Ref<PlayerScript>(this), held->weaponId, true);
        }
    }
    _stamina = maxStamina;
    if (Velk::BCS && Velk::BCS->gameMode == GameMode::cooperative) canRestoreInventory = false;
}

std::vector<FastInventar> PlayerScript::MakeBotInventory() {
    if (BotScript* hosted = brain()) return hosted->MakeInventory();
    return std::vector<FastInventar>(kQuickSlots, FastInventar(0, 0));
}

// A renewal resets the ammunition and drops the setup, which _ChangeWeapon fills in again when the
// weapon is next drawn. Otherwise the reserve is raised to the initial amount if it is lower, and
// the clip is left alone.
void PlayerScript::BotRestoreInventory(bool renew) {
    for (const engine::Ref<WeaponScript>& held : _weaponSlots) {
        if (!held) continue;
        std::shared_ptr<const WeaponParamsObj> row = Row(held->weaponId);
        if (!row) continue;
        if (renew) {
            held->bullets = row->initialAmount;
            held->currentSetup = nullptr;
            held->clips = held->clipSize;
        } else {
            held->bullets = std::max(held->bullets, row->initialAmount);
        }
    }
}

void PlayerScript::SaveTrak() {
    for (const engine::Ref<WeaponScript>& held : _weaponSlots) {
        if (held && held->trak) held->trak->Save();
    }
}

// Reads pairs of id and experience: "12;300;7;50" gives 300 for 12 and 50 for 7. An unreadable
// amount counts as 0, a repeated id keeps its last amount, and a lone field at the end is ignored.
std::map<int, int> PlayerScript::ParseWeaponExp(const std::string& text) {
    std::map<int, int> parsed;
    std::vector<std::string> fields = engine::Split(text, ';');
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        std::optional<int> key = engine::ParseInt(fields[i]);
        if (!key) {
            engine::Log("Incorrect input data for weapon exp");
            // Skips one field and not a pair, so reading resumes at the next number: "x;12;300"
            // still gives 300 for 12.
            continue;
        }
        parsed[*key] = engine::ParseInt(fields[i + 1]).value_or(0);
        ++i;
    }
    return parsed;
}

void PlayerScript::AddWeaponExp(int weaponId, int exp) {
    std::shared_ptr<const WeaponParamsObj> row = Row(weaponId);
    if (type != 0 || !row || row->weaponGroup == WeaponGroup::Melee || row->weaponGroup == WeaponGroup::Special) return;
    if (Velk::OH && Velk::OH->tempMap && Velk::OH->tempMap->privateRoom()) return;
    // The level index is one below the level it is compared as: index 4 counts as level 5, enough
    // for a needLevel of 5 but not of 6.
    if (Velk::GPS && Velk::GPS->playerLevelIndex + 1 < row->needLevel) return;
    if (Velk::GPS && Velk::GPS->weaponExpX2()) exp *= 2;
    CollectedWeaponExp[weaponId] += exp;
}

}  // namespace velk
