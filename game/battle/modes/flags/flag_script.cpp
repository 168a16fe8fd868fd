/*
 * Keeps the state of one flag, which is at home, carried or dropped, and shows it by moving the
 * flag object between its base, the carrier's holder and the ground. A touch is judged on the
 * client that owns the touching pawn, which sends the change through the network object.
 * ChangeFlagState checks each arriving change against the present state, so a repeated or late one
 * has no effect. To score, a client sends first the flag's return and then the capture;
 * TakeCapture needs that order, as it accepts only a flag already brought home by the same player.
 */
#include "game/battle/modes/flags/flag_script.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/ground.h"
#include "game/battle/network_object.h"
#include "game/battle/player_info.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

constexpr engine::Color kYellowText{1, 0.72f, 0.11f, 1};
constexpr float kTextHeight = 2;  // units above the flag of a floating text
constexpr float kTextSize = 40;
constexpr float kMessagePause = 2;  // seconds between two "no players" messages of one flag
constexpr int kCaptureTheFlag = 6;  // the game type

PlayerScript* PawnOfOnlineId(int onlineId) {
    // Id 0 stands for no player, as in a return by timeout, and must not match a pawn.
    if (!Velk::BCS || onlineId == 0) return nullptr;
    for (const std::shared_ptr<PlayerInfo>& row : Velk::BCS->playersInfo) {
        if (row->ps && row->ps->onlineId == onlineId) return row->ps.get();
    }
    return nullptr;
}

int PlayersInTeam(int team) {
    int count = 0;
    if (!Velk::BCS) return 0;
    for (const std::shared_ptr<PlayerInfo>& row : Velk::BCS->playersInfo) {
        // Only rows with a pawn count, so a player who has not spawned yet does not make his
        // team's flag takeable.
        if (row->ps && row->ps->team == team) ++count;
    }
    return count;
}

void FloatingText(const engine::Ref<engine::Object>& pointsText, engine::Vec3 at, const std::string& color,
                  const std::string& text) {
    if (!pointsText) return;
    engine::Ref<engine::Object> shown =
        engine::Instantiate(pointsText, at + engine::kUp * kTextHeight, engine::Quat{1, 0, 0, 0});
    if (!shown) return;
    // The whole line travels as one array value, so the receiver of SetText reads these by
    // position and their order must stay.
    engine::Array line{engine::Value(color), engine::Value(kTextSize), engine::Value(0.75f), engine::Value(0.5f),
                       engine::Value(text)};
    shown->Send("SetText", engine::Value(std::move(line)));
}

NetworkObject* Calls() { return Velk::BCS ? Velk::BCS->NO.get() : nullptr; }

}  // namespace

// Decides which changes are possible from the present state. With the flag carried by player 7, a
// capture by 9 is refused, and so is a drop or a return by 9, while 7 may do both. Once it is
// dropped, anyone may return it, id 0 included, and anyone but 0 may take it.
bool FlagChangeAllowed(const FlagStateStruct& current, FlagState next, int playerId) {
    switch (next) {
        case FlagState::captured: return current.state != FlagState::captured && playerId != 0;
        case FlagState::dropped: return current.state == FlagState::captured && current.playerCaptured == playerId;
        case FlagState::onBase:
            return current.state == FlagState::dropped ||
                   (current.state == FlagState::captured && current.playerCaptured == playerId);
    }
    return false;
}

PlayerScript* FlagToucher(const engine::Collider& collider) {
    engine::Ref<engine::Object> root = collider.object()->root();
    if (root->tag() != "Player") return nullptr;
    PlayerScript* pawn = root->GetInChildren<PlayerScript>().get();
    if (!pawn || pawn->dead || pawn->team < 0) return nullptr;
    bool own = Velk::BCS && Velk::BCS->ps.get() == pawn;
    // Pawns of other clients are ignored here, since their owners report the touch themselves;
    // otherwise one touch would be sent once per client.
    return own || pawn->localBot ? pawn : nullptr;
}

void FlagScript::Describe(engine::Type<FlagScript>& type) {
    type.Base<engine::Component>()
        .Field("flag", &FlagScript::flag)
        .Field("flagBase", &FlagScript::flagBase)
        .Field("flagTouchGO", &FlagScript::flagTouchGO)
        .Field("team", &FlagScript::team)
        .Field("dropTimeToReturn", &FlagScript::dropTimeToReturn)
        .Field("pointsText", &FlagScript::pointsText)
        .Property("state", [](const FlagScript& self) { return static_cast<int>(self.flagState.state); })
        .Property("carrier", [](const FlagScript& self) { return self.flagState.playerCaptured; })
        .Message("ChangeFlagState", &FlagScript::ChangeFlagState)
        .Message("OnTriggerStay", &FlagScript::OnTriggerStay);
}

void FlagScript::Start() {
    flagState = FlagStateStruct{team, FlagState::onBase, 0, 0};
    if (!Velk::BCS || static_cast<int>(Velk::BCS->gameType) != kCaptureTheFlag) {
        // In other game types the flag's object is switched off, flag and base staying where the
        // scene has them.
        object()->SetActive(false);
        return;
    }
    AttachTo(flagBase);
}

void FlagScript::Update() {
    if (flagState.state != FlagState::dropped) return;
    if (engine::Time::now() - flagState.droppedTime <= dropTimeToReturn) return;
    // Every client that sees the time pass sends it; the first one home makes the others no change.
    if (NetworkObject* calls = Calls()) calls->ChangeFlagState(team, static_cast<int>(FlagState::onBase), 0);
    // Restarts the wait, so that the request is not sent again on each frame until the answer
    // arrives; if the flag is still down after another full wait, it is sent once more.
    flagState.droppedTime = engine::Time::now();
}

void FlagScript::OnTriggerStay(engine::Ref<engine::Collider> other) {
    if (!other) return;
    if (PlayerScript* pawn = FlagToucher(*other)) TouchBase(*pawn);
}

// Handles a touch of this flag's base while the flag stands on it: an enemy takes the flag, and a
// player of the team who carries another flag scores. With the own flag away nothing happens, so a
// carrier has to wait for its return.
void FlagScript::TouchBase(PlayerScript& toucher) {
    PlayerScript* pawn = &toucher;
    NetworkObject* calls = Calls();
    if (flagState.state != FlagState::onBase || !calls) return;
    float now = engine::Time::now();
    // The trigger reports a pawn for as long as it stays, so this pause also keeps a request from
    // being repeated while its answer is on the way.
    if (now - _lastTouch < kMessagePause) return;
    if (pawn->team != team) {
        if (pawn->carryingTheFlag) return;
        _lastTouch = now;
        // A team without pawns cannot lose its flag. The notice is for the own player only, but a
        // bot's attempt starts the pause as well.
        if (PlayersInTeam(team) == 0) {
            if (pawn == Velk::BCS->ps.get() && Velk::GPS)
                Velk::GPS->printMessage(Localize::T("cant_take_flag_no_players"), kYellowText);
            return;
        }
        calls->ChangeFlagState(team, static_cast<int>(FlagState::captured), pawn->onlineId);
        return;
    }
    if (!pawn->carryingTheFlag) return;
    // The flag that he carries is the one captured by him, never his own that he brought home earlier.
    std::vector<engine::Ref<engine::Object>> flags = engine::FindTagged("Flag");
    for (std::size_t i = 0; i < flags.size(); ++i) {
        engine::Ref<FlagScript> carried = flags[i]->Get<FlagScript>();
        if (!carried || carried->team == team || carried->flagState.state != FlagState::captured ||
            carried->flagState.playerCaptured != pawn->onlineId)
            continue;
        _lastTouch = now;
        // The return must be sent before the capture: FlagCaptured asks the carried flag's
        // TakeCapture, which refuses while that flag is still in the captured state.
        calls->ChangeFlagState(carried->team, static_cast<int>(FlagState::onBase), pawn->onlineId);
        calls->FlagCaptured(pawn->onlineId, pawn->team, static_cast<int>(i));
        if (pawn == Velk::BCS->ps.get()) {
            if (Velk::ASS3 && Velk::ASS3->flagCapturedEffect)
                engine::Instantiate(Velk::ASS3->flagCapturedEffect, object()->position() + engine::kUp * kTextHeight,
                                    engine::Quat{1, 0, 0, 0});
            ++Velk::BCS->bonusCounters.capturedTheFlag;
        }
        return;
    }
}

// Handles a touch of the flag lying on the ground: an enemy picks it up and carries on, a player
// of its own team sends it home. It shares its pause with TouchBase, so a touch at one also delays
// the other.
void FlagScript::TouchDropped(PlayerScript& pawn) {
    NetworkObject* calls = Calls();
    if (flagState.state != FlagState::dropped || !calls) return;
    float now = engine::Time::now();
    if (now - _lastTouch < kMessagePause) return;
    _lastTouch = now;
    if (pawn.team != team) {
        calls->ChangeFlagState(team, static_cast<int>(FlagState::captured), pawn.onlineId);
        return;
    }
    calls->ChangeFlagState(team, static_cast<int>(FlagState::onBase), pawn.onlineId);
    if (&pawn == Velk::BCS->ps.get())
        FloatingText(pointsText, flag->position(), "#ffffff", Localize::T("you_returned_flag"));
}

// Called for each trigger report that FlagTouchScript passes on, not just for the first contact,
// so it relies on the pause in TouchDropped.
void FlagScript::MyOnCollisionEnter(engine::Ref<engine::Collider> other) {
    if (!other) return;
    if (PlayerScript* pawn = FlagToucher(*other)) TouchDropped(*pawn);
}

// Lets one capture through for each trip of the flag. If player 7 brought it home, the first call
// with 7 returns true and marks it counted; a second call, or one with another id, returns false.
bool FlagScript::TakeCapture(int playerId) {
    if (_captureCounted || flagState.state != FlagState::onBase || flagState.playerCaptured != playerId) return false;
    _captureCounted = true;
    return true;
}

void FlagScript::ChangeFlagState(int forTeam, int state, int playerId) {
    // The team names the flag, so a change meant for another flag ends here; the range check comes
    // before the cast to FlagState.
    if (forTeam != team || state < 0 || state > static_cast<int>(FlagState::dropped)) return;
    FlagState next = static_cast<FlagState>(state);
    if (!FlagChangeAllowed(flagState, next, playerId)) return;
    // Kept because the next lines overwrite it, and the onBase case has to compare the two.
    // Carried by 7 and sent home by 7, the flag can still be counted; dropped by 7 and returned by
    // 3 or by timeout (0), it cannot.
    int previous = flagState.playerCaptured;
    flagState.state = next;
    flagState.playerCaptured = playerId;
    switch (next) {
        case FlagState::captured: {
            // A new trip begins, so the capture that may end it can be counted again.
            _captureCounted = false;
            PlayerScript* carrier = PawnOfOnlineId(playerId);
            // The state changes even if the carrier's pawn is not found here; then only the flag's
            // object stays where it was.
            if (carrier && carrier->flagHolder) {
                AttachTo(carrier->flagHolder);
                carrier->carryingTheFlag = true;
            }
            SetTouchable(false);
            break;
        }
        case FlagState::onBase:
            // A flag sent home by its carrier's own score is counted by the capture that follows it.
            if (previous != playerId) _captureCounted = true;
            AttachTo(flagBase);
            SetTouchable(false);
            StopCarrying(playerId);
            break;
        case FlagState::dropped: {
            PlayerScript* carrier = PawnOfOnlineId(playerId);
            if (flag) {
                flag->SetParent(object());
                // The flag is laid where its carrier stands, as its holder may be well above the
                // ground.
                if (carrier) flag->SetPosition(carrier->object()->position());
                flag->SetRotation(engine::Quat{1, 0, 0, 0});
            }
            SetTouchable(true);
            // Each client starts the return time at the moment the drop reaches it, by its own
            // clock.
            flagState.droppedTime = engine::Time::now();
            StopCarrying(playerId);
            // The flag may be picked up or sent home during the delay, so MakeFlagRigidbody checks
            // the state again before it moves anything.
            CallLater(kFallDelay, [this] { MakeFlagRigidbody(); }, "fall");
            break;
        }
    }
}

void FlagScript::MakeFlagRigidbody() {
    // It falls onto the blocks under where its carrier let go of it, as the bomb does, and rests there.
    if (flag && flagState.state == FlagState::dropped) flag->SetPosition(modes::GroundUnder(flag->position()));
}

void FlagScript::AttachTo(const engine::Ref<engine::Object>& holder) {
    if (!flag || !holder) return;
    // The local position and rotation are cleared afterwards, so the flag sits exactly on the
    // holder whatever its place was before.
    flag->SetParent(holder, false);
    flag->SetLocalPosition(engine::Vec3{0});
    flag->SetLocalRotation(engine::Quat{1, 0, 0, 0});
}

void FlagScript::SetTouchable(bool touchable) {
    if (flagTouchGO) flagTouchGO->SetActive(touchable);
}

void FlagScript::StopCarrying(int playerId) {
    // An id of 0, or a player whose pawn is gone, clears nothing.
    if (PlayerScript* pawn = PawnOfOnlineId(playerId)) pawn->carryingTheFlag = false;
}

void FlagTouchScript::Describe(engine::Type<FlagTouchScript>& type) {
    type.Base<engine::Component>()
        .Field("fs", &FlagTouchScript::fs)
        .Message("OnTriggerStay", &FlagTouchScript::OnTriggerStay);
}

void FlagTouchScript::OnTriggerStay(engine::Ref<engine::Collider> other) {
    if (fs) fs->MyOnCollisionEnter(std::move(other));
}

}  // namespace velk
