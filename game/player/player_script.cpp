// The player pawn's identity, ownership and life cycle: waking, instantiation, Init, the first frame, Spawn and
// destruction, with the lookups by id and by network player.
#include "game/player/player_script.h"
#include "game/hud/ui_hud.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/render/effects/text_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"
#include "engine/widgets/markup.h"
#include "game/ai/bots/bot_script.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {

constexpr double kReconnectAge = 10;  // seconds after its instantiation at which an own pawn counts as recreated

// Reads one field of a text split at semicolons. The fallback serves only an index past the last
// field; a field that is there but does not parse as a number gives 0. With "5;9", index 1 gives 9
// and index 2 gives the fallback.
int ProfileField(const std::string& text, std::size_t index, int fallback) {
    std::vector<std::string> fields = engine::Split(text, ';');
    if (index >= fields.size()) return fallback;
    std::optional<int> value = engine::ParseInt(fields[index]);
    return value ? *value : 0;
}

}  // namespace

// The names given here are the ones used at run time. A Remote name must match the string passed
// to RPC, as "_Respawn" and "_Teleport" do in the respawn code, so a method and its string are
// renamed together. The Property entries with a lambda compute their value from the pawn's state
// when read, and offer no setter.
void PlayerScript::Describe(engine::Type<PlayerScript>& type) {
    type.Base<Pawn>()
        .Field("health", &PlayerScript::health)
        .Field("playerSkin", &PlayerScript::playerSkin)
        .Field("playerClothes", &PlayerScript::playerClothes)
        .Field("armor", &PlayerScript::armor)
        .Field("frags", &PlayerScript::frags)
        .Field("team", &PlayerScript::team)
        .Field("bot", &PlayerScript::bot)
        .Field("currentWeapon", &PlayerScript::currentWeapon)
        .Property("weaponSkin", &PlayerScript::weaponSkin)
        .Field("kills", &PlayerScript::kills)
        .Field("deadTimes", &PlayerScript::deadTimes)
        .Field("fragsHelp", &PlayerScript::fragsHelp)
        .Field("viewType", &PlayerScript::viewType)
        .Field("grounded", &PlayerScript::grounded)
        .Field("moveDir", &PlayerScript::moveDir)
        .Field("rotationYmouseX", &PlayerScript::rotationYmouseX)
        .Field("rotationXmouseY", &PlayerScript::rotationXmouseY)
        .Field("nextMovement", &PlayerScript::nextMovement)
        .Field("_walkSpeed", &PlayerScript::_walkSpeed)
        .Field("saveFallVelocity", &PlayerScript::saveFallVelocity)
        .Field("fallDamage", &PlayerScript::fallDamage)
        .Field("maxStamina", &PlayerScript::maxStamina)
        .Field("_JUMP_STAMINA_COST", &PlayerScript::_JUMP_STAMINA_COST)
        .Field("_distanceToStepSoundFP", &PlayerScript::_distanceToStepSoundFP)
        .Field("_distanceToStepSoundTP", &PlayerScript::_distanceToStepSoundTP)
        .Field("minimumY", &PlayerScript::minimumY)
        .Field("maximumY", &PlayerScript::maximumY)
        .Field("fieldOfView", &PlayerScript::fieldOfView)
        .Field("fieldOfViewAim", &PlayerScript::fieldOfViewAim)
        .Field("fieldOfViewZoom", &PlayerScript::fieldOfViewZoom)
        .Field("waterColor", &PlayerScript::waterColor)
        .Field("waterFog", &PlayerScript::waterFog)
        .Field("damageZoneColor", &PlayerScript::damageZoneColor)
        .Field("damageZoneFog", &PlayerScript::damageZoneFog)
        .Field("stepClips", &PlayerScript::stepClips)
        .Field("anim", &PlayerScript::anim)
        .Field("controller", &PlayerScript::controller)
        .Field("cameraComp", &PlayerScript::cameraComp)
        .Field("textGO", &PlayerScript::textGO)
        .Field("bones", &PlayerScript::bones)
        .Field("weaponObjHand", &PlayerScript::weaponObjHand)
        .Field("chest", &PlayerScript::chest)
        .Field("head", &PlayerScript::head)
        .Field("flagHolder", &PlayerScript::flagHolder)
        .Field("carryingTheFlag", &PlayerScript::carryingTheFlag)
        .Field("ragdollPrefab", &PlayerScript::ragdollPrefab)
        .Field("survivalRespawnPrefab", &PlayerScript::survivalRespawnPrefab)
        .Field("RespMat", &PlayerScript::RespMat)
        .Field("defaultPlayerMat", &PlayerScript::defaultPlayerMat)
        .Property("type", [](const PlayerScript& self) { return self.Pawn::type; })
        .Property("dead", [](const PlayerScript& self) { return self.dead; })
        .Property("spawnProtected", [](const PlayerScript& self) { return self.spawnProtected(); })
        .Property("stamina", [](const PlayerScript& self) { return self.stamina(); })
        .Property("crouching", [](const PlayerScript& self) { return self.IsCrouch(); })
        .Property("swimming", [](const PlayerScript& self) { return self.typePhys == CubePhys::water; })
        .Property("aiming", [](const PlayerScript& self) { return self.aimMode(); })
        .Property("underwater", [](const PlayerScript& self) { return self.isUnderwater; })
        .Property("inDamageZone", [](const PlayerScript& self) { return self.isDamageZone; })
        .Property("reloading", [](const PlayerScript& self) { return self.rechargingWeapon(); })
        .Property("clips", [](const PlayerScript& self) { return self.weaponGO() ? self.weaponGO()->clips : 0; })
        .Property("isDriveTransport", [](const PlayerScript& self) { return self.isDriveTransport; })
        .Property("transportToDrivePlace", [](const PlayerScript& self) { return self.transportToDrivePlace; })
        .Message("ExitTransport", &PlayerScript::ExitTransport)
        .Message("OnKelvorInstantiate", &PlayerScript::OnKelvorInstantiate)
        .Message("ApplyDamage", &PlayerScript::ApplyDamage)
        .Message("ApplyFlash", &PlayerScript::ApplyFlash)
        .Message("OnControllerColliderHit", &PlayerScript::OnControllerColliderHit)
        .Message("OnTriggerEnter", &PlayerScript::OnTriggerEnter)
        .Message("OnTriggerStay", &PlayerScript::OnTriggerStay)
        .Message("OnTriggerExit", &PlayerScript::OnTriggerExit)
        .Message("AEStopJump", &PlayerScript::AEStopJump)
        .Message("Teleport", &PlayerScript::Teleport)
        .Message("JumperPush", &PlayerScript::JumperPush)
        .Message("AE_Up", &PlayerScript::AE_Up)
        .Remote("_Vote", &PlayerScript::_Vote)
        .Remote("_Respawn", &PlayerScript::_Respawn)
        .Remote("_Restart", &PlayerScript::_Restart)
        .Remote("_Teleport", &PlayerScript::_Teleport)
        .Remote("_SurvivalRespawn", &PlayerScript::_SurvivalRespawn)
        .Remote("_PlayerDressSkin", &PlayerScript::_PlayerDressSkin)
        .Remote("_ChatMessage", &PlayerScript::_ChatMessage)
        .Remote("_ChatTeamMessage", &PlayerScript::_ChatTeamMessage)
        .Remote("_Effect", &PlayerScript::_Effect)
        .Remote("_RcvInput", &PlayerScript::_RcvInput)
        .Remote("_ChangedWeapon", &PlayerScript::_ChangedWeapon)
        .Remote("_CreateShotMin", &PlayerScript::_CreateShotMin)
        .Remote("_CreateRechargeSound", &PlayerScript::_CreateRechargeSound)
        .Remote("_CreateEmptyClipEvent", &PlayerScript::_CreateEmptyClipEvent)
        .Remote("_InspectWeapon", &PlayerScript::_InspectWeapon)
        .Remote("_UseItemMagic", &PlayerScript::_UseItemMagic)
        .Remote("_GiveLotOfDrop", &PlayerScript::_GiveLotOfDrop)
        .Remote("_TraceDamage", &PlayerScript::_TraceDamage)
        .Remote("_ApplyDamage", &PlayerScript::_ApplyDamage)
        .Remote("_ApplyDamage2", &PlayerScript::_ApplyDamage2)
        .Remote("_ApplyDamageX", &PlayerScript::_ApplyDamageX)
        .Remote("_ApplyDamage3", &PlayerScript::_ApplyDamage3)
        .Remote("_ApplyDamage0", &PlayerScript::_ApplyDamage0)
        .Remote("_SendReliablePosRot", &PlayerScript::_SendReliablePosRot)
        .Remote("_Die", &PlayerScript::_Die)
        .Remote("_ApplyFlash", &PlayerScript::_ApplyFlash);
}

void PlayerScript::Wake() {
    if (Velk::GPS) playerConfig = Velk::GPS->playerConfig;
    // FirstFrame reads the speeds through playerConfig without a null check, so a default config
    // stands in when there is no shared one.
    if (!playerConfig) playerConfig = std::make_shared<PlayerConfig>();
    PhyDelegate = &PlayerScript::PhyUpdate;
    currentWeapon = -1;
    LookUpParts();
    // A view that already lists observed components keeps its list; only an empty one gets the
    // pawn itself.
    if (engine::Ref<KelvorView> view = kelvorView(); view && view->ObservedComponents.empty()) {
        view->ObservedComponents.push_back(engine::Ref<engine::Component>(this));
    }
}

// Fills in only the parts that are still unset, so a part assigned through the described fields
// wins over the search.
void PlayerScript::LookUpParts() {
    if (!anim) anim = object()->GetInChildren<engine::Animator>(engine::Search::All);
    if (!textGO) textGO = object()->Find("TextName/TextMesh");
    if (!controller) controller = object()->Get<engine::CharacterController>();
    if (!cameraComp) cameraComp = FindCamera();
    if (cameraComp) {
        // The holder is what gets pitched when the player looks up or down. A camera without a
        // parent serves as its own holder, so camHolder is set whenever a camera was found.
        camHolder = cameraComp->object()->parent() ? cameraComp->object()->parent() : cameraComp->object();
        _camPos = camHolder->localPosition();
    }
}

engine::Ref<engine::Camera> PlayerScript::FindCamera() const {
    return object()->GetInChildren<engine::Camera>(engine::Search::All);
}

bool PlayerScript::isMine() { return kelvorView() && kelvorView()->isMine(); }

// Null for bots, for other players' pawns and outside a battle, so callers test the result instead
// of checking the pawn's role themselves. It relies on type and bot, which owner() works out.
UIHUD* PlayerScript::ownHud() const { return type == 0 && !bot && Velk::BCS ? Velk::BCS->hud.get() : nullptr; }

void PlayerScript::OnKelvorInstantiate(KelvorMessageInfo info) {
    InstantiationTimestamp = info.timestamp();
    _respawnTimeStamp = info.timestamp();
    if (isMine()) {
        // Compares the server time now with the time the pawn was made. An own pawn that hears of
        // its instantiation 12 seconds late counts as recreated, one that hears of it after 3
        // seconds does not.
        IsFromReconnect =
            BattleControllerScript::SafeServerTimeDiff(OrdaneNetwork::time(), info.timestamp()) > kReconnectAge;
    }
    // Calling owner() here also settles type, viewType and bot before the mode is told of the
    // pawn. The tag lets FromKelvor go from the network player to this pawn without a search.
    if (std::shared_ptr<KelvorPlayer> player = owner()) player->TagObject = engine::Ref<engine::Component>(this);
    if (Velk::BCS && Velk::BCS->controller()) Velk::BCS->controller()->PlayerInstantiated(*this);
}

// Finds the owner once and keeps it. As long as none is found, each call searches again and works
// out type, viewType and bot anew; once one is kept, the early return leaves those three as they
// are. Callers that need the roles therefore call this first, as Init does.
std::shared_ptr<KelvorPlayer> PlayerScript::owner() {
    if (_owner) return _owner;
    engine::Ref<KelvorView> view = kelvorView();
    if (view && checkIsBot()) {
        // A bot's body belongs to the bot's own record, kept by the battle under the user id it was made with.
        const engine::Array& data = view->instantiationData();
        // The second entry of the instantiation data must be text. Without it, or before the
        // battle exists, the owner stays null and a later call tries again.
        if (data.size() > 1 && data[1].isText() && Velk::BCS) _owner = Velk::BCS->FindBot(data[1].AsText());
    } else if (view) {
        _owner = view->owner();
    }
    // type 0 means the local human's own pawn, while viewType 0 means that this client runs the
    // view. A bot run by this client therefore has type 1 and viewType 0, and another player's
    // pawn has 1 in both.
    type = _owner && _owner->IsLocal() && !checkIsBot() ? 0 : 1;
    viewType = view && view->isMine() ? 0 : 1;
    bot = checkIsBot();
    return _owner;
}

// Instantiation data is itself the mark of a bot, so a human's pawn has to be instantiated without
// any. A pawn without a view is not taken for a bot.
bool PlayerScript::checkIsBot() {
    engine::Ref<KelvorView> view = kelvorView();
    return view && !view->instantiationData().empty();
}

// The name is kept once it is not empty, so a later change of nickname does not show here. Until
// the owner is known the result is empty and the next call tries again.
std::string PlayerScript::playerName() {
    if (_playerName.empty()) {
        if (std::shared_ptr<KelvorPlayer> player = owner()) _playerName = engine::WithoutBrackets(player->NickName());
    }
    return _playerName;
}

// The avatar is field 0 of profileCustom and the titul field 1, in the order StartOwnPawn writes
// them: "5;9" means avatar 5 and titul 9. The inventory's default counts only while the whole text
// is empty; a missing or unreadable field gives 0.
int PlayerScript::avaId() const {
    if (profileCustom.empty()) return Velk::IS ? Velk::IS->defaultAva : 0;
    return ProfileField(profileCustom, 0, 0);
}

int PlayerScript::titulId() const {
    if (profileCustom.empty()) return Velk::IS ? Velk::IS->defaultTitul : 0;
    return ProfileField(profileCustom, 1, 0);
}

// Spreads work over frames by giving each index its own frame in turn. With three turns handed
// out, frame 100 gives 100 % 3 = 1, so the pawn with _myIndex 1 is due. With fewer than two there
// is nothing to share and the answer is true on every frame.
bool PlayerScript::myTurn() const {
    int turns = Velk::BCS ? Velk::BCS->generalTurnIndex : 0;
    if (turns < 2) return true;
    return _myIndex == engine::Time::frame() % turns;
}

// The first row with the id decides, even if its pawn reference is empty, so callers test the
// result.
engine::Ref<PlayerScript> PlayerScript::FromId(int id) {
    if (!Velk::BCS) return {};
    for (const auto& row : Velk::BCS->playersInfo) {
        if (row->onlineId == id) return row->ps;
    }
    return {};
}

engine::Ref<PlayerScript> PlayerScript::FromKelvor(const std::shared_ptr<KelvorPlayer>& player) {
    if (!player) return {};
    // The tag is the quick way. If it is empty or holds something else, the battle's rows are
    // searched, and owner() on each may settle that pawn's owner and roles on the way.
    if (engine::Ref<PlayerScript> tagged = player->TagObject.As<PlayerScript>()) return tagged;
    if (!Velk::BCS) return {};
    for (const auto& row : Velk::BCS->playersInfo) {
        if (row->ps && row->ps->owner() == player) return row->ps;
    }
    return {};
}

// Picks the lowest ID among the players who are not the master: with master 1 and players 4 and 3
// it is 3. Every client that sees the same list and master reaches the same answer without a
// message. A master alone in the room gets himself back, and an empty list gives null.
std::shared_ptr<KelvorPlayer> PlayerScript::nextMaster() {
    std::shared_ptr<KelvorPlayer> master = OrdaneNetwork::masterClient();
    std::vector<std::shared_ptr<KelvorPlayer>> players = OrdaneNetwork::playerList();
    std::shared_ptr<KelvorPlayer> next;
    for (const std::shared_ptr<KelvorPlayer>& player : players) {
        if (player == master) continue;
        if (!next || player->ID() < next->ID()) next = player;
    }
    return next ? next : (players.empty() ? nullptr : players.back());
}

bool PlayerScript::isNextMaster() {
    std::shared_ptr<KelvorPlayer> next = nextMaster();
    return next && next->IsLocal();
}

void PlayerScript::_Vote(int) {}

bool PlayerScript::CheckSkinValidity(int) const { return true; }

// Null when no bot is attached here or when localBot is of another type, so callers test it.
BotScript* PlayerScript::brain() const { return dynamic_cast<BotScript*>(localBot.get()); }

void PlayerScript::ChangeQuality() {
    if (BotScript* own = brain()) own->ChangeQuality();
}

void PlayerScript::ApplyConfig() {
    int weapon = currentWeapon;
    // The slot is cleared first, so ChangeWeapon runs with no weapon as the current one although
    // the same slot is chosen again. A pawn that held nothing stays at -1.
    currentWeapon = -1;
    if (weapon >= 0) ChangeWeapon(weapon, 0);
    // The player's setting and the weapon must both allow it; having no weapon in hand does not
    // forbid it.
    _autoFire = Velk::OH && Velk::OH->autofire && (!_cw || _cw->autoFire);
    if (UIHUD* hud = ownHud()) hud->ApplyConfig();
}

// Runs its body once, however often it is called. owner() comes first because the test for
// attaching a brain reads bot and viewType.
void PlayerScript::Init() {
    if (initialized) return;
    owner();
    // Only the client that runs the bot's view gives it a brain; elsewhere the pawn is moved by
    // what the network brings. The localBot test keeps a brain that is already attached.
    if (bot && viewType == 0 && !localBot) BotScript::Attach(*this, false);
    if (camHolder) {
        for (const engine::Ref<engine::Environment>& sky : object()->GetAllInChildren<engine::Environment>()) {
            engine::Destroy(sky);
        }
    }
    initialized = true;
}

void PlayerScript::Start() { FirstFrame(); }

void PlayerScript::FirstFrame() {
    // The pawn takes the current count as its index and raises it for the next one; myTurn divides
    // the frames by that count.
    if (Velk::BCS) _myIndex = Velk::BCS->generalTurnIndex++;
    // The network targets start at the pawn's present place and rotation, so they do not hold
    // default values before the first update.
    correctPlayerRot = object()->rotation();
    correctPlayerPos = object()->position();
    rotationXmouseY = 0;
    rotationYmouseX = engine::EulerAngles(object()->rotation()).y;
    UpdateSensitivity();
    // Has to come before the tests of bot and type below, since it has the owner and the roles
    // settled.
    Init();
    if (bot) SetBotProfileCustoms();
    points = 0;
    frags = 0;
    // Clears just the editor layer's bit in the mask; the other layers stay visible to the camera.
    if (cameraComp) cameraComp->cullingMask &= ~(1u << GameLayer::Editor);
    // The owner may not have been known at instantiation, so the tag is set again here.
    if (std::shared_ptr<KelvorPlayer> player = owner()) player->TagObject = engine::Ref<engine::Component>(this);
    runSpeed = playerConfig->runSpeed;
    sprintSpeed = playerConfig->sprintSpeed;
    jumpSpeed = playerConfig->jumpSpeed;
    strafeSpeed = playerConfig->strafeSpeed;
    nextShotTime = 0;
    if (textGO) textGO->SetActive(false);
    if (type == 0) {
        StartOwnPawn();
    } else {
        StartOtherPawn();
    }
    // Comes last because the start methods set the layer and may choose a weapon or show the body;
    // the dead look has to override all three.
    if (dead) BecomeDead();
    engine::Log("Team: {}, is bot: {}, nickname: {}, owner {}", team, bot, playerName(),
                kelvorView() && kelvorView()->owner() ? kelvorView()->owner()->NickName() : "none");
}

void PlayerScript::StartOwnPawn() {
    using Settings = engine::RenderSettings;
    // Kept before the pawn changes any fog for water or damage zones, so that the scene's own
    // values are still known afterwards.
    defaultFog = DefaultFog{Settings::fog, Settings::fogColor, Settings::fogStart, Settings::fogEnd};
    _fogMode = 0;
    if (Velk::GPS) profileCustom = std::to_string(Velk::GPS->curAvatar) + ";" + std::to_string(Velk::GPS->curTitul);
    if (Velk::IS) ownedSpec.assign(Velk::IS->specItemDesc.size(), {});
    object()->SetLayer(GameLayer::ThisPlayer);
    type = 0;
    onlineId = kelvorView() ? kelvorView()->viewID() : 0;
    // From here on the battle knows this as the own pawn, which is also what the overlay hook
    // draws for.
    if (Velk::BCS) Velk::BCS->ps = engine::Ref<PlayerScript>(this);
    PlayerDressSkin();
    if (Velk::GPS) {
        levelIndex = Velk::GPS->playerLevelIndex;
        rating = Velk::GPS->playerRating;
    }
    if (Velk::BCS) Velk::BCS->SetViewer(this);
    SetView(false);
    // Spawn resets neither health nor armour, so both are set before it, as _Respawn does too.
    health = maxHealth();
    armor = 0;
    Spawn();
    if (UIHUD* hud = ownHud()) hud->BeginGame();
    // Follows Spawn so that the slots, the weapon and the health are in place when the pawn is
    // synchronised and the battle hears of it.
    SynhronizePlayer();
    if (Velk::BCS) Velk::BCS->PlayerSpawned(*this);
}

// Covers other players' pawns and all bots, also those run by this client. It does not call Spawn.
void PlayerScript::StartOtherPawn() {
    // Only the object is switched off; cameraComp stays set, and the follow camera still uses its
    // position as the goal.
    if (cameraComp) cameraComp->object()->SetActive(false);
    object()->SetLayer(GameLayer::Player);
    type = 1;
    onlineId = kelvorView() ? kelvorView()->viewID() : 0;
    std::shared_ptr<KelvorPlayer> player = owner();
    if (player) {
        const engine::Value* r0 = player->CustomProperties().Find(engine::Value("r0"));
        // A property that is missing or not a number leaves the rating as it was.
        if (r0 && r0->isNumber()) rating = r0->AsInt();
    }
    SetView(true);
    _ReadSynhronizePlayer(engine::Value());
    if (player) {
        // The held weapon is read from the player's properties, so a pawn that appears here late
        // can show it without having received the weapon change itself.
        const engine::Value* held = player->CustomProperties().Find(engine::Value("@w"));
        if (held && held->isText()) ChangeWeapon(held->AsText());
    }
    if (Velk::BCS) Velk::BCS->PlayerSpawned(*this);
}

// Begins a life, both at the first start of the own pawn and after each _Respawn. The caller has
// already placed the pawn and set type and health. The slots are filled before
// ChoseFirstAvailWeapon, which has to choose among them.
void PlayerScript::Spawn() {
    lastShotTime = 0;
    lastUpdateTime = engine::Time::now();
    if (controller) {
        controller->SetDetectCollisions(true);
        controller->SetEnabled(true);
    }
    // Respawn falls back on this place when the mode offers none, so the pawn must have been moved
    // before Spawn is called.
    _respawnPlace = object()->position();
    // Starts the time of protection that spawnProtected measures.
    spawnTime = engine::Time::now();
    if (bones) bones->SetActive(true);
    if (type != 0) {
        // A bot run by this client gets a real inventory. Any other pawn of type 1 gets
        // kQuickSlots slots made with zeros, so the list has its usual length.
        SetFastInventar(isMine() ? MakeBotInventory() : std::vector<FastInventar>(kQuickSlots, FastInventar(0, 0)));
        if (isMine()) BotRestoreInventory(true);
        ChoseFirstAvailWeapon();
    } else {
        GameTypeControllerBase* mode = Velk::BCS ? Velk::BCS->controller() : nullptr;
        SetFastInventar(mode ? mode->MakeInventory() : std::vector<FastInventar>(kQuickSlots, FastInventar(0, 0)));
        SetAimMode(false);
        if (Velk::BCS) {
            Velk::BCS->ShowNames(false);
            Velk::BCS->bonusCounters = {};
        }
        if (bones) DisableRigid(*bones);
        // A team mate's revive clears canRestoreInventory beforehand, so the revived player goes
        // on without this restoring.
        if (canRestoreInventory) _RestoreInventory(false, KelvorMessageInfo::ForView(kelvorView()));
        ChoseFirstAvailWeapon();
        if (UIHUD* hud = ownHud()) hud->ShowKillStreak();
    }
    _localDamage = 0;
}

void PlayerScript::Destroy() {
    // _Respawn only hides the ragdoll to show it again at the next death, so it is destroyed here
    // with its pawn.
    if (_ragdoll) engine::Destroy(_ragdoll);
    if (type == 0) {
        DestroyDroppedWeapons();
        // The fog belongs to the scene and outlives the pawn, so the own pawn sets its mode back
        // to 0, the mode it started with.
        SetFogMode(0);
    }
    if (Velk::BCS) {
        // Both references are cleared only while they still point at this pawn. If a newer own
        // pawn has already taken its place in the battle, that one stays.
        if (Velk::BCS->viewer() == this) Velk::BCS->SetViewer(nullptr);
        if (Velk::BCS->ps.get() == this) Velk::BCS->ps = {};
    }
}

// The 100 covers calls made before Wake has set a config.
int PlayerScript::maxHealth() const { return playerConfig ? playerConfig->maxHealth : 100; }

int PlayerScript::maxArmor() const { return playerConfig ? playerConfig->maxArmor : 100; }

// With a spawn at 20 seconds and a delay of 3, the pawn is protected until just before 23. Outside
// a battle the delay is 0 and there is no protection.
bool PlayerScript::spawnProtected() const {
    float delay = Velk::BCS ? Velk::BCS->damegeDelay : 0;
    return engine::Time::now() < spawnTime + delay;
}

// Leaves the controller itself enabled; Spawn turns both the controller and its collisions on
// again.
void PlayerScript::SetCollisions(bool on) {
    if (controller) controller->SetDetectCollisions(on);
}

// BecomeDead hides the body through this, and the next Spawn shows it again.
void PlayerScript::ShowBody(bool visible) {
    if (bones) bones->SetActive(visible);
}

}  // namespace velk
