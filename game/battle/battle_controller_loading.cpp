// The battle from the scene's load to its start: the mode controller, the map and the players made ready, the battle
// clock published, and the per-frame loop that runs the battle once it has begun.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/host/preferences.h"
#include "engine/host/window.h"
#include "engine/input/input.h"
#include "engine/render/quality.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/bots/bot_config.h"
#include "game/ai/bots/bot_script.h"
#include "game/backend/content_delivery.h"
#include "game/backend/game_params_script.h"
#include "game/backend/quick_slots.h"
#include "game/backend/rating_config.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/battle/modes/mode_factory.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/shooter_controllers.h"
#include "game/battle/modes/team_controllers.h"
#include "game/battle/spectator.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/core/velk_quality.h"
#include "game/hud/ui_hud.h"
#include "game/net/ordane_network.h"
#include "game/platform/i_platform.h"
#include "game/platform/velk_analytics.h"
#include "game/platform/xads.h"
#include "game/player/player_script.h"
#include "game/ui/framework/menu_roots.h"
#include "game/weapons/projectiles/net_grenade.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

constexpr float kMapPoll = 0.2f;          // seconds between looks at the map download
constexpr float kSettleAfterLoad = 1;     // seconds the map scene settles before the players are made ready
constexpr float kFPSReportDelay = 120;    // seconds after the start
constexpr int kDefaultGameMaxTime = 600;  // seconds, when the game type has no row
// Wake and Start both compare the object's name with this, so renaming the object in a scene
// changes whether its controller runs.
constexpr std::string_view kDormantName = "GameController";
constexpr float kNoRespawnHeight = 40;

// The names go to analytics and to the ad setup. The type can come from a room property cast from
// a plain number, so a value outside the enum is possible and gives "unknown".
std::string_view GameTypeName(GameType type) {
    switch (type) {
        case GameType::dynamic: return "dynamic";
        case GameType::survival: return "survival";
        case GameType::shooter: return "shooter";
        case GameType::teams: return "teams";
        case GameType::mission: return "mission";
        case GameType::captureTheFlag: return "captureTheFlag";
        case GameType::dominating: return "dominating";
        case GameType::bomb: return "bomb";
        case GameType::clanwar: return "clanwar";
        case GameType::gungame: return "gungame";
        case GameType::knives: return "knives";
        case GameType::snipers: return "snipers";
        case GameType::bunnyhop: return "bunnyhop";
        case GameType::random: return "random";
        case GameType::duel: return "duel";
        case GameType::battleroyale: return "battleroyale";
        case GameType::shootingRange: return "shooting_range";
    }
    return "unknown";
}

std::string_view ProcessName(GameProcess process) {
    switch (process) {
        case GameProcess::start: return "start";
        case GameProcess::game: return "game";
        case GameProcess::restart: return "restart";
        case GameProcess::end: return "end";
    }
    return "unknown";
}

// Null means either no room or no such key; callers treat the two alike. The pointer leads into
// the room's properties, so use it at once and do not keep it across a wait.
const engine::Value* RoomProperty(std::string_view key) {
    Room* room = OrdaneNetwork::room();
    return room ? room->CustomProperties().FindText(key) : nullptr;
}

const engine::Value* PlayerProperty(const KelvorPlayer& player, std::string_view key) {
    return player.CustomProperties().FindText(key);
}

// Null without a server script; the loading routine then skips the downloads and loads the scene
// directly.
ContentDelivery* Content() { return Velk::SS ? ContentDelivery::Of(*Velk::SS.get()) : nullptr; }

}  // namespace

void BattleControllerScript::TimeText::Describe(engine::Type<TimeText>& type) {
    type.Field("oneendtime", &TimeText::oneendtime).Field("tridzatendtime", &TimeText::tridzatendtime);
}

// Assigning a phase goes through here, so each change leaves a line in the log, even when the
// phase stays the same.
GameProcessValue& GameProcessValue::operator=(GameProcess next) {
    value = next;
    engine::Log("_gameProcess = {}", ProcessName(next));
    return *this;
}

// Claims the global controller slot and hooks up the window and network callbacks. Start checks
// the slot again, and Destroy undoes these steps.
void BattleControllerScript::Wake() {
    // A copy of the controller that a map scene keeps for itself stays dormant. So does a map's practice battle
    // when the map is loaded beside a battle that runs already: its whole object, interface and all, stays off.
    bool besideBattle = Velk::BCS && Velk::BCS.get() != this;
    if (object()->name() == kDormantName || besideBattle) {
        SetEnabled(false);
        if (battleCamera) battleCamera->SetActive(false);
        if (besideBattle) object()->SetActive(false);
        return;
    }
    // Taken before the players table is built and the callbacks are added, so code reached from
    // them finds this controller in the slot.
    Velk::BCS.Take(this);
    cachedGravity = gravity;
    RebuildPlayersTable(true);
    // The handler captures a bare this, so Destroy has to remove it before the controller goes
    // away.
    engine::Window::Instance().focusChanged.Add(this, [this](bool focused) { OnApplicationPause(!focused); });
    eventListener = OrdaneNetwork::AddEventListener({this, [this](std::uint8_t code, const engine::Value& content,
                                                                  int sender) { OnEvent(code, content, sender); }});
}

// Works out what is to be played, then hands over to the loading routine. The order matters: the
// game type must be final before the limits, the mode and the controller are derived from it.
void BattleControllerScript::Start() {
    engine::Ref<BattleControllerScript> self(this);
    VelkQuality::cachedLevel = engine::Quality::level();
    // The copies that Wake left dormant stop here as well; otherwise a second controller could
    // create a room or load the map again.
    if (object()->name() == kDormantName || Velk::BCS.get() != this) return;
    if (hud) hud->object()->SetActive(false);
    gameProcess = GameProcess::start;
    // A caption that is already set wins over this default.
    if (endGameCapture.empty()) endGameCapture = Localize::T("BCS_end_round");
    FPStimeleft = FPSupdateInterval;
    // The slots start at 60 so that the early means are not pulled towards zero. FPSworst keeps
    // the lowest mean, so zeros here would spoil it for the whole battle.
    FPSarray.fill(60);
    // A battle scene opened without a room, such as a map's practice battle, plays in an offline room of its own on
    // the map it is in.
    if (!OrdaneNetwork::inRoom()) {
        // Offline mode goes first so that the room created next is a local one.
        OrdaneNetwork::SetOfflineMode(true);
        OrdaneNetwork::CreateRoom("practice");
        // Without a controller of its own, the practice battle enters the pawn at once and has no clock.
        if (!gameTypeController) gameTypeController = object()->Get<GameTypeControllerBase>();
        if (!gameTypeController) gameTypeController = object()->Add<PracticeController>();
        if (hud) {
            // The HUD was switched off above, and this path skips the loading routine that would
            // switch it back on.
            hud->object()->SetActive(true);
            hud->Init();
        }
        BeginGame();
        return;
    }
    ObjectsHolderScript::TempMap* map = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap.get() : nullptr;
    gameType = map ? map->gameType : GameType::shooter;
    if (gameType == GameType::dynamic) {
        // A dynamic room carries its real type under "!g"; when the property is missing the battle
        // is played as shooter.
        const engine::Value* dynamicType = RoomProperty("!g");
        gameType = static_cast<GameType>(dynamicType ? dynamicType->AsInt() : static_cast<int>(GameType::shooter));
    }
    // Sent after the dynamic type is resolved, so the backend gets the type that is really played.
    if (Velk::GPS && OrdaneNetwork::room())
        Velk::GPS->SendBeginLevel(OrdaneNetwork::room()->Name(), static_cast<int>(gameType));
    ReadGameLimits();
    gameMode = GameModeFromGameType(gameType);
    if (gameType == GameType::mission && map) {
        _missionId = map->missionId;
        missionType = map->missionType;
    }
    CreateController();
    // Set before the routine and the timer start: it keeps Update from running battle frames, and
    // CancelPending reads it to tell whether the map is still loading.
    isLoadingWorldChanges = true;
    StartRoutine(_LoadingLevelOrScene());
    // The name is what BeginGame cancels the call by, so both strings must match. If loading
    // outlasts the timeout, CancelPending returns to the menu.
    CallLater(
        cancelPendingTimeout,
        [self] {
            if (self) self->CancelPending();
        },
        "CancelPending");
}

// Settles the limits in layers, each overriding the one before: the default of 600 seconds, the
// row of the game type, then the row for the player's rank group. In each list the first matching
// row wins. The score limit is set by the rank row alone.
void BattleControllerScript::ReadGameLimits() {
    _gameMaxTime = kDefaultGameMaxTime;
    if (!Velk::GPS) return;
    for (const GameTypeConfig& row : Velk::GPS->gameTypeConfig) {
        if (row.gametype != gameType) continue;
        damegeDelay = row.damegeDelay;
        _gameMaxTime = row.gameMaxTime;
        break;
    }
    if (!Velk::GPS->ratingRewardsConf) return;
    RatingType group = Velk::GPS->playerRankGroup();
    for (const RatingConfigObj::RankGameLimit& row : Velk::GPS->ratingRewardsConf->gameTypeRankLimit) {
        if (row.ratingType != group || row.gametype != gameType) continue;
        // Minutes become whole seconds, rounded to the nearest: 7.5 gives 450, and 2.51 gives
        // 150.6, so 151.
        _gameMaxTime = static_cast<int>(std::nearbyint(row.gameMaxTimeMinutes * 60));
        _gameMaxScore = row.gameMaxScore;
        break;
    }
}

// A controller already placed on the object wins over the one the factory would make. The result
// can be null, which is why other methods test gameTypeController before using it.
void BattleControllerScript::CreateController() {
    gameTypeController = object()->Get<GameTypeControllerBase>();
    if (!gameTypeController) gameTypeController = CreateModeController(*object(), gameType);
    if (!gameTypeController) return;
    // The mission settings go in before Precache, so the mode already has them when it prepares
    // its content.
    if (gameType == GameType::mission && Velk::OH && Velk::OH->tempMap)
        gameTypeController->configure(Velk::OH->tempMap->missionConfig);
    gameTypeController->Precache();
}

// Runs over many frames: download, add the map scene, let it settle, check the players, begin.
// Start has set isLoadingWorldChanges beforehand.
engine::Routine BattleControllerScript::_LoadingLevelOrScene() {
    ObjectsHolderScript::TempMap* map = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap.get() : nullptr;
    // The loading flag stays set on this way out, so the CancelPending timer later takes an online
    // player back to the menu.
    if (!map) {
        engine::LogError("The battle has no room record to load its map from");
        co_return;
    }
    // Copied because the name is used again after the waits, when the room record may have been
    // replaced.
    std::string mapName = map->mapName;
    engine::Log("Loading Map: {}", map->Id);
    if (ContentDelivery* content = Content()) {
        content->downloadMap(mapName, {});
        // The world builds from the block file, which the scene of the map does not carry.
        content->downloadMapBytes(mapName, {});
        while (content->loadingMap) co_await engine::Seconds(kMapPoll);
    }
    // Added beside the battle scene instead of replacing it, since this controller and its routine
    // live there.
    co_await engine::LoadScene(mapName, engine::SceneMode::Add);
    _levelLoadedAt = engine::Time::now();
    // From here the timeout no longer throws the player out, and Update runs battle frames
    // although BeginGame is still to come. The phase is start until then, so the pause, the menu
    // key and the connection check stay idle.
    isLoadingWorldChanges = false;
    co_await engine::Seconds(kSettleAfterLoad);
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        if (player) PrecachePlayer(*player, false);
        // One player per frame spreads the work, so a full room does not cause one long hitch.
        co_await engine::NextFrame();
    }
    if (Velk::OH) Velk::OH->EndLoading();
    if (hud) hud->object()->SetActive(true);
    BeginGame();
    // Comes last, so that messages held back until now meet a mode that is bound and has begun.
    OrdaneNetwork::SetIsMessageQueueRunning(true);
}

// Returns false for a malformed setup and logs the nickname. A missing or null "fi" or "@s"
// passes; otherwise "fi" must be bytes and "@s" a number, so a text in "@s" fails. With needLooks
// both "@s" and "@c" must be present as well. The callers here ignore the result, so a bad setup
// does not keep a player out.
bool BattleControllerScript::PrecachePlayer(const KelvorPlayer& player, bool needLooks) {
    // Templates load on first use, so making a player ready means checking what its properties name.
    const engine::Value* slots = PlayerProperty(player, "fi");
    const engine::Value* skin = PlayerProperty(player, "@s");
    const engine::Value* clothes = PlayerProperty(player, "@c");
    bool good = !(slots && !slots->isNull() && slots->kind() != engine::Value::Kind::Bytes);
    good = good && !(skin && !skin->isNull() && !skin->isNumber());
    if (needLooks) good = good && skin && clothes;
    if (!good) engine::Log("Bad character setup {}", player.NickName());
    return good;
}

// Reached from three places: the practice battle in Start, the end of the loading routine, and
// Update after the world was loaded again. It may therefore run more than once on the same
// controller.
void BattleControllerScript::BeginGame() {
    CancelCalls("CancelPending");
    ObjectsHolderScript::TempMap* map = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap.get() : nullptr;
    // The number of this battle, counting from 1; the next one is stored further down. With 5
    // stored, this battle is 5 and 6 is saved. EndGame reads the copy in the profile, so the start
    // and finish events carry the same number.
    int battleCount = engine::Preferences::GetInt("battleCount", 1);
    if (Velk::GPS) Velk::GPS->battleCount = battleCount;
    _gameTypeStr = GameTypeName(gameType);
    _timeInGame = engine::Time::now();
    if (map) {
        engine::Table start{{engine::Value("game_mode "), engine::Value(_gameTypeStr)},
                            {engine::Value("level_name"), engine::Value(map->mapName)},
                            {engine::Value("level_count"), engine::Value(std::to_string(battleCount))}};
        GameParamsScript::SendAnalyticsMobile("level_start", start);
        XADS::SetUpGameInfo(map->mapName, _gameTypeStr);
    }
    engine::Preferences::SetInt("battleCount", battleCount + 1);
    // Team modes do not join the channel here; voiceJoinPending is set for every mode.
    if (gameMode != GameMode::teams && voiceChannel) JoinChannel();
    voiceJoinPending = true;
    if (Velk::IS) Velk::IS->PrepareItems();
    BeginBots();
    engine::Log("Enter Game: master - {}",
                OrdaneNetwork::masterClient() ? OrdaneNetwork::masterClient()->NickName() : "");
    RebuildPlayersTable(true);
    if (menu) menu->SetActive(false);
    if (hud) hud->Init();
    if (engine::Ref<engine::Component> music = Velk::MM.As<engine::Component>())
        music->object()->Send("ChangeMusic", engine::Value(engine::Rng().Range(1, 4)));
    // Unscaled, like gameTime, so slowed or stopped game time does not stretch the round.
    gameStartTime = static_cast<float>(engine::Time::unscaledNow());
    // An offline match with bots can be shortened but not lengthened: with a limit of 600 seconds
    // and a cap of 5 minutes it lasts 300. Gungame keeps its full time.
    if (OfflineBotMatch() && gameType != GameType::gungame) {
        _gameMaxTime =
            std::min(_gameMaxTime, static_cast<int>(BotConfig::botConfig().maxOfflineRoundTimeMinutes * 60.f));
    }
    // The start loses its fraction here: a start at 35.8 with 600 seconds ends at 635.
    gameEndTime = _gameMaxTime + static_cast<int>(gameStartTime);
    // The mode is bound before the parameters are sent or asked for, so that the exchange below
    // already has it.
    NO->Bind(gameTypeController.get());
    // The master writes the clock for the whole room; clients take it up in
    // OnKelvorCustomRoomPropertiesChanged.
    if (OrdaneNetwork::isMasterClient()) StartRoutine(SetTimeToProps());
    // The master gives out the game parameters, while everyone else asks for them and for the
    // state of the mission.
    if (OrdaneNetwork::isMasterClient()) {
        NO->SendNewGameParams();
    } else {
        NO->SendMeGameParams();
        NO->GetMissionState();
    }
    // A multiplier of zero or less leaves the gravity as it is. The cached value is updated too,
    // so that both agree.
    if (Velk::WHS && Velk::WHS->gravityMul > 0) {
        gravity *= Velk::WHS->gravityMul;
        cachedGravity = gravity;
    }
    if (gameTypeController) {
        gameTypeController->BeginGame();
        // The matchmaker marks rooms of every type; the type's own row decides whether its battle waits.
        static const std::vector<GameTypeConfig> kNoRows;
        // The mere presence of "wrmu" counts, not its value. Exactly one of the two calls below
        // follows, so a mode without a warmup still gets its PostWarmUp.
        if (modes::BattleHasWarmup(gameType, RoomProperty("wrmu") != nullptr,
                                   Velk::GPS ? Velk::GPS->gameTypeConfig : kNoRows)) {
            gameTypeController->StartWarmup();
        } else {
            gameTypeController->PostWarmUp();
        }
    }
    BotScript::ResetBotNames();
    if (_missionId == 1) StartTutorial();
    // The report is sent once per quality level: FPSStats stores the level it reported, and the
    // default of -1 makes the first battle differ.
    if (engine::Quality::level() != engine::Preferences::GetInt("FPSStats", -1)) {
        engine::Ref<BattleControllerScript> self(this);
        CallLater(
            kFPSReportDelay,
            [self] {
                if (self) self->FPSStats();
            },
            "FPSStats");
    }
}

// Publishes when the battle began and how long it lasts. It waits frame by frame while the server
// clock reads 0, since a start of 0 would put every client's clock far off.
engine::Routine BattleControllerScript::SetTimeToProps() {
    while (OrdaneNetwork::ServerTimestamp() == 0) {
        engine::Log("Server time is 0. Fetching timestamp");
        co_await engine::NextFrame();
        engine::Log("ServerTimeStamp fetched: {}", OrdaneNetwork::ServerTimestamp());
    }
    // Fetched after the wait, because the room may have been left in the meantime.
    Room* room = OrdaneNetwork::room();
    if (!room) co_return;
    engine::Table clock;
    // The unsigned timestamp is stored as a signed 32-bit number: 3000000000 becomes -1294967296.
    // The reader casts it back to unsigned and gets the same value.
    clock.Set(engine::Value("!t"), engine::Value(static_cast<std::int32_t>(OrdaneNetwork::ServerTimestamp())));
    // In milliseconds, so 600 seconds are written as 600000. It travels in the same table as the
    // start, because the reader takes the length only from a change that also holds "!t".
    clock.Set(engine::Value("!et"), engine::Value(static_cast<std::int32_t>(_gameMaxTime * 1000)));
    room->SetCustomProperties(clock);
}

// Gives up on a map that is still loading when the timeout fires. An offline battle keeps waiting.
void BattleControllerScript::CancelPending() {
    engine::Log("Timeout: CancelPending");
    if (isLoadingWorldChanges && !OrdaneNetwork::offlineMode()) LoadMainMenu();
}

// The flag goes up first: Update then stops the battle frames and waits for NO to report
// worldChangesLoaded before it begins the battle again.
void BattleControllerScript::LoadMap() {
    isLoadingWorldChanges = true;
    NO->LoadMap();
}

// Seconds since gameStartTime, which the room clock and MissionSetParams may move, so the value
// can jump when either arrives.
float BattleControllerScript::gameTime() const {
    return static_cast<float>(engine::Time::unscaledNow()) - gameStartTime;
}

// Flipping the lowest bit swaps teams 0 and 1. Before the pawn exists, the mode is asked which
// team the player would get; with no team mode the answer is 0.
int BattleControllerScript::DetectOppositeTeam() const {
    if (gameMode != GameMode::teams) return 0;
    if (ps) return ps->team ^ 1;
    auto* teams = dynamic_cast<TeamControllerBase*>(gameTypeController.get());
    return teams ? teams->DetectTeam() ^ 1 : 0;
}

// The balance is capped just when a bomb mode with a config is running: with a maxBalance of
// 10000, 12000 becomes 10000. Elsewhere the amount is taken as given.
void BattleControllerScript::SetShopMoney(int money) {
    BombController* bomb = BombController::controller();
    _shopMoney = bomb && BombController::config ? std::min(money, BombController::config->maxBalance) : money;
}

// Runs either the battle or the wait for a reloaded world, never both in one frame. Explosions
// expire in both cases.
void BattleControllerScript::Update() {
    if (!isLoadingWorldChanges) {
        BattleFrame();
        SampleFrameRate();
    } else if (NO && NO->worldChangesLoaded) {
        // The world was loaded again after LoadMap: everyone is made ready at once, and the battle begins anew.
        NO->worldChangesLoaded = false;
        for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
            if (player) PrecachePlayer(*player, true);
        }
        isLoadingWorldChanges = false;
        if (Velk::OH) Velk::OH->EndLoading();
        BeginGame();
    }
    ExpireExplosions();
}

void BattleControllerScript::BattleFrame() {
    float now = engine::Time::now();
    // The table rebuild and the search for monsters by tag are spaced out by the refresh interval
    // instead of running each frame, and both stop once the battle is over or a round restarts.
    if (now - _lastRefreshPlayersTable > refreshPlayersTableDeltaTime &&
        (gameProcess == GameProcess::start || gameProcess == GameProcess::game)) {
        RebuildPlayersTable(false);
        currentNumMonsters = static_cast<int>(engine::FindTagged("Monster").size());
    }
    bool menuOpen = Lox2UI::menuShown();
    // A picture of the tutorial waits for a click, as a menu does.
    if (ps && gameProcess == GameProcess::game) ps->SetPaused(menuOpen || TutorialWaitsForClick());
    TutorialMenuShown(menuOpen);
    // After the end the result screens lie over the battle, without the HUD.
    if (hud && gameProcess != GameProcess::end)
        hud->object()->SetActive(!menuOpen && !(Velk::OH && Velk::OH->emptyScreen));
    bool menuKey = engine::Input::KeyDown("Escape") || engine::Input::KeyDown("`");
    if (menuKey && gameProcess == GameProcess::game && menu) {
        // Holds the state before the key press. With the menu open it is true, so the pawn is
        // unpaused and the menu closes; with the menu closed it is false, so the pawn pauses and
        // the menu opens.
        showMenu = menuOpen;
        if (ps) ps->SetPaused(!showMenu);
        menu->SetActive(!showMenu);
    }
    // Between rounds too: nothing would restart the round without the room.
    bool running = gameProcess == GameProcess::game || gameProcess == GameProcess::restart;
    if (running && !OrdaneNetwork::connected()) {
        if (battleCamera) battleCamera->SetActive(true);
        // EndGame sets the phase to end, so a lost connection is not handled again on the next
        // frame. A spectator or a running rejoin does not end the battle.
        if (!_spectator && !rejoin) EndGame(EndGameType::netError);
    }
    // Called in every phase, after the end too, so the mode has to check the phase for itself.
    if (gameTypeController) gameTypeController->BattleUpdate();
}

void BattleControllerScript::SampleFrameRate() {
    float delta = engine::Time::unscaledDelta();
    // A frame without elapsed time would divide by zero below.
    if (delta <= 0) return;
    FPStimeleft -= delta;
    // At normal speed a frame of 0.02 seconds adds 50; the sum divided by the number of frames
    // gives the sample for the interval.
    FPSaccum += engine::Time::scale() / delta;
    FPSframes += 1;
    if (FPStimeleft > 0) return;
    // The index keeps growing and the remainder picks the slot, so the newest sample replaces the
    // oldest.
    FPSarray[static_cast<std::size_t>(FPSnumInArray % kFPSSamples)] = FPSaccum / static_cast<float>(FPSframes);
    FPSnumInArray += 1;
    float mean = std::accumulate(FPSarray.begin(), FPSarray.end(), 0.0f) / kFPSSamples;
    // This is the lowest mean over the window, not the lowest single sample, so one short hitch
    // hardly moves it. EndGame reports it by range.
    FPSworst = std::min(FPSworst, mean);
    FPSaccum = 0;
    FPSframes = 0;
    FPStimeleft = FPSupdateInterval;
}

// Puts the player into the world at a random respawn place and starts the game phase.
void BattleControllerScript::EnterGame() {
    if (battleCamera) battleCamera->SetActive(false);
    std::vector<engine::Ref<engine::Object>> places = engine::FindTagged("Respawn");
    // A map without such a place drops the player in from above its middle.
    engine::Vec3 position{0, kNoRespawnHeight, 0};
    engine::Quat rotation{1, 0, 0, 0};
    if (!places.empty()) {
        const engine::Ref<engine::Object>& place = engine::Rng().Pick(places);
        position = place->position();
        rotation = place->rotation();
    }
    // Stays empty for a spectator or when the pawn could not be made. The phase becomes game all
    // the same, so code that runs during the battle must test ps.
    ps = CreatePlayer(position, rotation);
    gameProcess = GameProcess::game;
}

// Returns the existing pawn when there is one, so a second call does not put another into the
// room. An empty result means a spectator or a failure.
engine::Ref<PlayerScript> BattleControllerScript::CreatePlayer(engine::Vec3 position, engine::Quat rotation) {
    if (ps) {
        engine::LogError("Duplicate player");
        return ps;
    }
    // The property names one player by UID. That player gets a spectator in place of a pawn;
    // everyone else falls through and gets a pawn.
    if (const engine::Value* watcher = RoomProperty("spectator"); watcher && !watcher->isNull()) {
        if (_spectator) return {};
        if (Velk::SN && watcher->ToString() == Velk::SN->playerUID()) {
            CreateSpectator(position, rotation);
            return {};
        }
    }
    // Reached with a spectator just when the room no longer names one, so the old spectator makes
    // way for a pawn.
    if (_spectator) {
        engine::Destroy(_spectator->object());
        _spectator = nullptr;
    }
    engine::Ref<engine::Object> made = OrdaneNetwork::Instantiate(playerTemplate, position, rotation);
    if (!made) return {};
    engine::Ref<PlayerScript> pawn = made->Get<PlayerScript>();
    if (!pawn) {
        engine::LogError("The player template {} has no PlayerScript", playerTemplate);
        return {};
    }
    pawn->Init();
    made->SetLocalRotation(rotation);
    return pawn;
}

// Remote calls go to NO, code 0 is handled here, and any other code is passed to the mode.
void BattleControllerScript::OnEvent(std::uint8_t code, const engine::Value& content, int sender) {
    switch (code) {
        case NetworkObject::RPCEVENT:
            // A remote call may arrive as a table or as an array; content of another kind is
            // dropped.
            if (content.isTable()) NO->ExecuteRpc(content.AsTable(), sender);
            if (content.isArray()) NO->ExecuteRpc(content.AsArray(), sender);
            break;
        case 0: {
            std::shared_ptr<KelvorPlayer> master = OrdaneNetwork::masterClient();
            // A team is accepted from the current master alone, so another player cannot move this
            // one to a different team.
            if (!master || master->ID() != sender || !content.isNumber()) return;
            engine::Table team;
            team.Set(engine::Value("t"), engine::Value(content.AsInt()));
            // Published as a player property, so the other clients learn the team as well.
            OrdaneNetwork::SetPlayerCustomProperties(engine::Value(std::move(team)));
            break;
        }
        default:
            if (gameTypeController) gameTypeController->OnEvent(code, content, sender);
            break;
    }
}

// Milliseconds between two readings of a 32-bit clock. After a wrap, a start of 4294967000 and a
// now of 500 give 295 + 500 = 795. If now is merely a little behind, say 900 against a start of
// 1000, the sum read as signed is -101 and becomes 0, not a span of weeks.
std::int64_t BattleControllerScript::ElapsedSinceStart(std::uint32_t start, std::uint32_t now) {
    if (now >= start) return static_cast<std::int64_t>(now - start);
    // The clock wrapped at 2^32 - 1 after the start was written.
    auto elapsed = static_cast<std::int32_t>((0xFFFFFFFFu - start) + now);
    return std::max<std::int64_t>(elapsed, 0);
}

// Bots and NO see every change first. The clock is touched just when the change holds "!t", so
// other properties do not shift the time.
void BattleControllerScript::OnKelvorCustomRoomPropertiesChanged(const engine::Value& changed) {
    if (changed.kind() != engine::Value::Kind::Table) return;
    const engine::Table& keys = changed.AsTable();
    BotPropertiesChanged(keys);
    NO->OnUpdateState(keys);
    Room* room = OrdaneNetwork::room();
    if (!room || !keys.FindText("!t")) return;
    const engine::Value* start = room->CustomProperties().FindText("!t");
    if (!start || !start->isNumber()) return;
    std::int64_t elapsed = ElapsedSinceStart(static_cast<std::uint32_t>(start->AsInt64()),
                                             static_cast<std::uint32_t>(OrdaneNetwork::ServerTimestamp()));
    std::int64_t elapsedSeconds = elapsed / 1000;  // whole seconds, as every client counts them
    // The start is moved into the past on the local clock. With 12900 ms elapsed and a local time
    // of 100.5, 12 whole seconds count and the start is 88.5.
    gameStartTime = static_cast<float>(engine::Time::unscaledNow()) - static_cast<float>(elapsedSeconds);
    const engine::Value* length = room->CustomProperties().FindText("!et");
    // With that start and a length of 600000 the end is 88 + 600 = 688. A change without "!et"
    // leaves the old end time.
    if (keys.FindText("!et") && length && length->isNumber())
        gameEndTime = static_cast<int>(gameStartTime) + static_cast<int>(length->AsInt64() / 1000);
}

// Sets the clock from the seconds already played, using this client's own round length. At local
// time 200 with 50 seconds gone, the start is 150 and a 600-second round ends at 750.
void BattleControllerScript::MissionSetParams(float secondsGone) {
    gameStartTime = static_cast<float>(engine::Time::unscaledNow()) - secondsGone;
    gameEndTime = _gameMaxTime + static_cast<int>(gameStartTime);
    engine::Log("{} {} {}", engine::Time::unscaledNow(), gameStartTime, gameEndTime);
}

// The master alone answers, so a newcomer does not get a reply from each client. Other modes than
// shooter and missions send nothing here.
void BattleControllerScript::ImIn(int /*playerId*/) {
    if (!OrdaneNetwork::isMasterClient()) return;
    if (gameMode != GameMode::shooter && gameType != GameType::mission) return;
    NO->SendMissionParams(gameTime());
}

// Sends the mean frame rate, rounded to a whole number. Slots not yet sampled still hold 60 and
// count in the mean.
void BattleControllerScript::FPSStats() {
    float mean = std::accumulate(FPSarray.begin(), FPSarray.end(), 0.0f) / kFPSSamples;
    int level = engine::Quality::level();
    std::string fps = std::to_string(static_cast<int>(std::nearbyint(mean)));
    std::string model = "desktop";
    if (Velk::SS) {
        Velk::SS->Request(static_cast<int>(ServerRequestCode::FPSStats),
                          {{"fps", fps}, {"l", std::to_string(level)}, {"m", model}}, ServerCallback{}, false);
    }
    engine::Log("FPSStats '{0}/{1}' {2}", model, level, fps);
    // Saved even when there was no server to send to; BeginGame then schedules no further report
    // until the quality level changes.
    engine::Preferences::SetInt("FPSStats", level);
}

// Undoes what Wake set up; the callbacks hold a bare this and must not outlive the controller.
void BattleControllerScript::Destroy() {
    Velk::BCS.Release(this);
    engine::Window::Instance().focusChanged.Remove(this);
    if (eventListener >= 0) OrdaneNetwork::RemoveEventListener(eventListener);
    // Marks the listener as gone, so that it is not removed a second time.
    eventListener = -1;
    // The list is reached without any battle object, so it would carry this battle's grenades into
    // the next one.
    NetGrenadeScript::ActiveGrenades().clear();
    DisconnectChannel();
}

}  // namespace velk
