#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/render/mesh_renderer.h"

#include "game/battle/modes/game_type_config_obj.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/shooter_controllers.h"
#include "game/weapons/weapon_params_obj.h"

/// The gun game: every player climbs the same ladder of weapons, one step for each few kills, the last step the knife
/// alone; the first to finish the ladder wins the battle for everyone. The other players' steps are estimated from
/// their frags for the announcements of the knife and of the leader.
namespace velk {

class GunGameController : public ShooterController {
public:
    static void Describe(engine::Type<GunGameController>& type);

    using ShooterController::MakeInventory;
    void InternalAwake() override;
    void Start() override;
    void Update() override;
    void BeginGame() override;
    std::vector<FastInventar> MakeInventory(std::vector<FastInventar> fi) override;
    void PlayerDeadByMe(PlayerScript& victim) override;
    void OnEvent(std::uint8_t code, const engine::Value& content, int senderId) override;
    bool ValidateDamage(Pawn* killer, int weaponType, int damage, engine::Vec3 fromPos, engine::Vec3 hitPos,
                        double sendTime) override;

    /// Slots 0 to 3 of a ladder step; the bots climb with their own steps.
    std::vector<FastInventar> RealMakeInventory(std::vector<FastInventar> fi, int level) const;
    std::vector<FastInventar> BotLadderLoadout(std::vector<FastInventar> slots, int level) override {
        return modes::GunGameSlots(std::move(slots), _botLadder, level, knifeId());
    }
    int BotLadderTop() const override { return _finalLevel; }
    int BotLadderKillsInRow() const override { return config ? config->killsInRow : GunGameConfigObj{}.killsInRow; }
    /// The host of a bot that finished the ladder ends the battle at once.
    void BotLadderWon() override { EndGame(false, EndGameType::exit); }
    void LeaderSwitched(PlayerScript& newLeader);
    /// Puts `mat` on every slot of the pawn's body, or with none gives the body back the look it had before.
    void ChangeMaterial(PlayerScript& lead, const std::shared_ptr<engine::Material>& mat);
    /// Whether the body wears another material than its own.
    bool wearsLeadMaterial(const PlayerScript& pawn) const;
    /// Weapon rows by their menu order, ascending.
    static int SortWeaponParams(const WeaponParamsObj& a, const WeaponParamsObj& b) {
        return (a.order > b.order) - (a.order < b.order);
    }
    float finalLevel() const { return static_cast<float>(_finalLevel); }
    int level() const { return _level; }
    int killcnt() const { return _killcnt; }
    const std::vector<FastInventar>& ladder() const { return _wlist; }

    static inline std::shared_ptr<GunGameConfigObj> config;
    engine::Ref<PlayerScript> PlayerLeader;

private:
    void RefreshHud();

    int _level = 0;
    int _killcnt = 0;
    int _finalLevel = 0;
    std::map<int, bool> knifeTake;  // online id: announced as having reached the knife
    /// The materials that each changed body part wore before, to give them back.
    std::map<engine::Ref<engine::MeshRenderer>, std::vector<std::shared_ptr<engine::Material>>> _normalLooks;
    int knifeId() const { return config ? config->KnifeId : GunGameConfigObj{}.KnifeId; }

    std::vector<FastInventar> _wlist;
    std::vector<FastInventar> _botLadder;  // the same steps with weapons that bots can fire
};

}  // namespace velk
