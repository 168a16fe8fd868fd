/*
 * Carries the rules that battle modes share: warm-up, health regeneration, loadouts, respawn
 * places, score resets and the HUD's timer, messages and markers. Most of it reads the battle
 * controller's player table, where a row may have no pawn. BattleUpdate drives the per-frame work,
 * while the warm-up is a coroutine that waits for a server clock and enough pawns, counts down to
 * an end time kept in the room's properties and then calls EndWarmUp. The battle controller,
 * profile, room and HUD may each be absent, so methods test for them and fall back to a default or
 * do nothing.
 */
#include "game/battle/game_type_controller_base.h"

#include <algorithm>
#include <limits>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/monsters/monster_script.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/room_code.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/hud_events.h"
#include "game/hud/hud_panels.h"
#include "game/hud/hud_values.h"
#include "game/hud/menus/battle_shop.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_view.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/vehicles/transport_script.h"
#include "game/world/items/spawn_points.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

constexpr int kHealthGroup = 10;
constexpr float kPublishEvery = 5;        // seconds between two offers of the room to matchmaking
constexpr float kWaitForServerClock = 1;  // seconds
constexpr float kGameStartedMessage = 3;  // seconds
constexpr float kAutopickupBlock = 2;     // seconds after a round starts
const engine::Color kYellow{1, 0.92f, 0.016f, 1};
const engine::Color kGreen{0.3f, 0.85f, 0.48f, 1};

BattleControllerScript* Battle() { return Velk::BCS.get(); }

}  // namespace

void GameTypeControllerBase::Describe(engine::Type<GameTypeControllerBase>& type) {
    type.Base<engine::Component>()
        .Field("canRespawn", &GameTypeControllerBase::canRespawn)
        .Field("autoRespawn", &GameTypeControllerBase::autoRespawn)
        .Field("canDropWeapon", &GameTypeControllerBase::canDropWeapon)
        .Field("WeaponDropLimit", &GameTypeControllerBase::WeaponDropLimit)
        .Field("canUseSpecItems", &GameTypeControllerBase::canUseSpecItems)
        .Field("showNames", &GameTypeControllerBase::showNames)
        .Field("canShowShop", &GameTypeControllerBase::canShowShop)
        .Field("canUseKillstreak", &GameTypeControllerBase::canUseKillstreak)
        .Field("canSpendInventarItems", &GameTypeControllerBase::canSpendInventarItems)
        .Field("keepDisconnected", &GameTypeControllerBase::keepDisconnected)
        .Field("practiceWeapons", &GameTypeControllerBase::practiceWeapons)
        .Field("warmupTimeLeft", &GameTypeControllerBase::warmupTimeLeft)
        .Property("isWarmup", [](const GameTypeControllerBase& self) { return self.isWarmup(); });
}

void GameTypeControllerBase::Wake() {
    if (Battle()) hud = Battle()->hud;
    ShowHudTimer(false);
    if (PlayerConfig* config = PlayerConfig::playerConfig()) {
        // Without a config the three regeneration numbers keep the values they had. The cast drops
        // any fraction of the amount.
        _hpRegenAmount = static_cast<int>(config->regenHp);
        _regenDelay = config->regenDelay;
        _regenFreq = config->regenfrequency;
    }
    // Comes last, so a mode's own setup finds the HUD link and the regeneration numbers already in
    // place where they exist.
    InternalAwake();
}

bool GameTypeControllerBase::alwaysShowNames() {
    return Battle() && Battle()->controller() && Battle()->controller()->showNames;
}

void GameTypeControllerBase::EndGame(bool isKnown, EndGameType egt) {
    // When the outcome is not known, egt is ignored and the battle ends as a loss.
    if (Battle()) Battle()->EndGame(isKnown ? egt : EndGameType::lose);
}

void GameTypeControllerBase::InternalAwake() {}
void GameTypeControllerBase::InternalUpdate() {}
void GameTypeControllerBase::LegacyUpdate() {}

// InternalUpdate and regeneration run during the warm-up too; only LegacyUpdate waits for its end.
// The flag is read after InternalUpdate, so a change made there counts in the same call.
void GameTypeControllerBase::BattleUpdate() {
    InternalUpdate();
    HpRegen();
    if (!_warmup) LegacyUpdate();
}

float GameTypeControllerBase::ShoppingTime() const {
    PlayerConfig* config = PlayerConfig::playerConfig();
    return config ? config->shoppingTime : 0;
}

bool GameTypeControllerBase::CanSenderRestoreInventory(const std::shared_ptr<KelvorPlayer>& sender,
                                                       const std::shared_ptr<KelvorPlayer>& owner) const {
    // Compares the pointers and not the player ids, so two handles match only when they share one
    // player object, or when both are null.
    return sender == owner;
}

void GameTypeControllerBase::configure(const std::vector<int>&) {}
EndGameStats GameTypeControllerBase::CalcGameStats(EndGameStats stats) { return stats; }

// A dead pawn takes the new team at once. A living one is killed first and takes it from its death
// callback.
void GameTypeControllerBase::ChangePlayerTeam(int newTeam) {
    if (!Battle() || !Battle()->ps) return;
    PlayerScript& pawn = *Battle()->ps;
    auto apply = [newTeam](PlayerScript& own) {
        own.SetTeam(newTeam);
        OrdaneNetwork::SetPlayerCustomProperties(engine::Value(engine::Table{{"t0", newTeam}}));
    };
    if (pawn.dead) {
        apply(pawn);
    } else {
        // The team changes once the death is through, so the pawn dies in its old colours.
        auto pending = std::make_shared<bool>(true);
        engine::Ref<PlayerScript> own(&pawn);
        // Nothing here takes the callback out of OnDieEvent again. The shared flag makes it act on
        // the first death only; otherwise each later death would set this team again and undo a
        // newer choice. The reference is tested because the pawn may be gone by then.
        pawn.OnDieEvent.push_back([pending, own, apply] {
            if (!*pending || !own) return;
            *pending = false;
            apply(*own);
        });
        pawn.ResetRespawnTimestamp();
        pawn.Die(pawn.onlineId, 0, false, -1, static_cast<std::int16_t>(pawn.maxHealth()));
    }
    pawn.SynhronizePlayer();
}

void GameTypeControllerBase::OnPlayerTeamChanged(int) {}
void GameTypeControllerBase::PlayerSpawned(PlayerScript&) {}
bool GameTypeControllerBase::DropStuff(PlayerScript&) { return false; }
void GameTypeControllerBase::BeginGame() {}
void GameTypeControllerBase::FinalizeGame(bool) {}
void GameTypeControllerBase::TeamKillOther(int, int) {}

int GameTypeControllerBase::RatingPlace() {
    if (!Battle()) return 0;
    const std::vector<std::shared_ptr<PlayerInfo>>& table = Battle()->playersInfo;
    int at = LocalRowIndex();
    // An empty table makes LocalRowIndex return -1, which is passed on unchanged.
    if (at < 0 || at >= static_cast<int>(table.size())) return at;
    // The clients' tables may put rows of one score in different orders, so such rows share a place.
    return modes::SharedPlace(TableScores(), TableScore(*table[static_cast<std::size_t>(at)]));
}

int GameTypeControllerBase::LocalRowIndex() const {
    if (!Battle()) return 0;
    const std::vector<std::shared_ptr<PlayerInfo>>& table = Battle()->playersInfo;
    int own = Battle()->playerOnlineId();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i]->onlineId == own) return static_cast<int>(i);
    }
    // A local player without a row counts as last: 3 in a table of four, and -1 in an empty one.
    return static_cast<int>(table.size()) - 1;
}

int GameTypeControllerBase::TableScore(const PlayerInfo& row) const {
    // SortPlayers passes the same cooperative test to its sort. The two must agree, or the places
    // worked out here would not fit the order of the table.
    return Battle() && Battle()->gameMode == GameMode::cooperative ? row.Kills : row.Frags;
}

std::vector<int> GameTypeControllerBase::TableScores() const {
    std::vector<int> scores;
    if (!Battle()) return scores;
    for (const std::shared_ptr<PlayerInfo>& row : Battle()->playersInfo) scores.push_back(TableScore(*row));
    return scores;
}

// The team is ignored here, so every team draws from the same places.
std::optional<RespawnPlace> GameTypeControllerBase::respawnPlaceForTeam(int) { return respawnPlace(); }

std::optional<RespawnPlace> GameTypeControllerBase::respawnPlace() {
    // The search runs once, and even an empty result is kept, so places that appear later are not
    // found. GetSafeRespawn works on this cached list itself, dropping dead entries from it and
    // reordering it.
    if (!_respawnsFound) {
        _respawns = engine::FindTagged("Respawn");
        _respawnsFound = true;
    }
    return GetSafeRespawn(_respawns);
}

std::vector<FastInventar> GameTypeControllerBase::MakeInventory() {
    std::vector<FastInventar> loadout = RealLoadout();
    if (Velk::IS) Velk::IS->ScanClearFI(loadout, true);
    return MakeInventory(std::move(loadout));
}

// A loadout with a real weapon in slot 0 comes back as it is, apart from padding. Otherwise the
// first five slots are taken from the real loadout and starter weapons replace what cannot be
// used, while the slots after those five keep what the caller passed.
std::vector<FastInventar> GameTypeControllerBase::MakeInventory(std::vector<FastInventar> fi) {
    if (fi.size() < PlayerScript::kQuickSlots) fi.resize(PlayerScript::kQuickSlots, FastInventar::NONE);
    // A weapon numbered below 1 does not count as a real one, so such a loadout is rebuilt.
    if (fi[0].type == InventarType::Weapons && fi[0].num >= 1) return fi;
    std::vector<FastInventar> real = RealLoadout();
    for (std::size_t i = 0; i < 5 && i < real.size(); ++i) fi[i] = real[i];
    for (std::size_t i = 0; i < kSlotStarterWeapons.size(); ++i) {
        // Without the inventory script availability cannot be asked, so any weapon is accepted.
        bool usable = fi[i].type == InventarType::Weapons && (!Velk::IS || Velk::IS->IsWeaponAvailable(fi[i].num));
        if (!usable) fi[i].num = kSlotStarterWeapons[i];
    }
    return fi;
}

std::vector<FastInventar> GameTypeControllerBase::RealLoadout() const {
    std::vector<FastInventar> loadout;
    if (Velk::GPS) {
        loadout = Velk::GPS->quickSlots.Clone();
    } else {
        // A practice battle opened without a profile.
        loadout.assign(PlayerScript::kQuickSlots, FastInventar::NONE);
        for (int weapon : practiceWeapons) {
            // Each practice weapon goes to the slot of its own kind. If two share a slot, the
            // later one in the list wins.
            loadout[PlayerScript::invSlotOfWeapon(weapon)] = FastInventar(InventarType::Weapons, weapon);
        }
    }
    // Fixes the length however the list was filled; unlike the padding in MakeInventory, this also
    // cuts a longer one.
    loadout.resize(PlayerScript::kQuickSlots, FastInventar::NONE);
    return modes::WithStarterWeapons(std::move(loadout));
}

// Reads set 0 of the profile. The starter weapons are filled into a copy, so the saved set does
// not change.
FastInventar GameTypeControllerBase::LoadoutSetA(int slot) {
    if (!Velk::GPS || slot < 0 || slot >= QuickSlotSets::kSlots) return FastInventar::NONE;
    const QuickSlotSets::Set& setA = Velk::GPS->quickSlots.set(0);
    std::vector<FastInventar> slots = modes::WithStarterWeapons(std::vector<FastInventar>(setA.begin(), setA.end()));
    return slots[static_cast<std::size_t>(slot)];
}

namespace {
// The raw pointer outlives the local shared_ptr, so it is good only while something else keeps the
// shop alive. Callers use it at once and do not store it.
BattleShopMenu* ShopScreen() {
    std::shared_ptr<IBattleShop> shop = BattleShopMenu::Instance();
    return shop ? shop->screen() : nullptr;
}
}  // namespace

FastInventar GameTypeControllerBase::ShopSetA(int slot) {
    BattleShopMenu* screen = ShopScreen();
    if (!screen || slot < 0 || slot >= std::ssize(screen->TemporaryABCInventory[0])) return FastInventar::NONE;
    return screen->TemporaryABCInventory[0][static_cast<std::size_t>(slot)];
}

// Replaces the shop's whole first set: slots that are not listed become NONE, and listed ones
// outside either list are skipped. With slots {0, 2}, only those two are copied from the loadout.
// The set is stored before the redraws, which would otherwise run ahead of the new data.
void GameTypeControllerBase::ShowInShopSetA(const std::vector<FastInventar>& loadout,
                                            std::initializer_list<int> slots) {
    BattleShopMenu* screen = ShopScreen();
    if (!screen) return;
    std::vector<FastInventar> set(QuickSlotSets::kSlots, FastInventar::NONE);
    for (int slot : slots) {
        if (slot >= 0 && slot < std::ssize(set) && slot < std::ssize(loadout)) set[slot] = loadout[slot];
    }
    screen->TemporaryABCInventory[0] = std::move(set);
    if (std::shared_ptr<IBattleShop> shop = BattleShopMenu::current()) shop->RedrawItems();
    screen->RedrawLoadout();
}

void GameTypeControllerBase::KillAssistByMe(PlayerScript&) {}
void GameTypeControllerBase::PlayerDeadByMe(PlayerScript&) {}
void GameTypeControllerBase::PlayerBecomeDead(PlayerScript&) {}
void GameTypeControllerBase::PlayerConnected(const std::shared_ptr<KelvorPlayer>&) {}

void GameTypeControllerBase::OnKelvorDisconnected() {
    if (_warmupTask) {
        engine::Log("Stop warmup cause disconnect");
        // Only the coroutine is stopped. _warmup keeps its value, so if the warm-up had begun,
        // LegacyUpdate stays held back.
        _warmupTask.Stop();
    }
}

void GameTypeControllerBase::PlayerDisconnected(const std::shared_ptr<KelvorPlayer>&) {}
void GameTypeControllerBase::MasterClientSwitched(const std::shared_ptr<KelvorPlayer>&) {}

void GameTypeControllerBase::HudDisplay(bool dead) {
    if (UIHUD* shown = Hud()) shown->ShowDead(dead);
}

bool GameTypeControllerBase::IsFriend(const Pawn& a, const Pawn& b) const {
    // Outside the team mode nobody is a friend, not even a pawn compared with itself.
    return Battle() && Battle()->gameMode == GameMode::teams && a.getTeam() == b.getTeam();
}

void GameTypeControllerBase::StartWarmup() {
    data::VelkTask::StartSingleCoroutine(_warmupTask, {this, [this] { return _warmUp(); }}, this);
}

void GameTypeControllerBase::TryRestartWarmup() {
    if (_warmupTask) StartWarmup();
}

// Goes through three waits: for a server clock, for enough pawns, and for the end time that the
// room holds under "wrmu". _warmup is set before the second wait and cleared after EndWarmUp.
engine::Routine GameTypeControllerBase::_warmUp() {
    // The end time is a server time, so a clock still at 0 would spoil it: a 30 second wait would
    // be published as 30 and would already be over once the clock read 5000.
    while (OrdaneNetwork::time() == 0) {
        co_await engine::Seconds(kWaitForServerClock);
        if (NetworkingPeerBase* peer = OrdaneNetwork::networkingPeer()) peer->FetchServerTimestamp();
        engine::Log("Warmup: server clock {}", OrdaneNetwork::time());
    }
    double deadline = WarmupDeadline();
    // A player who joins after the warm-up finds an end time in the past and goes straight into
    // the round. The test against 0 comes first because 0 means that no end has been set.
    if (deadline != 0 && deadline < OrdaneNetwork::time()) {
        EndWarmUp();
        _warmup = false;
        engine::Log("Warmup time ended. End warmup immediately");
        co_return;
    }
    _warmup = true;
    co_await engine::NextFrame();
    // A battle without a profile waits 30 seconds.
    waitWarmupTimeout = Velk::GPS ? static_cast<float>(Velk::GPS->matchmakeConfig->waitLobbyTime) : 30.f;
    int needed = Battle() ? modes::HumansNeeded(Battle()->gameType) : 1;
    int withPawn = PlayersWithPawn();
    SetHudTimerText("---");
    co_await engine::NextFrame();
    while (withPawn < needed) {
        // The message lasts about one frame and is renewed on each pass, so it fades out by itself
        // once the wait is over.
        ShowSystemMessage(Localize::T("clan_war_wait"), kYellow, engine::Time::delta());
        // The step is a whole number of at least 1, so even a frame of 0.016 seconds adds 1. The
        // battle's end thus moves away at least as fast as time passes, and the countdown below
        // sets it afresh.
        if (Battle()) Battle()->gameEndTime += std::max(1, static_cast<int>(std::ceil(engine::Time::delta())));
        withPawn = PlayersWithPawn();
        SetHudTimerText("---");
        co_await engine::NextFrame();
    }
    // The server takes the warm-up's end only from the master, against 0, so only the master asks: once, and again
    // by whoever becomes the master while the end is still unset.
    bool asked = false;
    auto arm = [&] {
        Room* room = OrdaneNetwork::room();
        if (asked || !room || !OrdaneNetwork::isMasterClient()) return;
        // At a server clock of 100 with a wait of 30 this asks for 130. The result is not taken
        // from here: every client, the master included, reads it back through WarmupDeadline.
        room->SetCustomProperties(engine::Table{{"wrmu", OrdaneNetwork::time() + waitWarmupTimeout}},
                                  engine::Table{{"wrmu", 0.0}});
        asked = true;
    };
    arm();
    // Tests the two lowest bits of the subtype: 6 is not offered to matchmaking, as 6 & 3 is 2,
    // while 5 is. _warmup must already be true here, or the publishing loop would end at once.
    if ((modes::RoomSubType() & 3) != 2) _publishing = StartRoutine(_Publish());
    while (true) {
        if (deadline != 0 && deadline <= OrdaneNetwork::time()) {
            if (Battle()) ShowSystemMessage(Localize::T("BCS_game_started"), kGreen, kGameStartedMessage);
            warmupTimeLeft = 0;
            // EndWarmUp runs while _warmup is still true. Clearing the flag afterwards lets
            // LegacyUpdate run and ends the publishing loop.
            EndWarmUp();
            _warmup = false;
            co_return;
        }
        // Once an end time has been read it is kept, so a later change of the room's property does
        // not move this countdown.
        if (deadline == 0) deadline = WarmupDeadline();
        if (deadline == 0) arm();
        ShowSystemMessage(Localize::T("warmup_wait"), engine::kWhite, engine::Time::delta());
        double left = deadline - OrdaneNetwork::time();
        // An end time not yet set is 0, which makes the difference negative, so 30 is shown. With
        // an end of 130 at a clock of 118, 12 is shown.
        warmupTimeLeft = left < 0 ? 30 : left;
        SetHudTimer(static_cast<int>(warmupTimeLeft));
        if (BattleControllerScript* battle = Battle()) {
            int since = static_cast<int>(modes::SinceStartUp());
            // Start and end are moved along on each frame, so the warm-up takes nothing from the
            // round. With a maximum of 600 and 45 since start-up, the end is put at 645.
            battle->gameEndTime = battle->_gameMaxTime + since;
            battle->gameStartTime = static_cast<float>(since);
        }
        co_await engine::NextFrame();
    }
}

engine::Routine GameTypeControllerBase::_Publish() {
    while (_warmup) {
        // Tested on every pass, because the master may change during the warm-up and the new one
        // has to go on offering the room.
        if (OrdaneNetwork::isMasterClient() && Battle()) {
            OnlineManager::PublishRoomRequest(static_cast<int>(Battle()->gameType));
        }
        co_await engine::Seconds(kPublishEvery);
    }
}

// Returns 0 when there is no room, no such property or a value that is not a number. Callers take
// 0 to mean that no end is set.
double GameTypeControllerBase::WarmupDeadline() {
    Room* room = OrdaneNetwork::room();
    if (!room) return 0;
    const engine::Value* value = room->CustomProperties().FindText("wrmu");
    return value && value->isNumber() ? value->AsDouble() : 0;
}

int GameTypeControllerBase::PlayersWithPawn() {
    if (!Battle()) return 0;
    const auto& table = Battle()->playersInfo;
    // Dead pawns count too; only rows without a pawn are left out.
    return static_cast<int>(std::count_if(table.begin(), table.end(), [](const auto& row) { return bool(row->ps); }));
}

void GameTypeControllerBase::EndWarmUp() {
    // Every client clears its own table, so kills made in the warm-up do not carry over into the
    // round.
    ResetKDA();
    BattleControllerScript* battle = Battle();
    if (OrdaneNetwork::isMasterClient() && battle) {
        if (Room* room = OrdaneNetwork::room()) {
            room->SetCustomProperties(
                engine::Table{{"!t", OrdaneNetwork::ServerTimestamp()}, {"!et", battle->_gameMaxTime * 1000}});
        }
    }
    if (!modes::PrivateRoom()) {
        if (Room* room = OrdaneNetwork::room()) {
            // Visibility has to be read before it is cleared on the next line. A room that was
            // already hidden keeps its open state.
            if (room->IsVisible()) room->SetIsOpen(false);
            room->SetIsVisible(false);
        }
    }
    if (battle) {
        battle->gameProcess = GameProcess::game;
        battle->ResetAllBonuses();
    }
    if (UIHUD* shown = Hud()) {
        if (HUDDeadTab* tab = shown->deadTabScript()) tab->ClearKillsCounters();
    }
    PostWarmUp();
}

void GameTypeControllerBase::PostWarmUp() {
    // The master has set the round's start and length itself in EndWarmUp; the other clients ask
    // for the parameters.
    if (!OrdaneNetwork::isMasterClient() && Battle() && Battle()->NO) Battle()->NO->SendMeGameParams();
}

void GameTypeControllerBase::YouDied() {}

void GameTypeControllerBase::PlayerKilled(PlayerScript& victim, PlayerScript* killer, int weaponType, int points,
                                          bool headshot) {
    // A death without a killer gives nobody credit and leaves the team score alone.
    if (!killer) return;
    if (killer != &victim) {
        killer->YouKilledPlayerFull(killer->onlineId, victim.onlineId, static_cast<std::int16_t>(weaponType), points,
                                    headshot);
    }
    if (Battle() && Battle()->controller()) {
        // Goes through the battle's current controller, which need not be this object. A suicide
        // passes -1 and any other kill 1, both for the killer's team.
        Battle()->controller()->TeamKillOther(killer->team, killer == &victim ? -1 : 1);
    }
}

void GameTypeControllerBase::PlayerInstantiated(PlayerScript& pawn) {
    if (pawn.type != 0 || pawn.bot) return;
    // Being marked dead, a pawn back from a reconnect gets no regeneration and is counted among
    // those waiting for a respawn.
    if (pawn.IsFromReconnect) pawn.dead = true;
    if (Battle() && Battle()->NO) Battle()->NO->SendMeGameParams();
}

bool GameTypeControllerBase::ValidateDamage(Pawn*, int, int, engine::Vec3, engine::Vec3, double) { return true; }

// Only slots 3 to 5 are searched. When the item lies in more than one of them, the lowest slot is
// returned, and -1 means none holds it.
int GameTypeControllerBase::FindSlotForItem(const PlayerScript& pawn, FastInventar item) const {
    for (int slot = 3; slot <= 5; ++slot) {
        if (pawn.fastInventar()[slot] == item) return slot;
    }
    return -1;
}

// Uses only the first entry of the item's list of limits. An unknown item, a missing description
// or an empty list gives 0.
int GameTypeControllerBase::MaxUseCnt(int itemNum) const {
    if (!Velk::IS) return 0;
    const auto& descs = Velk::IS->itemDesc;
    if (!engine::IsIndexOf(descs, itemNum) || !descs[itemNum] || descs[itemNum]->maxUseCnt.empty()) return 0;
    return descs[itemNum]->maxUseCnt[0];
}

void GameTypeControllerBase::SortPlayers(std::vector<std::shared_ptr<PlayerInfo>>& players) {
    modes::SortPlayersByScore(players, Battle() && Battle()->gameMode == GameMode::cooperative);
}

void GameTypeControllerBase::Precache() {}
bool GameTypeControllerBase::CheckActionCurrentRound(double) const { return true; }

std::optional<RespawnPlace> GameTypeControllerBase::GetNoViewerCameraTransform() {
    if (Velk::WHS && Velk::WHS->battleCameraPos) return PlaceOf(*Velk::WHS->battleCameraPos);
    return std::nullopt;
}

// Heals every living pawn in the table that has gone unhurt for _regenDelay, in steps more than
// _regenFreq apart.
void GameTypeControllerBase::HpRegen() {
    if (!Battle()) return;
    double now = OrdaneNetwork::time();
    for (const std::shared_ptr<PlayerInfo>& row : Battle()->playersInfo) {
        if (!row->ps || row->ps->dead) continue;
        PlayerScript& pawn = *row->ps;
        // The reference points into the map, so storing the time below updates the pawn's entry. A
        // pawn seen for the first time gets an entry of 0.
        double& last = _lastRegen[row->ps];
        // With damage at 100 and a delay of 5, healing waits until the clock is past 105. Further
        // damage moves that moment on.
        bool rested = BattleControllerScript::SafeServerTimeDiff(now, pawn.lastDamageTime + _regenDelay) > 0;
        if (rested && BattleControllerScript::SafeServerTimeDiff(now, last) > _regenFreq) {
            pawn.GiveHealth(kHealthGroup, _hpRegenAmount);
            last = now;
        }
    }
}

std::optional<RespawnPlace> GameTypeControllerBase::GetSafeRespawn(std::vector<engine::Ref<engine::Object>>& respawns) {
    // Places destroyed since the search have to go first, because PlaceOf dereferences the chosen
    // one and the count must match the list.
    std::erase_if(respawns, [](const engine::Ref<engine::Object>& place) { return !place; });
    if (respawns.empty()) return std::nullopt;
    // The sort must come before the index is chosen, since the index refers to the sorted order. A
    // team of -1 means that all players are considered.
    SortRespawnsByDist(respawns, -1);
    int index = GetRespawnIndex(static_cast<int>(respawns.size()), -1);
    return PlaceOf(*respawns[static_cast<std::size_t>(index)]);
}

// Collects the players who are waiting to spawn, those with a dead pawn or none at all, and lets
// modes::RespawnIndex pick a place for the local one among them.
int GameTypeControllerBase::GetRespawnIndex(int respawnsCount, int team) const {
    std::vector<modes::RespawnCandidate> waiting;
    if (Battle()) {
        for (const std::shared_ptr<PlayerInfo>& row : Battle()->playersInfo) {
            bool hasPawn = static_cast<bool>(row->ps);
            if (hasPawn && !row->ps->dead) continue;
            // A row without a pawn shows no team here, so it is kept whichever team is asked for.
            if (team >= 0 && hasPawn && row->ps->team != team) continue;
            // Without a pawn there is no death time, so the lowest double stands in, earlier than
            // any real death.
            waiting.push_back({hasPawn, hasPawn ? row->ps->deathInfo.DeathTime : std::numeric_limits<double>::lowest(),
                               row->pp ? row->pp->ID() : 0, row->pp && row->pp->IsLocal()});
        }
    }
    return modes::RespawnIndex(respawnsCount, std::move(waiting));
}

// Gives each place the distance to its nearest living pawn as a key and reorders the list by these
// keys. A place with pawns 12 and 30 away gets 12. With a team of 0 or more, only that team's
// pawns are measured and monsters are left out.
void GameTypeControllerBase::SortRespawnsByDist(std::vector<engine::Ref<engine::Object>>& respawns, int team) const {
    if (!Battle()) return;
    std::vector<float> keys(respawns.size(), std::numeric_limits<float>::max());
    bool measured = false;
    for (const std::shared_ptr<PlayerInfo>& row : Battle()->playersInfo) {
        if (!row->ps || row->ps->dead || (team >= 0 && row->ps->team != team)) continue;
        engine::Vec3 at = row->ps->object()->position();
        for (std::size_t i = 0; i < respawns.size(); ++i) {
            if (!respawns[i]) continue;
            keys[i] = std::min(keys[i], glm::length(respawns[i]->position() - at));
            measured = true;
        }
    }
    // Where monsters play they are everyone's enemy: a free place is chosen away from the living ones too, so that a
    // player is not brought back in their midst.
    if (team < 0) {
        for (const engine::Ref<engine::Object>& found : engine::FindTagged(GameTag::Monster)) {
            engine::Ref<MonsterScript> monster = found->Get<MonsterScript>();
            // Tagged objects without a monster script and dead monsters do not push players away
            // from a place.
            if (!monster || monster->isDead()) continue;
            for (std::size_t i = 0; i < respawns.size(); ++i) {
                if (!respawns[i]) continue;
                keys[i] = std::min(keys[i], glm::length(respawns[i]->position() - found->position()));
                measured = true;
            }
        }
    }
    // With nobody to measure against, every key is still the maximum and says nothing, so the list
    // keeps its order.
    if (!measured) return;
    std::vector<engine::Ref<engine::Object>> sorted;
    for (std::size_t index : modes::OrderByKeys(keys)) sorted.push_back(respawns[index]);
    respawns = std::move(sorted);
}

void GameTypeControllerBase::ResetKDA() {
    BattleControllerScript* battle = Battle();
    if (!battle) return;
    // Team scores belong to the battle and not to a row, so they are cleared apart from the
    // players' numbers.
    battle->teamScore.fill(0);
    for (const std::shared_ptr<PlayerInfo>& row : battle->playersInfo) {
        if (row->ps) {
            row->ps->kills = 0;
            row->ps->deadTimes = 0;
            row->ps->frags = 0;
            // The next refresh copies the pawn's assists back into the row.
            row->ps->fragsHelp = 0;
        }
        // Done outside the pawn test, so that a player who has no pawn at this moment starts from
        // zero too.
        row->Frags = 0;
        row->Deaths = 0;
        row->Help = 0;
    }
}

void GameTypeControllerBase::ClearAllTemporaryItems(bool placedToo) {
    // With placedToo false the list is empty, so placed items stay and only the dropped weapons
    // below are dealt with.
    for (const engine::Ref<engine::Object>& item :
         placedToo ? engine::FindTagged("ThisPlayerItem") : std::vector<engine::Ref<engine::Object>>()) {
        engine::Ref<KelvorView> view = item->Get<KelvorView>();
        // An item without a network view exists only on this client and is destroyed directly. A
        // networked one is destroyed through the network by its owner alone, and other clients
        // leave it be.
        if (!view) {
            engine::Destroy(item);
        } else if (view->isMine()) {
            OrdaneNetwork::Destroy(item);
        }
    }
    if (!Battle()) return;
    for (const std::shared_ptr<PlayerInfo>& row : Battle()->playersInfo) {
        if (!row->ps || row->ps->viewType != 0) continue;
        row->ps->DestroyDroppedWeapons();
        row->ps->BlockWeaponAutopickup(kAutopickupBlock);
    }
}

// Lets the master ask for the return of vehicles missing from the scene once their respawn time
// has passed.
void GameTypeControllerBase::TransportRespawnTick() {
    float now = engine::Time::now();
    WorldHolderScript* world = Velk::WHS.get();
    if (!OrdaneNetwork::isMasterClient() || !world || !Battle() || !Battle()->NO) return;
    if (now - lastCheckTransportTime < lastCheckTransportDeltaTime) return;
    // Stored only after the checks above, so the interval does not advance on other clients. One
    // that becomes master can check at once if its last check is old enough.
    lastCheckTransportTime = now;
    // Vehicles found in the scene are noted by id, which is also the index of their respawn point.
    // A point whose id is in the set needs nothing.
    std::set<int> present;
    for (const engine::Ref<engine::Object>& vehicle : engine::FindTagged("Transport")) {
        if (engine::Ref<TransportScript> script = vehicle->Get<TransportScript>()) present.insert(script->transportId);
    }
    // The two lists run in parallel by id, so the shorter one limits the loop.
    std::size_t points = std::min(world->transportRespawnS.size(), world->transportLastDieTime.size());
    for (std::size_t id = 0; id < points; ++id) {
        const engine::Ref<TransportRespawnScript>& point = world->transportRespawnS[id];
        if (!point || present.contains(static_cast<int>(id))) continue;
        // A point marked alive whose vehicle is gone without a death, as when its owner left, counts as empty.
        float& lastDie = world->transportLastDieTime[id];
        if (lastDie > now) lastDie = WorldHolderScript::kNeverDied;
        // respawnTime is an index into secToRespawn and not a number of seconds. With delays {30,
        // 60} and an index of 1, a vehicle lost at 100 is asked for once the time is past 160. A
        // point whose index does not fit is skipped.
        if (!engine::IsIndexOf(point->secToRespawn, point->respawnTime)) continue;
        if (now - lastDie > static_cast<float>(point->secToRespawn[static_cast<std::size_t>(point->respawnTime)]))
            Battle()->NO->RequestToRespawnTransport(static_cast<int>(id));
    }
}

void GameTypeControllerBase::DisplayPoint(engine::Vec3 pos, int index) {
    UIHUD* shown = Hud();
    if (!shown || !shown->points) return;
    std::optional<std::vector<PrefabPoint>>& list = shown->points->list;
    if (!list) list.emplace();
    // Cleared before the camera is looked up, so old markers vanish even when there is no camera
    // to place a new one.
    list->clear();
    engine::Ref<engine::Camera> camera = BattleCamera();
    if (!camera) return;
    list->emplace_back(pos, camera->WorldToScreenPoint(pos), index);
}

// Replaces the whole marker list, as DisplayPoint does, so of several calls in a row only the last
// one's markers remain.
void GameTypeControllerBase::DisplayPoints(const std::vector<engine::Ref<engine::Object>>& objects, int index) {
    UIHUD* shown = Hud();
    if (!shown || !shown->points) return;
    std::optional<std::vector<PrefabPoint>>& list = shown->points->list;
    if (!list) list.emplace();
    list->clear();
    engine::Ref<engine::Camera> camera = BattleCamera();
    if (!camera) return;
    for (const engine::Ref<engine::Object>& marked : objects) {
        if (!marked) continue;
        // The marker sits one up vector above the object's position, while DisplayPoint uses its
        // position unchanged.
        engine::Vec3 pos = marked->position() + engine::kUp;
        list->emplace_back(pos, camera->WorldToScreenPoint(pos), index);
    }
}

RespawnPlace GameTypeControllerBase::PlaceOf(const engine::Object& place) {
    // Only the turn about the vertical axis is kept, so a tilted place does not tilt what spawns
    // there.
    return RespawnPlace{place.position(), engine::EulerAngles(place.rotation()).y};
}

void GameTypeControllerBase::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    engine::Ref<engine::AudioListener> listener = engine::FindFirst<engine::AudioListener>();
    // Playing at the listener's position keeps distance from weakening the sound. Without a
    // listener the world's origin is used.
    engine::Vec3 at = listener ? listener->object()->position() : engine::Vec3{};
    Velk::PlayClipAtPoint(clip, at, 1, 1, -1);
}

// The result may be null, so each caller tests it together with the part of the HUD it needs.
UIHUD* GameTypeControllerBase::Hud() {
    // A controller that woke before the battle controller takes its HUD when it first needs it.
    if (!hud && Battle()) hud = Battle()->hud;
    return hud.get();
}

void GameTypeControllerBase::ShowHudTimer(bool show) {
    if (UIHUD* shown = Hud(); shown && shown->timer) shown->timer->object()->SetActive(show);
}

void GameTypeControllerBase::SetHudTimer(int seconds) {
    if (UIHUD* shown = Hud(); shown && shown->timer) shown->timer->SetTimer(seconds);
}

void GameTypeControllerBase::SetHudTimerText(const std::string& text) {
    // Writes straight to the label, so the label is tested as well as the timer.
    if (UIHUD* shown = Hud(); shown && shown->timer && shown->timer->label) shown->timer->label->SetText(text);
}

void GameTypeControllerBase::ShowSystemMessage(const std::string& text, engine::Color color, float seconds) {
    if (UIHUD* shown = Hud(); shown && shown->sm) shown->sm->ShowMessage(text, color, seconds);
}

}  // namespace velk
