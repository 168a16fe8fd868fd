#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/base/random.h"
#include "game/core/items/fast_inventar.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/pickups.h"

namespace velk {

struct WeaponParamsObj;

namespace survival {

/// What a loot point holds: a health pack or an ammunition box (items of these numbers), or a weapon by its row.
inline constexpr int kLootHealth = 13;
inline constexpr int kLootAmmo = 12;
/// The empty kind as a peer learns it from the stream, which carries the kind as one unsigned byte.
inline constexpr int kStreamedEmpty = 255;

bool IsEmptyLoot(FastInventar fi);

/// The draws of the loot: their own sequence, so that what the loot points hold and how it lies leave the draws of
/// the waves as they were. Each battle starts it again from its room's code.
engine::Random& LootRng();
void SeedLoot(std::uint32_t roomCode);

/// One point to fill and what goes on it.
struct LootDrop {
    std::size_t point = 0;
    FastInventar fi;
};

/// The restocking of the loot points: the points already holding a kind count against its target, and the empty
/// ones, in the order `shuffle` leaves them, take the weapons, then the health packs, then the ammunition boxes.
std::vector<LootDrop> PlanLoot(std::span<const FastInventar> held, int weapons, int health, int ammo,
                               const std::function<void(std::vector<std::size_t>&)>& shuffle,
                               const std::function<int()>& randomWeapon);

/// A weapon row that a player may carry off a loot point: one that is shown and is no melee weapon, drawn uniformly
/// by `draw` (an index below its argument); 0 when the table has none.
int RandomWeaponId(std::span<const std::shared_ptr<WeaponParamsObj>> rows, const std::function<int(int)>& draw);

}  // namespace survival

/// A point of a survival map that shows one thing, a weapon, a health pack or an ammunition box, for any player to
/// pick up. It is an object of the room: the master fills it and streams what it holds, and a pickup empties it on
/// every client.
class RespLootPoint : public WorldPickup, public IKvnObservable {
public:
    static void Describe(engine::Type<RespLootPoint>& type);

    /// The points of the scene, in the order they woke.
    static const std::vector<engine::Ref<RespLootPoint>>& loots();

    void Wake() override;
    void Destroy() override;

    FastInventar fi() const { return _fi; }
    /// Holds that and shows it, outlined.
    void DropFI(FastInventar value);
    void DropWeapon(int number);
    void DropItem(int number);
    /// An item's model under `parent`, as a loot point shows it; none for an item without one.
    static engine::Ref<engine::Object> DropItem(const engine::Ref<engine::Object>& parent, int number);
    void ChangeMaterial();

    bool canPickup(PlayerScript& ps) override;
    void Pickup(PlayerScript& ps) override;
    void _Pickup();

    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;

    engine::Ref<engine::Object> lootGO() const { return _lootGO; }

private:
    static std::vector<engine::Ref<RespLootPoint>> _loots;

    void ClearModel();

    FastInventar _fi{InventarType::None, 0};
    engine::Ref<engine::Object> _lootGO;
};

}  // namespace velk
