#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "game/net/kelvor_view.h"

/// A vehicle of the battle: an object of the room with numbered seats that player pawns board. The master client
/// hands out the seats in the order that the realtime server relays the requests, so a seat asked for by two at once
/// goes to the first; every client applies the grants, changes and exits. Seat 0 is the driver's: its occupant, or the
/// view's owner while it is free, simulates the vehicle and sends its state. Damage is taken on the owner's client and
/// passed on, reduced, to the occupants; at 0 the vehicle dies into a wreck and its spawn point is told.
namespace engine {
class AudioSource;
}

namespace velk {

class PlayerScript;
struct DamageMessage;

/// The first free seat, in order; -1 when all are taken.
int FirstFreeSeat(std::span<const int> driversId);
/// The first seat that `playerId` holds; -1 when none.
int SeatOf(std::span<const int> driversId, int playerId);
/// A seat number that a peer sent names a seat of the table.
bool IsSeat(std::span<const int> driversId, int seat);

class TransportScript : public Kelvor::Behaviour {
public:
    static void Describe(engine::Type<TransportScript>& type);

    void Start() override;
    void Update() override;
    void Destroy() override;

    /// Once: the seat tables, then the vehicle's own set-up.
    void Init();

    // What a pawn's client asks of the vehicle, and what the master answers; each sends its call.
    void TryToDrive(int playerId);
    void TryChangePlace(int oldPlace, int newPlace);
    void GetInTransport(int playerId, int placeToDrive);
    void ChangePlace(int oldPlace, int newPlace, int playerId);
    void ExitDrive(int playerId);
    void SendNoPlaceToDrive(int playerId);
    void SendMeParams();
    void HereAreMyParams();
    void ApplyDamage(std::shared_ptr<DamageMessage> dm);
    void ApplyFlash(engine::Vec3 position);
    void Die(int idKiller, int myPoints);

    // From the spawn point, right after creation.
    void SetRespawnNum(int id);
    void SetHealthMultiplier(int) {}
    void SetDamageMultiplier(int) {}

    // The calls as every client receives them.
    void _TryToDrive(int playerId, KelvorMessageInfo info);
    void _TryChangePlace(int oldPlace, int newPlace, KelvorMessageInfo info);
    void _GetInTransport(int playerId, int placeToDrive, KelvorMessageInfo info);
    void _ChangePlace(int oldPlace, int newPlace, int playerId, KelvorMessageInfo info);
    void _ExitDrive(int playerId, KelvorMessageInfo info);
    void _SendNoPlaceToDrive(int playerId, KelvorMessageInfo info);
    void _SendMeParams(KelvorMessageInfo info);
    void _HereAreMyParams(int id, int owner, float health, engine::Value drivers, KelvorMessageInfo info);
    void _ApplyDamage(int damage, int idKiller, int team, int weaponType, KelvorMessageInfo info);
    void _Die(int idKiller, int myPoints, KelvorMessageInfo info);

    /// Where the pawn in that seat sits; null for a seat the vehicle does not have.
    engine::Ref<engine::Object> GetDriveTransform(int driverNum) const;
    /// The way out of a seat, in the world's axes.
    engine::Vec3 ExitVector(int seat) const;
    bool SeatCanUseOwnWeapon(int seat) const;
    bool SeatIsHidden(int seat) const;
    void ExitAll();
    void ClearEmptyDrivers();
    void TransportNetSend();
    void DestroyKelvorView();
    /// The seat of this client's own player, or -1.
    int LocalSeat() const;
    /// This client moves the vehicle: its player drives, or seat 0 is free and the view is this client's.
    bool SimulatedHere() const;
    bool isDead() const { return dead; }
    /// Whether a call comes from the client that runs the vehicle's view: its owner, or the master for the room's.
    bool FromController(const KelvorMessageInfo& info) const;

    // The vehicle kind's parts of the frame and of the network.
    virtual void TransportDrive(int driverNum) { static_cast<void>(driverNum); }
    virtual void TransportInit() {}
    virtual void TransportUpdate(int numPlace) { static_cast<void>(numPlace); }
    virtual void AnimateDriver(int numDriver, PlayerScript& driver);
    virtual void LateAnimateDriver(int numDriver, PlayerScript& driver);
    virtual void NetSender(int numPlace) { static_cast<void>(numPlace); }
    /// Puts the own player's camera at the seat's camera point, when the seat has one.
    virtual void TransportLateUpdate(int numPlace);

    int transportId = -1;  // the index of its spawn point; -1 for none
    int transportType = 0;
    int transportOwner = 0;
    float transportHealth = 0;
    int maxDrivers = 1;
    std::vector<engine::Ref<engine::Object>> driversGO;
    std::vector<int> driversId;  // online ids, 0 for a free seat
    std::vector<engine::Ref<engine::Object>> driverTransform;
    std::vector<engine::Vec3> driverExitVector;  // in the vehicle's own axes
    std::vector<int> driverCanUseOwnWeapon;      // 1: the seated player may fire his own weapon
    std::vector<int> driverIsHidden;             // 1: the seated body is not shown
    std::vector<engine::Ref<engine::Object>> driverCameraTransform;
    float defenceRate = 3;  // what the occupants take of a hit is divided by this
    float initMaxHealth = 1000;
    float maxHealth = 1000;
    float health = 1000;
    int pointsForKillMe = 100;
    engine::Ref<engine::Object> ragDoll;     // the wreck's template
    engine::Ref<engine::Object> pointsText;  // the floating text for the killer
    engine::Ref<engine::AudioSource> engineSound;

protected:
    /// Whether a call comes from the room's master client; a call made here offline counts as his.
    static bool FromMaster(const KelvorMessageInfo& info);
    /// Whether a call comes from the client of the player with that online id, or from the master client.
    static bool FromPlayerOrMaster(const KelvorMessageInfo& info, int playerId);
    /// Whether a call comes from the client that moves the vehicle now.
    bool FromSimulator(const KelvorMessageInfo& info) const;
    bool Networked() const;
    engine::Ref<PlayerScript> PawnOf(int playerId) const;

private:
    void Seat(int playerId, int seat, int oldSeat);
    /// Frees the seat of that player here, and lets his pawn out.
    void LeaveSeat(int playerId);
    void StartEngineSound();

    bool initialized = false;
    bool dead = false;
    engine::Ref<engine::Object> _ragDoll;
};

}  // namespace velk
