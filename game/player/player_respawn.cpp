// Bringing a dead pawn back (respawn, round restart, survival revive), teleports, the corpse look, and the dead
// player's screen: the respawn banner, free look and the camera that follows the killer or a team mate.
#include <cmath>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "game/ai/bots/bot_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/flags/flag_script.h"
#include "game/battle/modes/survival/survival_respawn.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/menus/battle_shop.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/platform/i_platform.h"
#include "game/player/input/touch_controls.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {

constexpr int kRevivedHealth = 30;
constexpr float kFollowDeadFor = 3;  // seconds a dead follow target stays the target
/// m between a revive's place and the fallen's token here: every client lays its own copy of the token.
constexpr float kTokenReach = 1.5f;
constexpr float kTouchReach = 2;  // m from a token's place to the middle of a pawn that walks into it

bool InRoom() { return OrdaneNetwork::inRoom(); }

GameTypeControllerBase* Mode() { return Velk::BCS ? Velk::BCS->controller() : nullptr; }

/// A revive comes from the client of the team mate who touched the token: the sender runs a pawn of this battle that
/// stands alive beside the place, his own or a bot's (the master's, once a bot's owner has gone). A call made here
/// has no sender.
bool RunsALivingPawn(const KelvorMessageInfo& info, const PlayerScript& fallen, engine::Vec3 place) {
    if (!info.sender) return true;
    for (const engine::Ref<PlayerScript>& pawn : engine::FindAll<PlayerScript>()) {
        engine::Ref<KelvorView> view = pawn->kelvorView();
        if (pawn.get() == &fallen || pawn->dead || pawn->parked() || !view) continue;
        if (view->IsRunBy(*info.sender) && pawn->SeenDistance(place) <= kTouchReach + PlayerScript::kStreamLagReach)
            return true;
    }
    return false;
}

/// The place is that of the fallen's own token, as this client laid it.
bool AtTheTokenOf(const PlayerScript& fallen, engine::Vec3 place) {
    for (const engine::Ref<SurvivalRespawnScript>& token : engine::FindAll<SurvivalRespawnScript>()) {
        if (token->_playerScript.get() == &fallen && glm::distance(token->object()->position(), place) <= kTokenReach)
            return true;
    }
    return false;
}

}  // namespace

void PlayerScript::Respawn() {
    engine::Time::SetScale(1);
    SynhronizePlayer();
    GameTypeControllerBase* mode = Mode();
    std::optional<RespawnPlace> place;
    if (mode) {
        place = Velk::BCS->gameMode == GameMode::teams ? mode->respawnPlaceForTeam(team) : mode->respawnPlace();
    }
    if (!place) place = RespawnPlace{_respawnPlace, rotationYmouseX};
    if (InRoom()) {
        kelvorView()->RPC("_Respawn", KelvorTargets::All, {place->position, place->yaw});
    } else {
        _Respawn(place->position, place->yaw, KelvorMessageInfo::ForView(kelvorView()));
    }
}

void PlayerScript::Restart(engine::Vec3 position, float yaw, bool freeze) {
    SetAimMode(false);
    if (isMine()) {
        if (InRoom()) {
            kelvorView()->RPC("_Restart", KelvorTargets::All, {position, yaw});
        } else {
            _Restart(position, yaw, KelvorMessageInfo::ForView(kelvorView()));
        }
        if (weaponGOScript && _cw && _cw->PhasedReload) weaponGOScript->BreakPhasedReload();
    }
    if (freeze) Freeze();
}

void PlayerScript::_Restart(engine::Vec3 position, float yaw, KelvorMessageInfo info) {
    _throwingGrenadeRoutine.Stop();
    _Respawn(position, yaw, std::move(info));
}

void PlayerScript::_Respawn(engine::Vec3 position, float yaw, KelvorMessageInfo info) {
    // Cooperative battles too: a revive reaches the others from the fallen player's own client.
    if (info.sender && !IsOwnerSender(info)) {
        bool restartByMaster =
            info.sender->ID() == (OrdaneNetwork::masterClient() ? OrdaneNetwork::masterClient()->ID() : -1) &&
            Velk::BCS && Velk::BCS->gameProcess == GameProcess::restart;
        if (!restartByMaster) return;
    }
    _respawnTimeStamp = info.timestamp();
    if (UIHUD* hud = ownHud(); hud && hud->respawnBanner) hud->respawnBanner->SetText("");
    if (dead) _votemask.clear();
    // The body of the last life is put away, to be shown again at the next death.
    if (_ragdoll) _ragdoll->SetActive(false);
    ChangeCrouchState(false);
    dead = false;
    _deathUnannounced = false;
    // Only the client that plays the pawn tells the others; the flag's change clears the mark everywhere.
    if (carryingTheFlag && (isMine() || localBot)) LoseFlag(static_cast<int>(FlagState::onBase));
    carryingTheFlag = false;
    // A battle that keeps the quick slots over a death still brings a player who respawns back whole; only a team
    // mate's revive brings him back hurt.
    bool revived = std::exchange(_revived, false);
    health = canRestoreInventory || !revived ? maxHealth() : kRevivedHealth;
    armor = 0;
    object()->SetPosition(position);
    object()->SetRotation(engine::Euler(0, yaw, 0));
    rotationYmouseX = yaw;
    rotationXmouseY = 0;
    correctPlayerPos = position;
    correctPlayerRot = engine::Euler(0, yaw, 0);
    moveDir = engine::Vec3{0};
    for (const engine::Ref<engine::Renderer>& renderer :
         object()->GetAllInChildren<engine::Renderer>(engine::Search::All)) {
        renderer->SetEnabled(true);
    }
    std::shared_ptr<KelvorPlayer> player = owner();
    onlineId = kelvorView() ? kelvorView()->viewID() : 0;
    if (player && player->IsLocal() && !bot) {
        object()->SetLayer(GameLayer::ThisPlayer);
        type = 0;
        if (Velk::BCS) {
            Velk::BCS->ps = engine::Ref<PlayerScript>(this);
            Velk::BCS->SetViewer(this);
            Velk::BCS->object()->Send("PlayerRespawn");
        }
        PlayerDressSkin();
        SetView(false);
        _follow = {};
        _needMoveToFollow = false;
        if (std::shared_ptr<IBattleShop> shop = BattleShopMenu::current(); shop && BattleShopMenu::IsOpen())
            shop->Close();
        if (UIHUD* hud = ownHud()) {
            if (HUDDeadTab* tab = hud->deadTabScript()) tab->CancelTimedCalls();
        }
    } else {
        object()->SetLayer(GameLayer::Player);
        type = 1;
        SetView(true);
        if (BotScript* hosted = bot ? brain() : nullptr) {
            hosted->Respawn();
            hosted->SetPos(position);
        }
    }
    engine::Time::SetScale(1);
    for (const std::function<void()>& action : std::vector(OnRespawnEvent)) action();
    Spawn();
}

void PlayerScript::SurvivalRespawn(engine::Vec3 position, float yaw) {
    if (!dead) return;
    if (InRoom() && kelvorView()->owner()) {
        kelvorView()->RPC("_SurvivalRespawn", kelvorView()->owner(), {position, yaw});
    } else {
        _SurvivalRespawn(position, yaw, KelvorMessageInfo::ForView(kelvorView()));
    }
}

void PlayerScript::_SurvivalRespawn(engine::Vec3 position, float yaw, KelvorMessageInfo info) {
    if (!dead || !Velk::BCS || Velk::BCS->gameMode != GameMode::cooperative) return;
    // Any team mate who stands alive may ask, but only the client that plays the pawn brings it back, and only at a
    // real place: another client's touch brings him back at his token alone, and only from beside it.
    if (InRoom() && !isMine() && !localBot) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) || !std::isfinite(yaw))
        return;
    if (!RunsALivingPawn(info, *this, position)) return;
    if (info.sender && !info.sender->IsLocal() && !AtTheTokenOf(*this, position)) {
        return engine::LogPeerWarning(info.sender->ID(), "Ignored the revive of {} by actor {} away from his token",
                                      onlineId, info.sender->ID());
    }
    if (InRoom()) kelvorView()->RPC("_Respawn", KelvorTargets::Others, {position, yaw});
    canRestoreInventory = false;
    _revived = true;
    // The others hear the revive from this client; here it is this client's own, at the time it was asked for.
    KelvorMessageInfo own = KelvorMessageInfo::ForView(kelvorView());
    own.timeInt = info.timeInt;
    _Respawn(position, yaw, std::move(own));
}

void PlayerScript::Teleport(engine::Vec3 position, engine::Vec3 rotation) {
    if (InRoom()) {
        kelvorView()->RPC("_Teleport", KelvorTargets::All, {position, rotation});
    } else {
        _Teleport(position, rotation, KelvorMessageInfo::ForView(kelvorView()));
    }
}

void PlayerScript::_Teleport(engine::Vec3 position, engine::Vec3 rotation, KelvorMessageInfo info) {
    if (!Velk::BCS || Velk::BCS->gameType != GameType::bunnyhop || !IsOwnerSender(info)) return;
    object()->SetPosition(position);
    moveDir = engine::Vec3{0};
    object()->SetLocalRotation(engine::Euler(rotation));
}

void PlayerScript::BecomeDead() {
    int none = -1;
    _ChangeWeapon(none, std::nullopt);
    ShowBody(false);
    object()->SetLayer(GameLayer::Spectator);
}

int PlayerScript::respawnSecondsLeft() const {
    float left = nextRespawnTime - engine::Time::now();
    // Until a click brings the player back the banner counts, so it never asks for a click that does nothing.
    return left < 0 ? 0 : std::max(1, engine::RoundToInt(left));
}

void PlayerScript::DeadUpdate() {
    GameTypeControllerBase* mode = Mode();
    // A mode without respawns promises none, nor does a battle that has ended.
    bool mayRespawn = (mode ? mode->canRespawn : true) && !(Velk::BCS && Velk::BCS->ended());
    if (UIHUD* hud = ownHud(); hud && hud->respawnBanner) {
        int left = respawnSecondsLeft();
        bool touch = Velk::SN && Velk::SN->isMobile() && TouchController::TouchesSeen();
        hud->respawnBanner->SetText(!mayRespawn ? ""
                                    : left > 0  ? Localize::Format("bcs_respawn_in", left)
                                    : touch     ? Localize::T("ps_touch_for_respawn")
                                                : Localize::T("ps_press_for_respawn"));
    }
    engine::Time::SetScale(1);
    float yaw = engine::EulerAngles(object()->rotation()).y;
    if (!_paused) {
        yaw += VelkInput::GetAxis("Mouse X") * sensitivityX;
        rotationXmouseY =
            engine::Clamp(rotationXmouseY + VelkInput::GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
    }
    if (_follow) {
        GoToFollow();
    } else {
        if (Velk::BCS && Velk::BCS->viewer() != this && !_needMoveToFollow) Velk::BCS->SetViewer(this);
        if (camHolder) camHolder->SetLocalRotation(engine::Euler(-rotationXmouseY, 0, 0));
        object()->SetRotation(engine::Euler(0, yaw, 0));
    }
    moveDir = engine::Vec3{0};
    grounded = false;
    if (anim) anim->SetBool("Grounded", false);
    if (engine::Time::now() > nextRespawnTime && mayRespawn && type == 0) {
        if ((mode && mode->autoRespawn) || VelkInput::ScreenTouch(true)) Respawn();
    }
}

bool PlayerScript::IsGoodFollowTarget() const {
    if (!_follow) return false;
    engine::Ref<PlayerScript> target = _follow;
    std::shared_ptr<KelvorPlayer> player = target->kelvorView() ? target->kelvorView()->owner() : nullptr;
    if (player && player->IsInactive()) return false;
    if (target->dead && target->deadTime + kFollowDeadFor < engine::Time::now()) return false;
    return !target->parked();
}

void PlayerScript::GoToFollow() {
    if (_needMoveToFollow) return GetCloserToFollowAndSwapViewer();
    if (!IsGoodFollowTarget()) _follow = SwapFollowTarget({});
}

void PlayerScript::GetCloserToFollowAndSwapViewer() {
    if (!Velk::BCS || !_follow) {
        _needMoveToFollow = false;
        return;
    }
    engine::Ref<engine::Object> camera = Velk::BCS->battleCamera;
    engine::Vec3 head = _follow->object()->position() + engine::kUp * _follow->_headHeight();
    engine::Vec3 goal = _follow->cameraComp ? _follow->cameraComp->object()->position() : head;
    if (camera) camera->LookAt(head);
    if (Velk::BCS->MoveCameraTowardsTarget(goal)) {
        SetViewerForFollow(true);
        _needMoveToFollow = false;
    }
}

engine::Ref<PlayerScript> PlayerScript::SwapFollowTarget(engine::Ref<PlayerScript> killer) {
    if (killer && !killer->dead) {
        _follow = killer;
        if (Velk::BCS && Velk::BCS->battleCamera && cameraComp) {
            Velk::BCS->battleCamera->SetPosition(cameraComp->object()->position());
            Velk::BCS->battleCamera->SetRotation(cameraComp->object()->rotation());
        }
        _needMoveToFollow = true;
    } else {
        _follow = FindTeamMateToFollow();
        if (IsGoodFollowTarget()) SetViewerForFollow(false);
        if (UIHUD* hud = ownHud()) {
            if (HUDDeadTab* tab = hud->deadTabScript()) tab->HideKillCard();
        }
    }
    if (UIHUD* hud = ownHud()) {
        if (HUDDeadTab* tab = hud->deadTabScript()) tab->ShowFollowTarget(_follow.get());
    }
    return _follow;
}

void PlayerScript::SetViewerForFollow(bool thirdPerson) {
    if (!Velk::BCS || !_follow) return;
    Velk::BCS->SetViewer(_follow.get());
    _follow->SetView(thirdPerson);
}

engine::Ref<PlayerScript> PlayerScript::FindTeamMateToFollow() {
    engine::Ref<PlayerScript> candidate;
    if (!Velk::BCS) return _follow;
    for (const auto& row : Velk::BCS->playersInfo) {
        engine::Ref<PlayerScript> pawn = row->ps;
        if (!pawn || pawn == _follow || pawn.get() == this || pawn->parked() || pawn->dead) continue;
        std::shared_ptr<KelvorPlayer> player = pawn->owner();
        if (!player || player->IsInactive()) continue;
        if (Velk::BCS->gameMode == GameMode::teams && pawn->team != team) continue;
        candidate = pawn;
        if (engine::Rng().Fraction() > 0.5f) break;
    }
    return candidate ? candidate : _follow;
}

}  // namespace velk
