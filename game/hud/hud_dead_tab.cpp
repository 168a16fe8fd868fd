/*
 * Shows the dead player who killed him and with what, then hands the screen over to following
 * another pawn. KilledPlayerFull takes in each kill, updates the duel counters, and for the own
 * pawn's death fills the card and starts a timer. When the timer ends, FollowSwap replaces the
 * card with the follow bar and asks the pawn for a target. SetupOf and ShowWeapon supply the
 * weapon part, whose skin ids are checked against the skin list before they index anything. Until
 * the next death, Update keeps the killer's health current.
 */
#include "game/hud/hud_dead_tab.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/quick_slots.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_events.h"
#include "game/hud/hud_panels.h"
#include "game/hud/menus/item_tiles.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {

namespace {
constexpr float kKillCardSeconds = 5;
// CallLater and CancelCalls meet through this name, so both have to use it.
constexpr std::string_view kFollowSwapCall = "follow swap";
constexpr int kReportRequest = 1314;
// Modules sit in places 1 to 6 of a setup; place 0 is the skin of the weapon itself.
constexpr int kModules = 6;

// Health is held to 0 to 100 for display, so a killer at -20 reads 0 and one at 150 reads 100.
std::string HealthText(int health) { return Localize::Format("ui_killerhp", std::clamp(health, 0, 100)); }

// A count of zero while the skins are not there makes CheckedSetup reject every id.
int SkinCount() {
    data::WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    return skins ? skins->Count() : 0;
}

// The list may hold empty entries, so the entry is tested as well as the id; whatever is not found
// has rarity 0.
int SkinRarity(int skinId) {
    data::WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    if (!skins || !skins->Contains(skinId) || !skins->all()[static_cast<std::size_t>(skinId)]) return 0;
    return static_cast<int>(skins->all()[static_cast<std::size_t>(skinId)]->rareType);
}

engine::Color RareColor(int rarity) { return Velk::IS ? Velk::IS->getRareColor(rarity) : engine::kWhite; }

}  // namespace

// Turns each id outside the skin list into -1, the mark for nothing fitted, because ShowWeapon
// uses the ids as keys for pictures. With 100 skins, 99 stays while 100 and -5 become -1.
WeaponSetup CheckedSetup(const WeaponSetup& setup, int skinCount) {
    WeaponSetup checked = setup;
    for (int& id : checked) {
        if (id < 0 || id >= skinCount) id = -1;
    }
    return checked;
}

void BaseDeadTab::Describe(engine::Type<BaseDeadTab>& type) {
    type.Field("follow", &BaseDeadTab::follow)
        .Field("followLabel", &BaseDeadTab::followLabel)
        .Message("onFollowChange", &BaseDeadTab::onFollowChange);
}

// Acts only while the own pawn is dead, so a late timer or click after a respawn does not change
// the target.
void BaseDeadTab::onFollowChange() {
    if (!Velk::BCS || !Velk::BCS->ps || !Velk::BCS->ps->dead) return;
    Velk::BCS->ps->SwapFollowTarget({});
}

// Without a target the label keeps its last name and only the bar is hidden.
void BaseDeadTab::ShowFollowTarget(PlayerScript* target) {
    if (target && followLabel) followLabel->SetText(target->playerName());
    // With nobody to watch the bar would name no one; it comes back with the next target.
    ShowObject(follow, target != nullptr && !FollowCovered());
}

void BattleRoyaleDeadTab::Describe(engine::Type<BattleRoyaleDeadTab>& type) {
    type.Field("scoreLabel", &BattleRoyaleDeadTab::scoreLabel)
        .Field("killsLabel", &BattleRoyaleDeadTab::killsLabel)
        .Field("continueButton", &BattleRoyaleDeadTab::continueButton)
        .Message("onContinueClick", &BattleRoyaleDeadTab::onContinueClick);
}

// Leaving from here ends the match as a loss.
void BattleRoyaleDeadTab::onContinueClick() {
    if (Velk::BCS) Velk::BCS->EndGame(EndGameStats::EndGameType::lose);
}

void HUDDeadTab::Describe(engine::Type<HUDDeadTab>& type) {
    type.Base<BaseDeadTab>()
        .Field("killerNick", &HUDDeadTab::killerNick)
        .Field("killerHP", &HUDDeadTab::killerHP)
        .Field("killerRank", &HUDDeadTab::killerRank)
        .Field("killerWeaponTx", &HUDDeadTab::killerWeaponTx)
        .Field("weaponItem", &HUDDeadTab::weaponItem)
        .Field("killerWeaponRareSprite", &HUDDeadTab::killerWeaponRareSprite)
        .Field("killerWeaponName", &HUDDeadTab::killerWeaponName)
        .Field("killerWeaponModulesTx", &HUDDeadTab::killerWeaponModulesTx)
        .Field("killerWeaponModulesRareSprite", &HUDDeadTab::killerWeaponModulesRareSprite)
        .Field("killerLvlLabel", &HUDDeadTab::_killerLvlLabel)
        .Field("YouVersuskillerLabel", &HUDDeadTab::YouVersuskillerLabel)
        .Field("Sets", &HUDDeadTab::Sets)
        .Field("respawnBanner", &HUDDeadTab::respawnBanner)
        .Field("reportButton", &HUDDeadTab::reportButton)
        .Field("brTab", &HUDDeadTab::brTab)
        .Field("killMenu", &HUDDeadTab::killMenu)
        .Field("avaSprite", &HUDDeadTab::avaSprite)
        .Field("monsterMark", &HUDDeadTab::monsterMark)
        .Field("titulLabel", &HUDDeadTab::titulLabel)
        .Property("killCardShown", &HUDDeadTab::killCardShown)
        .Property("isVisible", &HUDDeadTab::isVisible, &HUDDeadTab::SetVisible)
        .Message("onReportClick", &HUDDeadTab::onReportClick);
}

bool HUDDeadTab::killCardShown() const { return killMenu && killMenu->activeSelf(); }

// The flag records what was asked for. KilledPlayerFull can switch the object on without changing
// it.
void HUDDeadTab::SetVisible(bool visible) {
    _isVisible = visible;
    object()->SetActive(visible);
}

// Finds the skins and modules on the weapon that killed. Without a killing player the own pawn's
// data is used. The pawn's setup text comes first and the owner's property is the second source.
WeaponSetup HUDDeadTab::SetupOf(PlayerScript* killer, int weaponType) const {
    PlayerScript* from = killer ? killer : (Velk::BCS ? Velk::BCS->ps.get() : nullptr);
    if (!from) return kEmptySetup;
    // A lone dash means that the pawn carries no setup text. Text that is present but does not
    // decode gives an empty setup and does not fall through to the property.
    if (from->currentWeaponSetup() != "-") {
        engine::Ref<KelvorView> view = from->kelvorView();
        std::optional<WeaponSetupText> decoded =
            DecodeWeaponSetup(from->currentWeaponSetup(), view ? view->OwnerActorNr() : 0);
        return decoded ? CheckedSetup(decoded->setup, SkinCount()) : kEmptySetup;
    }
    if (std::shared_ptr<KelvorPlayer> player = from->owner()) {
        const engine::Value* bytes = player->CustomProperties().Find(engine::Value("fi"));
        if (bytes && bytes->kind() == engine::Value::Kind::Bytes) {
            std::vector<FastInventarExt> slots = FastInventarFromBytes(bytes->AsBytes());
            // At most the first three slots are searched, and a slot counts only if it is this
            // very weapon and carries a setup.
            for (std::size_t i = 0; i < slots.size() && i < 3; ++i) {
                const FastInventarExt& slot = slots[i];
                if (slot.fi.type == InventarType::Weapons && slot.fi.num == weaponType && slot.ext) {
                    return CheckedSetup(*slot.ext, SkinCount());
                }
            }
        }
    }
    return kEmptySetup;
}

// The card names what killed, shows its picture with the killer's skin, and its modules' pictures in the colours of
// their rarity.
void HUDDeadTab::ShowWeapon(int weaponType, const WeaponSetup& setup) {
    for (int i = 0; i < kModules; ++i) {
        // Modules start one place after the weapon's skin, hence the offset. An id of -1 means an
        // empty slot: no picture, and a frame at a quarter of its opacity.
        int id = setup[static_cast<std::size_t>(i) + 1];
        int rarity = id >= 0 ? SkinRarity(id) : 0;
        // The template may hold fewer widgets than there are modules, so each index is tested.
        if (engine::IsIndexOf(killerWeaponModulesTx, i) && killerWeaponModulesTx[i]) {
            engine::UiTexture& picture = *killerWeaponModulesTx[static_cast<std::size_t>(i)];
            picture.texture = id >= 0 ? Velk::RM.inventarWeaponsSkinTex[id] : nullptr;
            ShowObject(picture.object(), picture.texture != nullptr);
        }
        if (engine::IsIndexOf(killerWeaponModulesRareSprite, i) && killerWeaponModulesRareSprite[i]) {
            engine::Sprite& sprite = *killerWeaponModulesRareSprite[static_cast<std::size_t>(i)];
            sprite.color = RareColor(rarity);
            sprite.alpha = id >= 0 ? 1.f : 0.25f;
        }
    }
    int rarity = 0;
    std::string name;
    // Negative types stand for items and are translated by KillItem; the others are rows of
    // weaponParams. Where neither gives a name it stays empty, and the code below hides the frames
    // by that.
    if (weaponType < 0) {
        int item = KillItem(weaponType);
        const std::vector<std::string>& names = Localize::TT("gameItemsNames");
        if (engine::IsIndexOf(names, item)) name = names[static_cast<std::size_t>(item)];
    } else if (Velk::IS && engine::IsIndexOf(Velk::IS->weaponParams, weaponType)) {
        const auto& row = Velk::IS->weaponParams[static_cast<std::size_t>(weaponType)];
        rarity = row ? static_cast<int>(row->rareType) : 0;
        // A skin can raise the rarity but not lower it: a weapon of 2 with a skin of 4 shows 4,
        // with a skin of 1 it stays 2.
        if (setup[0] >= 0) rarity = std::max(rarity, SkinRarity(setup[0]));
        name = KillWeaponName(weaponType);
    }
    bool grenade = weaponType == -3;
    if (killerWeaponTx) {
        std::shared_ptr<engine::Texture> picture;
        if (weaponType < 0) {
            int item = KillItem(weaponType);
            if (item >= 0) picture = Velk::RM.gameItemsTex[item];
        } else {
            // A skin has a picture of its own, which replaces the plain weapon's.
            picture =
                setup[0] >= 0 ? Velk::RM.inventarWeaponsSkinTex[setup[0]] : Velk::RM.inventarWeaponsTex[weaponType];
        }
        killerWeaponTx->texture = picture;
        ShowObject(killerWeaponTx->object(), picture != nullptr);
    }
    // The tile names a skinned weapon with its skin.
    if (killerWeaponName) killerWeaponName->SetText(name);
    // A grenade hides the tile. Otherwise the tile is bound to the skin if there is one, and to
    // the bare weapon type if not.
    if (weaponItem) {
        ShowObject(weaponItem->object(), !grenade);
        if (!grenade && setup[0] >= 0) {
            weaponItem->Bind(setup[0]);
            weaponItem->Show();
        } else if (!grenade) {
            weaponItem->ShowWeapon(weaponType);
        }
    }
    ShowObject(killerWeaponRareSprite, !name.empty());
    // Nothing named, nothing fitted: a monster's blow or a fall leaves no empty slots of modules on the card.
    for (const engine::Ref<engine::Sprite>& module : killerWeaponModulesRareSprite) {
        if (module) ShowObject(module->object(), !name.empty());
    }
    if (killerWeaponRareSprite) {
        // The frame is made of several sprites, so all those below it take the colour.
        for (const engine::Ref<engine::Sprite>& sprite :
             killerWeaponRareSprite->GetAllInChildren<engine::Sprite>(engine::Search::All)) {
            sprite->color = RareColor(rarity);
        }
    }
}

// Runs for kills between others too. Those by the own pawn, told by type 0 and not being a bot,
// only add to the counter; the card is for the own pawn's death.
void HUDDeadTab::KilledPlayerFull(Pawn* killer, Pawn* victim, int weaponType) {
    // The casts give null for a pawn that is not a player, so a monster leaves `k` empty while
    // `killer` is set. The code below tells monsters from falls by this.
    engine::Ref<PlayerScript> k(dynamic_cast<PlayerScript*>(killer));
    engine::Ref<PlayerScript> v(dynamic_cast<PlayerScript*>(victim));
    // Counted before the early return, since the victim here is usually somebody else.
    if (k && k->type == 0 && !k->bot && v) ++killedByMe[v];
    if (!v || v->type != 0 || v->bot) return;

    // The mode rules switch the panels at the dead pawn's next update; the card's timer must run from now.
    if (!object()->activeSelf()) object()->SetActive(true);
    if (followLabel) followLabel->SetText(v->playerName());
    ShowObject(follow, false);
    ShowObject(killMenu, true);
    // A timed call and not a routine: the HUD is switched off while a menu lies over the battle, which would end a
    // routine, or keep it from starting, and leave the card up for good.
    CancelTimedCalls();
    CallLater(kKillCardSeconds, [this] { FollowSwap(); }, kFollowSwapCall);

    int myKills = 0, theirKills = 0;
    if (k) {
        // Looked up with find so that a killer never hit back gets no entry of zero, which
        // MostCounted would take for a victim. After two kills of him and his third of the player
        // the line reads 2 and 3.
        auto mine = killedByMe.find(k);
        myKills = mine == killedByMe.end() ? 0 : mine->second;
        theirKills = ++killedBy[k];
    }
    _setup = SetupOf(k.get(), weaponType);
    // Replaced on every own death, also by an empty reference, which stops Update from writing a
    // health over the dash.
    _lastKiller = k;
    // A player shows his avatar; a monster its own mark, and a fall or the world neither.
    if (avaSprite) ShowObject(avaSprite->object(), static_cast<bool>(k));
    ShowObject(monsterMark, killer && !k);
    if (k) {
        _displayHealth = k->health;
        if (killerNick) killerNick->SetText(k->playerName());
        if (killerHP) killerHP->SetText(HealthText(k->health));
        // The level index counts from zero, so the first level is shown as 1.
        if (_killerLvlLabel) _killerLvlLabel->SetText(engine::Format("LVL: {0}", k->levelIndex + 1));
        if (avaSprite) SetSpriteIfFound(*avaSprite, std::to_string(k->avaId()));
        if (killerRank) {
            killerRank->texture = Velk::RM.ligaTexForRating(k->rating);
            ShowObject(killerRank->object(), killerRank->texture != nullptr);
        }
        if (titulLabel) titulLabel->SetText(Velk::GPS ? Velk::GPS->GetTitul(k->titulId(), k->levelIndex + 1) : "");
    } else {
        if (killerNick) killerNick->SetText(Localize::T("killed_by_zombie"));
        if (killerHP) killerHP->SetText("-");
        if (titulLabel) titulLabel->SetText("-");
        if (_killerLvlLabel) _killerLvlLabel->SetText("");
        if (killerRank) ShowObject(killerRank->object(), false);
    }
    ShowWeapon(weaponType, _setup);
    // Nobody reports himself, nor keeps a score against himself: a death by one's own hand (a grenade, a fall) offers
    // no report and no duel line, whose "You 1 : 1" would count the suicide as a kill on both sides.
    bool byAnother = k && k != v;
    ShowObject(reportButton, byAnother);
    if (YouVersuskillerLabel) {
        ShowWidget(YouVersuskillerLabel, byAnother);
        // This also implies that `k` is set, so its name can be read.
        if (byAnother) {
            YouVersuskillerLabel->SetText(Localize::Format("ui_youkillerfrags", myKills, theirKills, k->playerName()));
        }
    }
}

void HUDDeadTab::Update() {
    // The text is rebuilt only when the health differs from the number last shown.
    if (!_lastKiller || _lastKiller->health == _displayHealth) return;
    _displayHealth = _lastKiller->health;
    if (killerHP) killerHP->SetText(HealthText(_displayHealth));
}

void HUDDeadTab::ClearKillsCounters() {
    killedBy.clear();
    killedByMe.clear();
}

void HUDDeadTab::HideSets() {
    for (const engine::Ref<engine::Object>& set : Sets) ShowObject(set, false);
}

// Runs when the card's time is up. The bar is shown first, and onFollowChange then asks for a
// target if the own pawn is still dead.
void HUDDeadTab::FollowSwap() {
    ShowObject(killMenu, false);
    ShowObject(follow, true);
    onFollowChange();
}

// The button goes away whether or not a request was sent, and comes back with the next death by
// another player, so one card sends one report.
void HUDDeadTab::onReportClick() {
    if (_lastKiller && Velk::SS) {
        Velk::SS->Request(kReportRequest, {{"oid", std::to_string(_lastKiller->onlineId)}}, ServerCallback(), true);
    }
    ShowObject(reportButton, false);
}

// Own pawns and empty references are left out. On a tie the later one in the map's order wins,
// which is not the order of the kills: counts of 2, 3 and 3 give the third. With nobody left the
// name is empty.
std::string HUDDeadTab::MostCounted(const std::map<engine::Ref<PlayerScript>, int>& counts) {
    PlayerScript* most = nullptr;
    int best = 0;
    for (const auto& [pawn, count] : counts) {
        if (!pawn || (pawn->type == 0 && !pawn->bot)) continue;
        if (!most || count >= best) {
            most = pawn.get();
            best = count;
        }
    }
    return most ? most->playerName() : std::string();
}

std::string HUDDeadTab::victimName() const { return MostCounted(killedByMe); }
std::string HUDDeadTab::enemyName() const { return MostCounted(killedBy); }

// Stops the swap but leaves the card as it is.
void HUDDeadTab::CancelTimedCalls() { CancelCalls(kFollowSwapCall); }

// Takes the card down without touching the timer, so a pending FollowSwap still runs and shows the
// bar. To end both, call CancelTimedCalls as well.
void HUDDeadTab::HideKillCard() { ShowObject(killMenu, false); }

}  // namespace velk
