// The battle controller's bots: the room's bot records, creating and removing bot pawns on every client in the same
// order, their names and published properties, how many bots each client hosts, the one-time fill of an offline room
// against bots, and the hand-over of bots between hosts.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/scene/codec.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/bots/bot_config.h"
#include "game/ai/bots/bot_script.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/network_object.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

constexpr std::string_view kBotKey = "bot@";
constexpr int kSkins = 4;
constexpr int kDefaultPlayersMax = 10;  // without a profile to read the mode's row from
constexpr float kMyBotPause = 4;        // seconds the own team's balance waits after SpawnMyBot
constexpr int kTransferFrom = 6;        // bots per player from which the master hands bots over
constexpr float kWarmupBotGrace = 5;    // seconds beyond the warm-up over which its bots arrive
// clang-format off
constexpr std::string_view kSpawnError = "Error with spawn bots! {0};iHaveBots={1};botsToCreateByMe={2};numBotsToCreate={3};numBotsPerPlayerMod={4};numBotsPerPlayerFloor={5}";
// clang-format on

float BalancePause() { return engine::Rng().Range(1.f, 3.f); }

// The key serves both the entry in _bots and the room property that publishes the bot. User id
// "-12" gives "bot@-12", and BotPropertiesChanged cuts the prefix off again to get the id back.
std::string KeyOf(const std::string& userId) { return std::string(kBotKey) + userId; }

int RoomSubType() {
    Room* room = OrdaneNetwork::room();
    std::optional<RoomKey::Decoded> kind = room ? RoomKey::Decode(room->Name()) : std::nullopt;
    return kind ? kind->subType : static_cast<int>(SubGameType::Auto);
}

bool BotSubType(int sub) { return RoomKey::HasBots(sub) || sub == static_cast<int>(SubGameType::BotPve); }

int ReadInt(const engine::Table& table, std::string_view key, int fallback) {
    const engine::Value* value = table.Find(engine::Value(std::string(key)));
    // A missing key and a value that is not a number both give the fallback, so properties from
    // another client need no check before they are read here.
    return value && value->isNumber() ? value->AsInt() : fallback;
}

/// The map's navigation mesh, which bots walk; it is made by the baker beside the map's cubes. The next battle may
/// be on another map.
void EnsureNavMesh() {
    static std::string loadedFor;
    std::string map = engine::SceneName();
    // A scene that builds another scene's map, as the survival places do, walks that map's mesh.
    if (Velk::WHS && !Velk::WHS->mapName.empty()) {
        map = Velk::WHS->mapName;
    } else if (Velk::OH && Velk::OH->tempMap && !Velk::OH->tempMap->mapName.empty()) {
        map = Velk::OH->tempMap->mapName;
    }
    // Callers may ask as often as they like: a mesh is loaded only when none is active or the map
    // has changed since the last load. loadedFor is set after a successful load alone, so a failed
    // one is tried again at the next call.
    if (engine::ActiveNavMesh() && loadedFor == map) return;
    std::shared_ptr<engine::NavMesh> mesh = engine::NavMesh::Load("maps/" + map);
    if (!mesh) return;
    engine::SetActiveNavMesh(mesh);
    loadedFor = map;
}

}  // namespace

// The team matters in a team battle only. In the other modes a bot gets a place from respawnPlace,
// whatever team number its properties carry.
std::optional<RespawnPlace> GameTypeControllerBase::respawnPlaceForTeamBot(int team) {
    bool teams = Velk::BCS && Velk::BCS->gameMode == GameMode::teams;
    return teams ? respawnPlaceForTeam(team) : respawnPlace();
}

void BattleControllerScript::DescribeBots(engine::Type<BattleControllerScript>& type) {
    using Self = BattleControllerScript;
    // _RemoveBot has two overloads, so the cast picks the one that takes a user id and checks the
    // sender. The overload that takes a record does the actual removal and is called locally.
    type.Remote("_SpawnBot", &Self::_SpawnBot)
        .Remote("_SpawnBotName", &Self::_SpawnBotName)
        .Remote("_RemoveBot", static_cast<void (Self::*)(std::string, KelvorMessageInfo)>(&Self::_RemoveBot))
        .Message("OnOwnershipTransfered", &Self::OnOwnershipTransfered)
        .Property("botCount", [](const Self& self) { return static_cast<int>(self._bots.size()); });
}

void BattleControllerScript::BeginBots() {
    BotScript::BeginGame();
    // Monsters walk the mesh as bots do, in a survival battle and in every mission, whatever the mission's kind.
    if (gameType == GameType::survival || gameType == GameType::mission) EnsureNavMesh();
    if (!BotSubType(RoomSubType())) return;
    EnsureNavMesh();
    botBalanceDelegate = [this] { BotBalance(); };
    float now = engine::Time::now();
    // Each timer gets its own random pause of 1 to 3 seconds, so the two teams' steps, and those
    // of different clients, tend not to fall on the same moment.
    _nextBotBalance = now + BalancePause();
    _nextRivalBotBalance = now + BalancePause();
}

bool BattleControllerScript::OfflineBotMatch() {
    return OrdaneNetwork::offlineMode() && RoomSubType() == static_cast<int>(SubGameType::BotPve);
}

// Takes over what other hosts publish about their bots. A bot hosted here is skipped, since this
// client is the one that publishes it, and so is a value that is not a table, such as the empty
// one that UnregisterBot writes.
void BattleControllerScript::BotPropertiesChanged(const engine::Table& keys) {
    for (const auto& [key, value] : keys) {
        if (!key.isText() || !key.AsText().starts_with(kBotKey)) continue;
        std::shared_ptr<KelvorBotPlayer> record = FindBot(key.AsText().substr(kBotKey.size()));
        if (!record || (record->realOwner && record->realOwner->IsLocal()) || !value.isTable()) continue;
        record->InternalCacheProperties(value.AsTable());
        if (engine::Ref<PlayerScript> pawn = record->TagObject.As<PlayerScript>()) {
            pawn->_ReadSynhronizePlayer(engine::Value());
        }
    }
}

void BattleControllerScript::SendBotCall(std::string_view name, engine::Array arguments, EventCaching caching) {
    // Through the server to every client, this one included, in the server's order; offline it runs here at once.
    if (NO) NO->ViaServerRPC(name, caching, arguments);
}

// Only asks for a bot; the pawn is made when the call comes back to _SpawnBot or _SpawnBotName.
// Without a name the call is not cached, because _SpawnBot then sends a named call that is.
// Nothing is sent without a local player or a free view id.
void BattleControllerScript::SpawnBot(int team, std::optional<std::string> name) {
    std::shared_ptr<KelvorPlayer> local = OrdaneNetwork::player();
    if (!local) return;
    const engine::Table& own = local->CustomProperties();
    engine::Table cp;
    cp.Set("r0", static_cast<std::int16_t>(ReadInt(own, "r0", 0)));
    cp.Set("l", static_cast<std::int16_t>(ReadInt(own, "l", 0)));
    cp.Set("@w", 0);
    int skin = engine::Rng().Range(0, kSkins);
    cp.Set("@s", skin);
    // The clothes are generated for the skin just drawn, so "@s" and "@c" have to be set from the
    // same value.
    cp.Set("@c", BotScript::GenerateClothes(0, skin));
    cp.Set("t", team);
    int viewId = OrdaneNetwork::AllocateViewID();
    if (viewId == 0) return;
    // The bot's index is its view id negated: view 12 gives index -12 and user id "-12".
    // _SpawnBotName refuses a sender's call in which the two do not match.
    int botIndex = -viewId;
    bool server = gameTypeController && gameTypeController->botPolicy == BotPolicy::Server;
    if (name) {
        SendBotCall("_SpawnBotName", {botIndex, *name, cp, viewId},
                    server ? EventCaching::AddToRoomCacheGlobal : EventCaching::AddToRoomCache);
    } else {
        SendBotCall("_SpawnBot", {botIndex, cp, viewId}, EventCaching::DoNotCache);
    }
}

void BattleControllerScript::_SpawnBot(int botIndex, engine::Table cp, int viewId, KelvorMessageInfo info) {
    if (!info.sender) return;
    // Every client that gets this call picks a name from its own list of bots. The named call that
    // the host sends next finds the bot already present on such a client and changes nothing
    // there.
    std::string name = FindBotName();
    if (info.sender->IsLocal() && !OrdaneNetwork::offlineMode()) {
        // Players who join later get the bot under the name that its host chose.
        bool server = gameTypeController && gameTypeController->botPolicy == BotPolicy::Server;
        SendBotCall("_SpawnBotName", {botIndex, name, cp, viewId},
                    server ? EventCaching::AddToRoomCacheGlobal : EventCaching::AddToRoomCache);
    }
    _SpawnBotName(botIndex, name, std::move(cp), viewId, std::move(info));
}

void BattleControllerScript::_SpawnBotName(int botIndex, std::string name, engine::Table cp, int viewId,
                                           KelvorMessageInfo info) {
    std::string userId = std::to_string(botIndex);
    std::string key = KeyOf(userId);
    // The same bot can be announced twice, since a host that handles _SpawnBot also sends the
    // named call to everyone, itself included. The first announcement makes the bot and later ones
    // end here.
    if (FindBot(userId)) return;
    // A sender makes bots only with view ids of its own block, so that it cannot pass its bot off as another's.
    if (info.sender && (botIndex != -viewId || viewId / OrdaneNetwork::MAX_VIEW_IDS != info.sender->ID())) {
        engine::LogPeerWarning(info.sender->ID(), "A bot of view {} from player {} is refused", viewId,
                               info.sender->ID());
        return;
    }
    bool server = gameTypeController && gameTypeController->botPolicy == BotPolicy::Server;
    std::shared_ptr<KelvorPlayer> owner = info.sender;
    if (!owner) owner = KelvorPlayer::Find(viewId / OrdaneNetwork::MAX_VIEW_IDS);
    // Under the server policy the bot also gets a scene view id, which does not depend on its
    // host. The value 0 marks a bot without one, and BotHostLeft removes such a bot when its host
    // goes.
    int sceneViewId = server ? OrdaneNetwork::AllocateSceneViewID(true) : 0;
    // Neither a sender nor a player with the view id's number is in the room, so the master
    // becomes the host. Under the server policy the bot then starts on its scene view id at once
    // instead of one from the absent player's block.
    if (!owner) {
        owner = OrdaneNetwork::masterClient();
        if (server) viewId = sceneViewId;
    }
    auto record = std::make_shared<KelvorBotPlayer>(name, owner, userId, cp, sceneViewId);
    _bots.emplace_back(key, record);
    int team = ReadInt(cp, "t", -1);
    std::optional<RespawnPlace> place =
        gameTypeController ? gameTypeController->respawnPlaceForTeamBot(team) : std::nullopt;
    // Without a respawn place the bot starts 40 units above the origin, facing yaw 0.
    engine::Vec3 position = place ? place->position : engine::Vec3{0, 40, 0};
    engine::Quat rotation = engine::Euler(0, place ? place->yaw : 0, 0);
    engine::Ref<engine::Object> made;
    if (std::shared_ptr<IKvnPrefabPool> pool = OrdaneNetwork::PrefabPool()) {
        made = pool->Instantiate(playerTemplate, position, rotation);
    } else if (engine::Ref<engine::Object> prefab = NetworkingPeerBase::LoadNetworkTemplate(playerTemplate)) {
        made = engine::Instantiate(prefab, position, rotation);
    }
    engine::Ref<KelvorView> view = made ? KelvorView::Get(*made) : nullptr;
    engine::Ref<PlayerScript> pawn = made ? made->Get<PlayerScript>() : nullptr;
    if (!view || !pawn) {
        engine::LogError("The player template {} cannot carry a bot", playerTemplate);
        if (made) engine::Destroy(made);
        return;
    }
    // The team, user id and name, and then the view id, are set before OnKelvorInstantiate is
    // sent, so that whatever handles the message finds them on the view.
    view->instantiationDataField = {team, userId, name};
    view->SetViewID(viewId);
    made->Send("OnKelvorInstantiate", KelvorMessageInfo{});
    const PlayerConfig& config = *pawn->playerConfig;
    // The collider is added here with the height, centre and radius of the pawn's own config,
    // before Init runs. The navigation mesh is ensured before Init as well, in case this battle
    // has not loaded it yet.
    engine::Ref<engine::CapsuleCollider> capsule = made->Add<engine::CapsuleCollider>();
    capsule->SetHeight(config.height);
    capsule->SetCenter(config.colliderCenter);
    capsule->SetRadius(config.colliderRadius);
    EnsureNavMesh();
    pawn->Init();
    // Sets the place's yaw once more after Init, so that the bot ends up facing that way whatever
    // the steps since its creation did to its rotation.
    made->SetLocalRotation(rotation);
}

// Returns the first listed name that no bot in _bots bears. Names of human players are not
// compared, and the result is empty once every name is in use.
std::string BattleControllerScript::FindBotName() const {
    for (const std::string& name : BotScript::GetBotNames()) {
        bool taken = std::any_of(_bots.begin(), _bots.end(),
                                 [&](const auto& entry) { return entry.second->NickName() == name; });
        if (!taken) return name;
    }
    return {};
}

std::shared_ptr<KelvorBotPlayer> BattleControllerScript::FindBot(const std::string& UserId) const {
    std::string key = KeyOf(UserId);
    for (const auto& [name, record] : _bots) {
        if (name == key) return record;
    }
    return nullptr;
}

// Puts the record into _bots, replacing one under the same key, and announces it as a connected
// player only when the key is new. Data then flows one way: the bot's host writes its properties
// to the room, and the other clients read them from there.
void BattleControllerScript::SyncBot(const std::shared_ptr<KelvorBotPlayer>& owner) {
    if (!owner) return;
    std::string key = KeyOf(owner->UserId());
    auto found = std::find_if(_bots.begin(), _bots.end(), [&](const auto& entry) { return entry.first == key; });
    bool known = found != _bots.end();
    if (known) {
        found->second = owner;
    } else {
        _bots.emplace_back(key, owner);
        object()->Send("OnKelvorPlayerConnected", engine::Value::Record(std::shared_ptr<KelvorPlayer>(owner)));
    }
    Room* room = OrdaneNetwork::room();
    if (owner->realOwner && owner->realOwner->IsLocal()) {
        if (room) room->SetCustomProperties(engine::Table{{key, engine::Value(owner->CustomProperties())}});
    } else if (room) {
        const engine::Value* published = room->CustomProperties().Find(engine::Value(key));
        if (published && published->isTable()) owner->InternalCacheProperties(published->AsTable());
    }
}

void BattleControllerScript::RemoveBot(const std::shared_ptr<KelvorBotPlayer>& pp) {
    if (!pp) return;
    bool server = gameTypeController && gameTypeController->botPolicy == BotPolicy::Server;
    // The record and the pawn stay until the call arrives at _RemoveBot. Offline that happens
    // within this line, so _bots may have changed by the time it returns.
    SendBotCall("_RemoveBot", {pp->UserId()}, server ? EventCaching::AddToRoomCacheGlobal : EventCaching::DoNotCache);
    if (!server && !OrdaneNetwork::offlineMode()) {
        int botIndex = 0;
        auto [end, failed] = std::from_chars(pp->UserId().data(), pp->UserId().data() + pp->UserId().size(), botIndex);
        static_cast<void>(end);
        if (failed != std::errc{}) botIndex = 0;
        // Names the bot by its index alone and asks for its spawn call to be taken out of the
        // room's cache, so that a player who joins later is not sent a bot that is gone. Offline
        // there is no such joiner, and the step is left out.
        SendBotCall("_SpawnBotName", {botIndex}, EventCaching::RemoveFromRoomCache);
    }
}

void BattleControllerScript::_RemoveBot(std::string UserId, KelvorMessageInfo info) {
    std::shared_ptr<KelvorBotPlayer> record = FindBot(UserId);
    // Only the bot's present host may remove it. After a hand-over that is the new owner, because
    // OnOwnershipTransfered updates realOwner.
    if (!record || !info.sender || record->realOwner != info.sender) return;
    _RemoveBot(record);
}

void BattleControllerScript::_RemoveBot(const std::shared_ptr<KelvorBotPlayer>& bp) {
    if (!bp) return;
    if (engine::Ref<PlayerScript> pawn = bp->TagObject.As<PlayerScript>()) {
        engine::Ref<KelvorView> view = pawn->kelvorView();
        // The id is read before the view is cleaned, since it is still needed afterwards to give
        // the id back.
        int viewId = view ? view->viewID() : 0;
        if (view) OrdaneNetwork::RemoveRPCs(*view);
        if (view && OrdaneNetwork::networkingPeer()) OrdaneNetwork::networkingPeer()->LocalCleanKelvorView(*view);
        if (viewId != 0) OrdaneNetwork::UnAllocateViewID(viewId);
        engine::Ref<engine::Object> body(pawn->object());
        if (std::shared_ptr<IKvnPrefabPool> pool = OrdaneNetwork::PrefabPool()) {
            pool->Destroy(body);
        } else {
            engine::Destroy(body);
        }
    }
    UnregisterBot(bp);
}

void BattleControllerScript::UnregisterBot(const std::shared_ptr<KelvorBotPlayer>& botPlayer) {
    if (!botPlayer) return;
    // The message goes out while the record still has its pawn and owner, so its handlers can use
    // both; they are cleared only afterwards.
    object()->Send("OnKelvorPlayerDisconnected", engine::Value::Record(std::shared_ptr<KelvorPlayer>(botPlayer)));
    botPlayer->TagObject = {};
    botPlayer->realOwner = nullptr;
    std::string key = KeyOf(botPlayer->UserId());
    // Only the master clears the room property, so the room gets one such write and not one from
    // every client. Each client drops its own entry in _bots regardless.
    if (OrdaneNetwork::isMasterClient() && OrdaneNetwork::room()) {
        OrdaneNetwork::room()->SetCustomProperties(engine::Table{{key, engine::Value()}});
    }
    std::erase_if(_bots, [&](const auto& entry) { return entry.first == key; });
}

int BattleControllerScript::BotTeam(const std::shared_ptr<KelvorBotPlayer>& bot) {
    // The pawn's team comes first, and the "t" property only stands in while there is no pawn. A
    // bot with neither gives -1.
    if (engine::Ref<PlayerScript> pawn = bot->TagObject.As<PlayerScript>()) return pawn->team;
    return ReadInt(bot->CustomProperties(), "t", -1);
}

void BattleControllerScript::RemoveMyBot(int otherTeam) {
    for (const auto& [key, record] : _bots) {
        if (!record->realOwner || !record->realOwner->IsLocal() || BotTeam(record) != otherTeam) continue;
        RemoveBot(record);
        // Removing a bot may erase it from _bots at once, as it does offline, which would break
        // the loop's iterators, so the method must leave after the first match.
        return;
    }
}

void BattleControllerScript::RemoveBots() {
    // Works on a copy because each _RemoveBot erases an entry from _bots. The copy also keeps the
    // records alive until the loop ends.
    std::vector<std::pair<std::string, std::shared_ptr<KelvorBotPlayer>>> all = _bots;
    for (const auto& [key, record] : all) _RemoveBot(record);
    _bots.clear();
}

// Takes at most one step per team and timer. It waits until there is an own pawn and until one
// second after the newest pawn's creation, so that a bot just made is counted before the next
// decision.
void BattleControllerScript::BotBalance() {
    if (!modes::TakesBots(gameType)) {
        botBalanceDelegate = nullptr;
        return;
    }
    if (!ps) return;
    double latest = 0;
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (row->ps) latest = std::max(latest, row->ps->InstantiationTimestamp);
    }
    if (OrdaneNetwork::time() < latest + 1) return;
    float now = engine::Time::now();
    int sub = RoomSubType();
    bool offlineFill = OrdaneNetwork::offlineMode() && sub == static_cast<int>(SubGameType::BotPve);
    // An offline room is filled once, both teams at a time; balancing the rival team beside it would overfill it.
    // The timers move before the step, so that a rebuild of the players table inside it does not step again.
    if (gameMode == GameMode::teams && BotSubType(sub) && !offlineFill && _nextRivalBotBalance < now) {
        _nextRivalBotBalance = now + BalancePause();
        // The expression flips the lowest bit to get the rival team: 0 gives 1 and 1 gives 0.
        BotBalanceTeam(~(ps ? ps->team : 0) & 1);
    }
    if (_nextBotBalance >= now) return;
    if (offlineFill) {
        botBalanceDelegate = nullptr;
        _spawnBots0 = StartRoutine(_SpawnBots0());
        return;
    }
    _nextBotBalance = now + BalancePause();
    BotBalanceTeam(ps ? ps->team : -1);
}

int BattleControllerScript::WarmupBotTarget(int target, double warmupTimeLeft, float waitWarmupTimeout) {
    // With a timeout of 25 the span is 30 seconds. At 15 seconds left the share is 0.5, so a
    // target of 10 becomes 5; at 0 left it is the full 10. The clamp keeps the result between 0
    // and the target, and the cast rounds down.
    double share = std::clamp(warmupTimeLeft / (waitWarmupTimeout + kWarmupBotGrace), 0.0, 1.0);
    return static_cast<int>((1 - share) * target);
}

int BattleControllerScript::BotQuota(int needed, int masters, int rank, int perPlayer) {
    if (masters <= 0 || rank < 0) return 0;
    // Seven bots over three masters make two each with one left over, which goes to rank 0: 3, 2
    // and 2. With a perPlayer of 2 the first is cut to 2 as well, and the seventh bot is not made
    // by anyone.
    int quota = needed / masters;
    if (needed % masters > rank) ++quota;
    return std::min(quota, perPlayer);
}

// Every client works out alone how many bots it should host for this team and moves one bot
// towards that number per call. There is no message to agree on it, so the clients must reach the
// same list of masters in the same order.
void BattleControllerScript::BotBalanceTeam(int balanceTeam) {
    int maxPlayers = Velk::GPS ? Velk::GPS->getGameTypeConfig(gameType).playersMax : kDefaultPlayersMax;
    bool botSub = BotSubType(RoomSubType());
    _botMasters.clear();
    int humans = 0;
    bool allReady = true;
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        std::shared_ptr<PlayerInfo> row = InternPlayerInfo(player);
        if (player->IsInactive() || !row->ps) allReady = false;
        if (row->Team == balanceTeam) {
            _botMasters.push_back(player);
            ++humans;
        } else if (botSub) {
            // In a room type with bots, players of the other team share the hosting too, so a team
            // without a single human can still be filled. They do not count as humans of this
            // team.
            _botMasters.push_back(player);
        }
    }
    int target = gameMode == GameMode::teams ? maxPlayers / 2 : maxPlayers;
    // The bots arrive gradually while the warm-up of a room that is not private runs out.
    if (gameTypeController && gameTypeController->isWarmup() && !RoomKey::IsClosed(RoomSubType())) {
        target = WarmupBotTarget(target, gameTypeController->warmupTimeLeft, gameTypeController->waitWarmupTimeout);
    }
    // One player who is inactive or has no pawn yet holds up the step, as the number of humans per
    // team is not settled until then.
    if (!allReady) return;
    std::shared_ptr<KelvorPlayer> local = OrdaneNetwork::player();
    int mine = static_cast<int>(std::count_if(_bots.begin(), _bots.end(), [&](const auto& entry) {
        return entry.second->realOwner == local && BotTeam(entry.second) == balanceTeam;
    }));
    if (_botMasters.empty()) return;
    // Sorting by player id gives every client the same order, and with it a rank of its own.
    // Otherwise two clients could both claim the bot left over by the division.
    std::sort(_botMasters.begin(), _botMasters.end(),
              [](const auto& x, const auto& y) { return KelvorPlayerSortFunc(x, y) < 0; });
    auto at = std::find(_botMasters.begin(), _botMasters.end(), local);
    if (at == _botMasters.end()) return;
    int rank = static_cast<int>(at - _botMasters.begin());
    int masters = static_cast<int>(_botMasters.size());
    // Humans take places first: a target of 5 with 2 humans needs 3 bots, and with 6 humans it
    // needs 0 rather than -1.
    int needed = std::max(0, target - humans);
    int quota = BotQuota(needed, masters, rank, BotConfig::botConfig().onlineBotsPerPlayer);
    if (quota < mine) {
        RemoveMyBot(balanceTeam);
    } else if (quota > mine) {
        // This counts the bots of both teams and all hosts, while the quota covers one team and
        // one host.
        if (static_cast<int>(_bots.size()) < maxPlayers) {
            SpawnBot(balanceTeam);
        } else {
            engine::LogError(kSpawnError, local ? local->NickName() : "", mine, quota - mine, needed,
                             static_cast<float>(needed % masters), quota);
        }
    }
}

engine::Routine BattleControllerScript::_SpawnBots0() {
    co_await engine::Seconds(0.2f);
    int maxPlayers = Velk::GPS ? Velk::GPS->getGameTypeConfig(gameType).playersMax : kDefaultPlayersMax;
    int n = std::min(BotConfig::botConfig().offlinePlayersMax, maxPlayers);
    for (int i = 0; i < n; ++i) {
        // Teams alternate with i. With ten places and team 1 as the opposite team, i = 0 is
        // skipped, which leaves four bots for team 0 beside the player and five for team 1.
        int t = gameMode == GameMode::teams ? i & 1 : 0;
        // The local player takes one place of its own team.
        if (i < 2 && t != DetectOppositeTeam()) continue;
        SpawnBot(gameMode == GameMode::shooter ? -1 : t);
        co_await engine::Seconds(engine::Rng().Range(0.1f, 1.f));
    }
}

std::vector<int> BattleControllerScript::BotTransferOffers(int bots, int players, int handed) {
    std::vector<int> offers;
    if (players <= 0) return offers;
    // Eleven bots for two players are 5.5 each, rounded to 6, so bots are handed over; ten for two
    // are 5 and nothing moves.
    int perPlayer = static_cast<int>(std::nearbyint(static_cast<double>(bots) / players));
    if (perPlayer < kTransferFrom) return offers;
    int k = 0;
    // The first perPlayer bots stay, marked -1, and the rest go round the players starting from
    // index 1. Nine bots handed in with 6 per player and 2 players give six times -1, then 1, 0,
    // 1.
    for (int i = 0; i < handed; ++i) offers.push_back(i < perPlayer ? -1 : ++k % players);
    return offers;
}

void BattleControllerScript::TransferBots() {
    std::vector<std::shared_ptr<KelvorPlayer>> players = OrdaneNetwork::playerList();
    std::vector<std::shared_ptr<KelvorBotPlayer>> mine;
    for (const auto& [key, record] : _bots) {
        engine::Ref<PlayerScript> pawn = record->TagObject.As<PlayerScript>();
        engine::Ref<KelvorView> view = pawn ? pawn->kelvorView() : nullptr;
        // Only bots on a scene view that are hosted here can be offered. One that still uses an id
        // from its host's own block stays with that host.
        if (view && view->isSceneView() && record->realOwner && record->realOwner->IsLocal()) mine.push_back(record);
    }
    std::vector<int> offers = BotTransferOffers(static_cast<int>(_bots.size()), static_cast<int>(players.size()),
                                                static_cast<int>(mine.size()));
    for (std::size_t i = 0; i < offers.size(); ++i) {
        if (offers[i] < 0) continue;
        const std::shared_ptr<KelvorPlayer>& candidate = players[static_cast<std::size_t>(offers[i])];
        // The offers go round all players, this one included. A bot that falls to the local player
        // or to an inactive one simply stays here.
        if (candidate->IsLocal() || candidate->IsInactive()) continue;
        engine::Ref<PlayerScript> pawn = mine[i]->TagObject.As<PlayerScript>();
        engine::Ref<KelvorView> view = pawn ? pawn->kelvorView() : nullptr;
        if (view) OrdaneNetwork::networkingPeer()->TransferOwnership(*view, candidate->ID());
    }
}

// Expects the view, the new owner and the old owner, in that order. The bot's record follows the
// new owner on every client, while the script that drives the bot is removed on the old host and
// attached on the new one.
void BattleControllerScript::OnOwnershipTransfered(const engine::Array& viewAndPlayers) {
    if (viewAndPlayers.size() < 3) return;
    engine::Ref<KelvorView> view = engine::FromValue<engine::Ref<KelvorView>>(viewAndPlayers[0]).value_or(nullptr);
    if (!view || view->ObservedComponents.empty()) return;
    engine::Ref<PlayerScript> pawn = view->ObservedComponents.front().As<PlayerScript>();
    if (!pawn) return;
    std::shared_ptr<KelvorPlayer> newOwner = viewAndPlayers[1].AsRecord<KelvorPlayer>();
    std::shared_ptr<KelvorPlayer> oldOwner = viewAndPlayers[2].AsRecord<KelvorPlayer>();
    if (auto record = std::dynamic_pointer_cast<KelvorBotPlayer>(pawn->owner())) record->realOwner = newOwner;
    if (oldOwner && oldOwner->IsLocal()) {
        pawn->viewType = 1;
        if (pawn->localBot) {
            pawn->localBot->SetEnabled(false);
            engine::Destroy(pawn->localBot);
            // The reference is cleared along with the script, because the check for localBot
            // decides whether a script is attached when the bot comes back to this client.
            pawn->SetLocalBot({});
        }
    }
    if (newOwner && newOwner->IsLocal()) {
        pawn->viewType = 0;
        if (!pawn->localBot) BotScript::Attach(*pawn, true);
    }
}

void BattleControllerScript::BotHostLeft(const std::shared_ptr<KelvorPlayer>& host) {
    if (!host) return;
    // The host's bots are collected first, since _RemoveBot erases from _bots and must not run
    // inside a loop over it.
    std::vector<std::shared_ptr<KelvorBotPlayer>> hosted;
    for (const auto& [key, record] : _bots) {
        if (record->realOwner == host) hosted.push_back(record);
    }
    for (const std::shared_ptr<KelvorBotPlayer>& record : hosted) {
        if (record->sceneViewId == 0) {
            _RemoveBot(record);
            continue;
        }
        std::shared_ptr<KelvorPlayer> master = OrdaneNetwork::masterClient();
        record->realOwner = master;
        engine::Ref<PlayerScript> pawn = record->TagObject.As<PlayerScript>();
        if (!pawn) continue;
        // The old id came from the block of the player who left, so the view moves to the scene id
        // reserved when the bot was made. Every client does this, but only the new master attaches
        // the script.
        if (engine::Ref<KelvorView> view = pawn->kelvorView()) view->SetViewID(record->sceneViewId);
        if (master && master->IsLocal()) {
            pawn->viewType = 0;
            if (!pawn->localBot) BotScript::Attach(*pawn, true);
        }
    }
}

void BattleControllerScript::SpawnMyBot() {
    std::shared_ptr<KelvorPlayer> local = OrdaneNetwork::player();
    bool hosting = std::any_of(_bots.begin(), _bots.end(), [&](const auto& entry) {
        return entry.second->realOwner && entry.second->realOwner == local;
    });
    // Does nothing when this client already hosts a bot of either team, or has no pawn of its own.
    if (hosting || !ps) return;
    SpawnBot(DetectOppositeTeam());
    _nextBotBalance = engine::Time::now() + kMyBotPause;
}

void BattleControllerScript::BlockBotBalanceByTime(float time, bool isRival) {
    float until = engine::Time::now() + time;
    if (isRival) {
        _nextRivalBotBalance = until;
    } else {
        _nextBotBalance = until;
    }
}

int BattleControllerScript::KelvorPlayerSortFunc(const std::shared_ptr<KelvorPlayer>& x,
                                                 const std::shared_ptr<KelvorPlayer>& y) {
    // Sorts by ascending id, with a missing player counted as id 0.
    return (x ? x->ID() : 0) - (y ? y->ID() : 0);
}

void BattleControllerScript::ChangeQualityAllBots() {
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (row->ps) row->ps->ChangeQuality();
    }
}

void BattleControllerScript::AppendBotRows() {
    for (const auto& [key, record] : _bots) {
        std::shared_ptr<PlayerInfo> row = InternPlayerInfo(record);
        // Bots carry -1 in place of an online id. Their pawn is looked up anew each time, so a row
        // follows a bot whose pawn has changed or gone, and the search below keeps a second call
        // from adding the row twice.
        row->onlineId = -1;
        row->ps = record->TagObject.As<PlayerScript>();
        if (std::find(playersInfo.begin(), playersInfo.end(), row) == playersInfo.end()) playersInfo.push_back(row);
    }
}

}  // namespace velk
