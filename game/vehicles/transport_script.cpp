/*
 * Keeps a vehicle's seats, health and death in step across the clients. Requests for a seat reach
 * every client through the server, but only the master decides them; its answer is a call that
 * each client carries out in Seat or LeaveSeat, where driversId and driversGO change together.
 * Health is counted by the view's owner alone, whose _Die call wrecks the vehicle everywhere. Each
 * frame Update passes the local seat to the derived class, and a timer has NetSender stream the
 * seats this client speaks for. Init must size the seat lists before they are used, so several
 * remote calls run it themselves.
 */
#include "game/vehicles/transport_script.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/network_object.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"

namespace velk {

namespace {

constexpr float kFirstSend = 0.5f;    // seconds after the start
constexpr float kSendPeriod = 0.25f;  // seconds between state calls
constexpr float kClearPeriod = 5;     // seconds between looks for seats whose pawn is gone
constexpr float kDestroyDelay = 2;    // seconds from death until the wreck's owner removes the vehicle
constexpr float kPointsHeight = 2;    // units above the vehicle of the killer's points
constexpr int kSeatKeys = 4;          // the number row's 1 to 4 ask for seats 0 to 3
const engine::Color kYellowText{1, 0.72f, 0.11f, 1};

// 0 means no local pawn, but it also marks an empty seat in driversId, so callers must rule it out
// before comparing the two.
int LocalOnlineId() { return Velk::BCS && Velk::BCS->ps ? Velk::BCS->ps->onlineId : 0; }

// Callers make sure the seat is not negative first: -1 would become a huge index.
std::size_t At(int seat) { return static_cast<std::size_t>(seat); }

}  // namespace

// An empty seat holds 0, so looking for player 0 finds the first gap: {7, 0, 0} gives 1, and a
// full vehicle gives -1.
int FirstFreeSeat(std::span<const int> driversId) { return SeatOf(driversId, 0); }

int SeatOf(std::span<const int> driversId, int playerId) {
    auto seat = std::ranges::find(driversId, playerId);
    return seat == driversId.end() ? -1 : static_cast<int>(seat - driversId.begin());
}

bool IsSeat(std::span<const int> driversId, int seat) {
    return seat >= 0 && static_cast<std::size_t>(seat) < driversId.size();
}

// The names given to Remote are those the RPC calls below pass as text; the two must be changed
// together.
void TransportScript::Describe(engine::Type<TransportScript>& type) {
    type.Base<Kelvor::Behaviour>()
        .Field("transportId", &TransportScript::transportId)
        .Field("transportType", &TransportScript::transportType)
        .Field("maxDrivers", &TransportScript::maxDrivers)
        .Field("driverTransform", &TransportScript::driverTransform)
        .Field("driverExitVector", &TransportScript::driverExitVector)
        .Field("driverCanUseOwnWeapon", &TransportScript::driverCanUseOwnWeapon)
        .Field("driverIsHidden", &TransportScript::driverIsHidden)
        .Field("driverCameraTransform", &TransportScript::driverCameraTransform)
        .Field("defenceRate", &TransportScript::defenceRate)
        .Field("initMaxHealth", &TransportScript::initMaxHealth)
        .Field("pointsForKillMe", &TransportScript::pointsForKillMe)
        .Field("ragDoll", &TransportScript::ragDoll)
        .Field("pointsText", &TransportScript::pointsText)
        .Field("engineSound", &TransportScript::engineSound)
        .Property("health", [](const TransportScript& self) { return self.health; })
        .Property("seats",
                  [](const TransportScript& self) {
                      engine::Array seats;
                      for (int id : self.driversId) seats.emplace_back(id);
                      return engine::Value(std::move(seats));
                  })
        .Property("dead", [](const TransportScript& self) { return self.dead; })
        .Message("TryToDrive", &TransportScript::TryToDrive)
        .Message("ApplyDamage", &TransportScript::ApplyDamage)
        .Message("ApplyFlash", &TransportScript::ApplyFlash)
        .Message("SetRespawnNum", &TransportScript::SetRespawnNum)
        .Message("SetHealthMultiplier", &TransportScript::SetHealthMultiplier)
        .Message("SetDamageMultiplier", &TransportScript::SetDamageMultiplier)
        .Remote("_TryToDrive", &TransportScript::_TryToDrive)
        .Remote("_TryChangePlace", &TransportScript::_TryChangePlace)
        .Remote("_GetInTransport", &TransportScript::_GetInTransport)
        .Remote("_ChangePlace", &TransportScript::_ChangePlace)
        .Remote("_ExitDrive", &TransportScript::_ExitDrive)
        .Remote("_SendNoPlaceToDrive", &TransportScript::_SendNoPlaceToDrive)
        .Remote("_SendMeParams", &TransportScript::_SendMeParams)
        .Remote("_HereAreMyParams", &TransportScript::_HereAreMyParams)
        .Remote("_ApplyDamage", &TransportScript::_ApplyDamage)
        .Remote("_Die", &TransportScript::_Die);
}

// Runs once, from Start or from an earlier remote call, whichever comes first. A second run would
// empty seats already taken.
void TransportScript::Init() {
    if (initialized) return;
    initialized = true;
    // At least one seat, so that driversId[0] can be read without a size check once Init has run.
    maxDrivers = std::max(maxDrivers, 1);
    driversGO.assign(At(maxDrivers), nullptr);
    driversId.assign(At(maxDrivers), 0);
    TransportInit();
}

void TransportScript::Start() {
    Init();
    maxHealth = initMaxHealth;
    health = maxHealth;
    // A copy that belongs to another client starts with empty seats and asks the owner for the
    // real ones.
    if (Networked() && kelvorView() && !kelvorView()->isMine()) SendMeParams();
    CallRepeatedly(kFirstSend, kSendPeriod, [this] { TransportNetSend(); }, "send");
    CallRepeatedly(kClearPeriod, kClearPeriod, [this] { ClearEmptyDrivers(); }, "clear");
}

// TransportDrive runs only for a seated player in a live vehicle. TransportUpdate runs on every
// client, also after death, with -1 for a client without a seat here.
void TransportScript::Update() {
    int seat = LocalSeat();
    if (seat >= 0 && !dead) TransportDrive(seat);
    TransportUpdate(seat);
    if (seat < 0 || dead) return;
    for (int key = 0; key < kSeatKeys; ++key) {
        // Key '1' asks for seat 0. A seat this vehicle lacks is not filtered here; the master
        // refuses it in _TryChangePlace.
        if (VelkInput::KeyPressed('1' + key)) TryChangePlace(seat, key);
    }
}

// Lets the occupants out before the vehicle goes, so that no pawn stays bound to it. Before Init
// there are no seats to clear.
void TransportScript::Destroy() {
    if (!initialized) return;
    // Walks a copy, as LeaveSeat writes to driversId and calls into the pawn on the way.
    for (int id : std::vector<int>(driversId)) {
        if (id > 0) LeaveSeat(id);
    }
}

bool TransportScript::Networked() const { return OrdaneNetwork::inRoom(); }

// A call without a sender is a local one and counts only outside a room; in a room the sender must
// be the master.
bool TransportScript::FromMaster(const KelvorMessageInfo& info) {
    if (!info.sender) return !OrdaneNetwork::inRoom();
    return info.sender->IsMasterClient();
}

bool TransportScript::FromPlayerOrMaster(const KelvorMessageInfo& info, int playerId) {
    if (FromMaster(info)) return true;
    // A player's id is a view id, and dividing it by kMaxViewIds gives its owner's number: with
    // 1000 ids to a player, 2001 would belong to player 2.
    return info.sender && info.sender->ID() == playerId / KelvorView::kMaxViewIds;
}

// Accepts the client that runs the view: its owner, or the master for a scene view or one whose
// owner is no longer active.
bool TransportScript::FromController(const KelvorMessageInfo& info) const {
    if (!info.sender) return !OrdaneNetwork::inRoom();
    // The cast is there because kelvorView() cannot be called on a const object.
    engine::Ref<KelvorView> view = const_cast<TransportScript*>(this)->kelvorView();
    if (!view) return false;
    if (view->isSceneView() || !view->isOwnerActive()) return info.sender->IsMasterClient();
    return info.sender->ID() == view->OwnerActorNr();
}

// A seated driver's client speaks for the vehicle's motion, even when another client owns the
// view. With seat 0 empty, or no sender, the rule of FromController holds.
bool TransportScript::FromSimulator(const KelvorMessageInfo& info) const {
    if (info.sender && !driversId.empty() && driversId[0] != 0)
        return info.sender->ID() == driversId[0] / KelvorView::kMaxViewIds;
    return FromController(info);
}

// Gives null for an empty seat's 0 or before the battle controller exists, so callers test the
// result.
engine::Ref<PlayerScript> TransportScript::PawnOf(int playerId) const {
    if (playerId == 0 || !Velk::BCS) return nullptr;
    return Velk::BCS->FindPlayerById(playerId);
}

int TransportScript::LocalSeat() const {
    int own = LocalOnlineId();
    // Without the test for 0, a client with no pawn would be told that the first empty seat is its
    // own.
    return own == 0 ? -1 : SeatOf(driversId, own);
}

// The local side of the rule in FromSimulator: the driver's client simulates, else the view's
// owner. A vehicle without a view is simulated here.
bool TransportScript::SimulatedHere() const {
    if (!driversId.empty() && driversId[0] != 0) return driversId[0] == LocalOnlineId();
    engine::Ref<KelvorView> view = const_cast<TransportScript*>(this)->kelvorView();
    return !view || view->isMine();
}

// Seats.

void TransportScript::TryToDrive(int playerId) {
    if (dead) return;
    // Through the server, so that every request reaches the master in the one order that all clients see.
    if (Networked()) return kelvorView()->RPC("_TryToDrive", KelvorTargets::AllViaServer, {playerId});
    // Outside a room the handler is called directly, with an info made for this view, so both ways
    // pass the same checks. The other pairs of a method and its underscored handler work alike.
    _TryToDrive(playerId, KelvorMessageInfo::ForView(kelvorView()));
}

void TransportScript::_TryToDrive(int playerId, KelvorMessageInfo info) {
    // The request arrives at every client, and all but the master drop it here.
    if (!OrdaneNetwork::isMasterClient() && Networked()) return;
    // Only the pawn's own client or the master may ask for him, so one player cannot seat
    // another's pawn.
    if (dead || playerId == 0 || !FromPlayerOrMaster(info, playerId)) return;
    Init();
    // A second request that crossed the first grant would seat one pawn twice.
    if (SeatOf(driversId, playerId) >= 0) return;
    int seat = FirstFreeSeat(driversId);
    if (seat < 0) return SendNoPlaceToDrive(playerId);
    GetInTransport(playerId, seat);
}

void TransportScript::TryChangePlace(int oldPlace, int newPlace) {
    if (Networked()) return kelvorView()->RPC("_TryChangePlace", KelvorTargets::AllViaServer, {oldPlace, newPlace});
    _TryChangePlace(oldPlace, newPlace, KelvorMessageInfo::ForView(kelvorView()));
}

// The request names seats, not a player: he is read from the old seat as the master knows it, and
// the sender must be his client or the master.
void TransportScript::_TryChangePlace(int oldPlace, int newPlace, KelvorMessageInfo info) {
    if (!OrdaneNetwork::isMasterClient() && Networked()) return;
    if (dead || !IsSeat(driversId, oldPlace)) return;
    int playerId = driversId[At(oldPlace)];
    if (playerId == 0 || !FromPlayerOrMaster(info, playerId)) return;
    // A seat out of range or taken is refused with the message, and so is the player's own present
    // seat.
    if (IsSeat(driversId, newPlace) && driversId[At(newPlace)] == 0) return ChangePlace(oldPlace, newPlace, playerId);
    SendNoPlaceToDrive(playerId);
}

void TransportScript::GetInTransport(int playerId, int placeToDrive) {
    if (Networked()) return kelvorView()->RPC("_GetInTransport", KelvorTargets::All, {playerId, placeToDrive});
    _GetInTransport(playerId, placeToDrive, KelvorMessageInfo::ForView(kelvorView()));
}

void TransportScript::_GetInTransport(int playerId, int placeToDrive, KelvorMessageInfo info) {
    // This call may arrive before Start has sized the seat lists, and IsSeat would then refuse any
    // seat.
    Init();
    if (!FromMaster(info) || !IsSeat(driversId, placeToDrive)) return;
    // The -1 says that he comes from outside and has no old seat to free.
    Seat(playerId, placeToDrive, -1);
}

void TransportScript::ChangePlace(int oldPlace, int newPlace, int playerId) {
    if (Networked()) return kelvorView()->RPC("_ChangePlace", KelvorTargets::All, {oldPlace, newPlace, playerId});
    _ChangePlace(oldPlace, newPlace, playerId, KelvorMessageInfo::ForView(kelvorView()));
}

void TransportScript::_ChangePlace(int oldPlace, int newPlace, int playerId, KelvorMessageInfo info) {
    Init();
    if (!FromMaster(info) || !IsSeat(driversId, oldPlace) || !IsSeat(driversId, newPlace)) return;
    Seat(playerId, newPlace, oldPlace);
}

// Does nothing at all when the pawn is unknown on this client, so the old seat is not freed
// either. Otherwise a move from seat 0 to 2 turns {5, 0, 0} into {0, 0, 5}.
void TransportScript::Seat(int playerId, int seat, int oldSeat) {
    engine::Ref<PlayerScript> pawn = PawnOf(playerId);
    if (!pawn) return;
    if (oldSeat >= 0) {
        driversGO[At(oldSeat)] = nullptr;
        driversId[At(oldSeat)] = 0;
    }
    driversGO[At(seat)] = pawn->object();
    driversId[At(seat)] = playerId;
    pawn->DriveTransport(engine::Ref<TransportScript>(this), seat);
    // Tests the driver's seat, not the one just taken: a passenger boarding beside a driver also
    // gets here, and StartEngineSound leaves a playing sound alone.
    if (driversId[0] != 0) StartEngineSound();
}

void TransportScript::StartEngineSound() {
    if (engineSound && !engineSound->isPlaying()) engineSound->Play();
}

void TransportScript::ExitDrive(int playerId) {
    if (Networked()) return kelvorView()->RPC("_ExitDrive", KelvorTargets::All, {playerId});
    _ExitDrive(playerId, KelvorMessageInfo::ForView(kelvorView()));
}

// Leaving needs no decision by the master: every client frees the seat on the word of the pawn's
// own client or the master.
void TransportScript::_ExitDrive(int playerId, KelvorMessageInfo info) {
    if (playerId != 0 && FromPlayerOrMaster(info, playerId)) LeaveSeat(playerId);
}

// A player who is not seated here is passed over, so a repeated exit does no harm. The seat is
// freed first and even when the pawn can no longer be found.
void TransportScript::LeaveSeat(int playerId) {
    int seat = SeatOf(driversId, playerId);
    if (seat < 0) return;
    driversGO[At(seat)] = nullptr;
    driversId[At(seat)] = 0;
    if (engine::Ref<PlayerScript> pawn = PawnOf(playerId)) pawn->ExitTransport(ExitVector(seat));
    if (seat == 0 && engineSound) engineSound->Stop();
}

void TransportScript::ExitAll() {
    for (int id : std::vector<int>(driversId)) {
        if (id > 0) LeaveSeat(id);
    }
}

void TransportScript::SendNoPlaceToDrive(int playerId) {
    if (Networked()) return kelvorView()->RPC("_SendNoPlaceToDrive", KelvorTargets::All, {playerId});
    _SendNoPlaceToDrive(playerId, KelvorMessageInfo::ForView(kelvorView()));
}

void TransportScript::_SendNoPlaceToDrive(int playerId, KelvorMessageInfo info) {
    // The refusal goes to all clients; only the one whose pawn asked shows it.
    if (!FromMaster(info) || playerId == 0 || playerId != LocalOnlineId()) return;
    if (Velk::GPS) Velk::GPS->printMessage(Localize::T("no_place_to_drive"), kYellowText);
}

// A client that joins late learns the vehicle's number and seats from the client that runs it.

void TransportScript::SendMeParams() { kelvorView()->RPC("_SendMeParams", KelvorTargets::Others); }

void TransportScript::_SendMeParams(KelvorMessageInfo) {
    // The question reaches all the others, and the view's owner alone answers.
    if (kelvorView() && kelvorView()->isMine()) HereAreMyParams();
}

void TransportScript::HereAreMyParams() {
    engine::Array drivers;
    for (int id : driversId) drivers.emplace_back(id);
    kelvorView()->RPC("_HereAreMyParams", KelvorTargets::Others,
                      {transportId, transportOwner, transportHealth, engine::Value(std::move(drivers))});
}

void TransportScript::_HereAreMyParams(int id, int owner, float healthNow, engine::Value drivers,
                                       KelvorMessageInfo info) {
    // Only the client that runs the view may tell these values, and the owner never takes them
    // from anyone.
    if (!kelvorView() || kelvorView()->isMine() || !FromController(info)) return;
    Init();
    transportId = id;
    transportOwner = owner;
    transportHealth = healthNow;
    // The others already know these seats: they are taken here alone. Entries past the last seat are not ours.
    std::size_t seats = drivers.isArray() ? std::min(drivers.size(), driversId.size()) : 0;
    for (std::size_t seat = 0; seat < seats; ++seat) {
        int received = drivers[static_cast<std::int64_t>(seat)].AsInt(0);
        // Seats already known are skipped, because the answer also reaches clients that have them.
        // A received 0 empties nothing: Seat finds no pawn for it and returns.
        if (received != driversId[seat]) Seat(received, static_cast<int>(seat), -1);
    }
}

// Damage and death.

void TransportScript::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    // The hit counts twice: whole against the vehicle, through the owner, and divided by
    // defenceRate against each occupant.
    if (dead || !dm) return;
    if (Networked()) {
        kelvorView()->RPC("_ApplyDamage", KelvorTargets::All,
                          {static_cast<int>(dm->damage), dm->id_killer, dm->team, static_cast<int>(dm->weaponType)});
    } else {
        _ApplyDamage(dm->damage, dm->id_killer, dm->team, dm->weaponType, KelvorMessageInfo::ForView(kelvorView()));
    }
    // The occupants get a clone, so that the caller's message keeps its full damage.
    std::shared_ptr<DamageMessage> passed = dm->Clone();
    passed->damagePos = dm->damagePos;
    passed->damageDir = dm->damageDir;
    // The fraction is cut off: 50 at a defenceRate of 4 is 12.5 and arrives as 12.
    passed->damage = engine::Narrow<std::int16_t>(std::trunc(static_cast<float>(dm->damage) / defenceRate));
    // Walks a copy, since a hit may make an occupant leave his seat during the loop.
    for (const engine::Ref<engine::Object>& occupant : std::vector<engine::Ref<engine::Object>>(driversGO)) {
        if (occupant) occupant->Send("ApplyDamage", passed);
    }
}

void TransportScript::_ApplyDamage(int damage, int idKiller, int, int, KelvorMessageInfo) {
    // The owner alone keeps the count, so one hit is not subtracted on several clients. A negative
    // damage would heal and is dropped.
    if (dead || !kelvorView() || !kelvorView()->isMine() || damage < 0) return;
    health -= static_cast<float>(damage);
    // Less than one whole point counts as dead: 20.5 health after a hit of 20 leaves 0.5 and ends
    // the vehicle.
    if (health < 1) Die(idKiller, pointsForKillMe);
}

void TransportScript::ApplyFlash(engine::Vec3 position) {
    for (const engine::Ref<engine::Object>& occupant : driversGO) {
        if (occupant) occupant->Send("ApplyFlash", position);
    }
}

// Reports the death and spreads it; dead itself is set in _Die, on every client.
void TransportScript::Die(int idKiller, int myPoints) {
    if (dead) return;
    if (transportId >= 0 && Velk::BCS && Velk::BCS->NO) Velk::BCS->NO->TransportDead(transportId);
    if (Networked()) return kelvorView()->RPC("_Die", KelvorTargets::All, {idKiller, myPoints});
    _Die(idKiller, myPoints, KelvorMessageInfo::ForView(kelvorView()));
}

void TransportScript::_Die(int idKiller, int myPoints, KelvorMessageInfo info) {
    if (!FromController(info)) return;
    Init();
    // A second death call changes nothing, so the wreck, the killer's points and his counter come
    // once.
    if (dead) return;
    dead = true;
    if (ragDoll) {
        _ragDoll = engine::Instantiate(ragDoll, object()->position(), object()->rotation());
        // The wreck takes over the pose of the vehicle's parts before these are switched off
        // below.
        if (_ragDoll) Pawn::CopyTransformsRecurse(*object(), *_ragDoll);
    }
    // Only the killer's client shows the points and counts the kill; an idKiller of 0 credits
    // nobody.
    if (idKiller != 0 && idKiller == LocalOnlineId()) {
        if (pointsText) {
            engine::Ref<engine::Object> text = engine::Instantiate(
                pointsText, object()->position() + engine::kUp * kPointsHeight, engine::Quat{1, 0, 0, 0});
            if (text) text->Send("SetText", engine::Value("+" + std::to_string(myPoints)));
        }
        if (Velk::BCS) ++Velk::BCS->bonusCounters.transportKilled;
    }
    // The occupants leave before the children are switched off, as a pawn placed under the vehicle
    // would be switched off with them.
    ExitAll();
    // A kinematic body is no longer moved by forces or gravity, so the hidden vehicle stays in
    // place until it is removed.
    if (engine::Ref<engine::RigidBody> body = object()->Get<engine::RigidBody>()) body->SetKinematic(true);
    if (kelvorView() && kelvorView()->isMine()) CallLater(kDestroyDelay, [this] { DestroyKelvorView(); }, "destroy");
    for (const engine::Ref<engine::Object>& child : object()->children()) child->SetActive(false);
}

void TransportScript::DestroyKelvorView() {
    if (Networked()) return OrdaneNetwork::Destroy(object());
    engine::Destroy(object());
}

// Keeps one vehicle to a number: if another tagged vehicle already holds id, this one removes
// itself and never takes it.
void TransportScript::SetRespawnNum(int id) {
    for (const engine::Ref<engine::Object>& other : engine::FindTagged("Transport")) {
        engine::Ref<TransportScript> vehicle = other->Get<TransportScript>();
        if (vehicle && vehicle.get() != this && vehicle->transportId == id) return DestroyKelvorView();
    }
    transportId = id;
}

// The frame and the network.

void TransportScript::ClearEmptyDrivers() {
    for (std::size_t seat = 0; seat < driversId.size(); ++seat) {
        // Covers a pawn that vanished without an exit call. Its id would otherwise hold the seat,
        // and FirstFreeSeat would not offer it again.
        if (driversId[seat] != 0 && !driversGO[seat]) driversId[seat] = 0;
    }
}

void TransportScript::TransportNetSend() {
    if (dead) return;
    int own = LocalOnlineId();
    bool mine = kelvorView() && kelvorView()->isMine();
    for (std::size_t seat = 0; seat < driversId.size(); ++seat) {
        // Each seat has one speaker: its player's client, or the view's owner while it is empty.
        // With {0, 7} the owner sends for seat 0 and player 7 for seat 1. The test of own against
        // 0 keeps a client without a pawn from sending for empty seats.
        if ((own != 0 && driversId[seat] == own) || (mine && driversId[seat] == 0)) NetSender(static_cast<int>(seat));
    }
}

engine::Ref<engine::Object> TransportScript::GetDriveTransform(int driverNum) const {
    if (driverNum < 0 || At(driverNum) >= driverTransform.size()) return nullptr;
    return driverTransform[At(driverNum)];
}

// The stored vector runs along the vehicle's own axes; turning it by the rotation makes the pawn
// get out on the same side whichever way the vehicle faces.
engine::Vec3 TransportScript::ExitVector(int seat) const {
    if (seat < 0 || At(seat) >= driverExitVector.size()) return {};
    return object()->rotation() * driverExitVector[At(seat)];
}

// A seat with no entry in the list counts as not allowed, as in SeatIsHidden it counts as visible.
bool TransportScript::SeatCanUseOwnWeapon(int seat) const {
    return seat >= 0 && At(seat) < driverCanUseOwnWeapon.size() && driverCanUseOwnWeapon[At(seat)] != 0;
}

bool TransportScript::SeatIsHidden(int seat) const {
    return seat >= 0 && At(seat) < driverIsHidden.size() && driverIsHidden[At(seat)] != 0;
}

void TransportScript::AnimateDriver(int, PlayerScript&) {}

void TransportScript::LateAnimateDriver(int, PlayerScript&) {}

// Puts the local player's camera on his seat's camera point. An onlooker's -1 or a seat without a
// point leaves the camera as it is.
void TransportScript::TransportLateUpdate(int numPlace) {
    if (numPlace < 0 || At(numPlace) >= driverCameraTransform.size() || !driverCameraTransform[At(numPlace)]) return;
    if (!Velk::BCS || !Velk::BCS->ps || !Velk::BCS->ps->cameraComp) return;
    engine::Object& camera = *Velk::BCS->ps->cameraComp->object();
    const engine::Object& point = *driverCameraTransform[At(numPlace)];
    camera.SetPosition(point.position());
    camera.SetRotation(point.rotation());
}

}  // namespace velk
