#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/backend/local_settings.h"
#include "game/backend/player_config.h"
#include "game/backend/quick_slots.h"
#include "game/backend/server_script.h"
#include "game/progression/weapon_exp.h"

/// The local player's profile, owned here alone: identity and progress, balances and holdings, the server's game
/// parameters. The login reply and the price list fill it, purchase and battle answers change it, and every other
/// part of the game reads it through Velk::GPS. It wakes after the item catalogue, from whose catalogues it is sized.
namespace velk {

namespace data {
struct ClanInfo;
}

/// A price: an amount, in gold when the flag is set, else in silver.
struct PriceValue {
    int amount = 0;
    bool gold = false;

    /// Decimal digits, with a leading "*" for gold; nothing for any other text.
    static std::optional<PriceValue> Parse(std::string_view text);
    bool operator==(const PriceValue&) const = default;
};

class GameParamsScript : public engine::Component {
public:
    static void Describe(engine::Type<GameParamsScript>& type);

    // Life cycle.

    void Wake() override;
    void Start() override;
    void Destroy() override;
    /// Sizes the holdings, once until ResetInit. The login decoding calls it before it fills the profile, and the
    /// price decoding after it.
    void Init();
    void ResetInit() { initialized = false; }
    /// After a platform login: hands over to the start-up loader.
    void LoginDone();
    /// Loads the scene "ReloginChina".
    void Restart();

    // Requests, through the backend client, without a failure callback.

    void Request(ServerRequestCode code, services::wire::RequestFields fields, ServerCallback cb, bool isAsync);
    void RequestJSON(ServerRequestCode code, services::wire::RequestFields fields, JSONServerCallback cb, bool isAsync);

    // Identity and progress.

    int playerId = 0;  // the backend's id, 0 until the login reply
    std::string playerName;
    int playerLevelIndex = 0;  // the level is one more
    int playerExp = 0;
    int playerFrags = 0;
    int playerDead = 0;
    int playTime = 0;
    int dayNum = 0;  // server days since 1970 at the login
    int battleCount = 0;
    std::int64_t registerTime = 0;  // Unix seconds
    int playerRating = 0;
    int ratingBonus = 0;
    int ratingMax = 0;
    int bonusCollected = 0;
    int bonusCollectedVip = 0;
    int battlepassExp = 0;
    int currentSeasonIndex = 0;
    int moderType = 0;
    float moderLastContest = 0;  // game clock
    int playerLevel() const { return playerLevelIndex + 1; }
    WeaponExp weaponExp;          // sized by the weapon table when the profile wakes
    std::set<int> missionUnlock;  // missions opened ahead of their turn

    // Clan.

    /// None while the player has no clan.
    const std::shared_ptr<data::ClanInfo>& clan() const { return clan_; }
    /// Another record than before makes the next own-clan refresh load anew.
    void SetClan(std::shared_ptr<data::ClanInfo> clan);

    // Balances and holdings. Expiries are on the game clock, in seconds.

    int playerMoney = 0;     // silver
    float playerMoney3 = 0;  // gold
    /// The balances of a task or mission report's "avail": gold, then silver. False, changing nothing, unless both
    /// are whole numbers.
    bool ApplyAvail(const engine::Value& avail);
    static constexpr int inventarItemsLength = 160;
    std::vector<int> inventarItems;
    std::vector<std::int64_t> inventarWeaponsExpireTime;  // 0 or less: not owned; 1: without end
    /// Owned while the expiry lies ahead on the game clock, or is 1; a number outside the table is not owned.
    bool WeaponOwned(int weapon) const;
    /// Owned for 10,000,000 seconds from now.
    void SetWeaponOwned(int weapon);
    static constexpr std::int64_t kWeaponWithoutEnd = 10'000'000;  // seconds
    std::vector<int> inventarSpecItems;                            // a count or a Unix end time per special item
    float vipEnd = 0;
    std::vector<int> playerHasSkins;
    std::vector<int> playerHasClothes;
    int curAvatar = 0;
    int curTitul = 0;
    int playerVoices = 0;  // positive for a paying player
    std::string InventorySignature;
    struct PlayerCharConfig {
        int skin = -1;
        std::array<int, 8> clothes{-1, -1, -1, -1, -1, -1, -1, -1};
    };
    static constexpr int kCharacters = 32;
    std::array<PlayerCharConfig, kCharacters> playerCharConfig{};
    static constexpr int kWeaponSetups = 128;
    /// Per weapon number: slot 0 the skin, 1..6 the modifications (5 the charm); -1 for none.
    std::vector<std::array<int, kWeaponSetupValues>> weaponsCurrentSkin;
    std::array<int, kWeaponSetupValues> WeaponSetup(int weapon) const;
    std::string PublicKey;

    // Prices, from the login's price list. Tables indexed by catalogue numbers are sized by Init.

    std::vector<PriceValue> inventarItemPrice1;
    std::vector<PriceValue> weaponsPrice1;  // as long as the weapon catalogue
    static constexpr int kSpecTariffs = 5;
    std::vector<std::array<PriceValue, kSpecTariffs>> specItemsPrice1;
    std::vector<PriceValue> skinPrice;
    std::vector<std::array<PriceValue, 2>> WSkinPrice;  // base, stattrack; twice the weapon-skin catalogue
    std::vector<int> clothesPrice;
    static constexpr int kBonusKinds = 16;
    std::vector<std::array<float, kBonusKinds>> clothesBonus;
    std::vector<std::array<float, kBonusKinds>> skinBonus;
    std::array<std::array<int, 2>, 3> vipPrice{};
    int vipBonus = 0;
    std::array<std::array<float, 4>, 6> exchangeSpec{};
    std::array<float, 32> unboxPrice{};
    std::vector<std::array<int, 2>> bonusesPrice;
    float newLevelBonus = 0;
    std::string nextBP;  // the next battle-pass season's start, as the backend writes it
    int daysBP = 0;
    static constexpr std::array<std::string_view, 15> BonusTypeCode{"health", "armor", "speed", "defend", "qwe",
                                                                    "qwe",    "qwe",   "qwe",   "qwe",    "qwe",
                                                                    "qew",    "qwe",   "qwe",   "qwe",    "qwe"};

    // Game parameters: defaults that the login reply may replace.

    float pointsToMoney = 0.4f;
    int levelMaxAvail = 100;
    int SecondsToStartNewRound = 5;
    int DefaultResolutionLevel = 3;
    int maximumRatingDist = 200;
    int minimumRatingForPVP = 60;
    int minimumLvlForOnline = 2;
    int MinLevelForServerMatchmake = 5;
    float minKDForPVP = 1;
    int playerLevelToCreateClan = 15;
    int playerLevelToJoinClan = 5;
    int clanOrderLimit = 3;
    int clanCreatePrice = 5000;
    float marketComission = 0;
    float deltaVideoTime = 300;  // seconds between rewarded videos
    std::array<engine::Color, 2> teamColor{engine::Color{1, 0, 0}, engine::Color{0, 0, 1}};
    bool consoleCanOpen = false;
    bool needTraining = false;
    bool firstVisit = false;
    int minCopyright = 7;
    int minimumRatingForOnline = 0;
    float EndGameLosePointAccrue = 0;
    float KdLosePointsAccrue = 0;
    float BotMatchLosePointsThreshold = 0;
    float MaxLosePoints = 0;
    std::shared_ptr<PlayerConfig> playerConfig = std::make_shared<PlayerConfig>();

    // Local settings, kept in the device's preferences. The first frame loads them; the options menus save them.

    /// The preferences of the first frame, then LoadConfig.
    void LoadStartSettings();
    void LoadConfig();
    void SaveConfig();
    void LoadSensitivitySettings();
    void SaveSensitivitySettings();
    void LoadGyroscopeSettings();
    void SaveGyroscopeSettings();
    float aimAccelerationMul() const { return _aimAccelerationMul; }
    /// Also works out the pawn's cached factor from the state holder's amplitude.
    void SetAimAccelerationMul(float value);

    std::shared_ptr<SensitivitySettingsConfig> SensitivitySettings = std::make_shared<SensitivitySettingsConfig>();
    std::shared_ptr<GyroscopeConfig> Gyroscope = std::make_shared<GyroscopeConfig>();
    MouseSensParams SensitivityMob{8, 5, 12};
    MouseSensParams mouseSensMob{8.5f, 0.5f, 10};
    float mouseSens = 10, mouseSensMin = 0.5f, mouseSensMax = 25;
    float GyroscopeSensitivity = 0;
    float aimVerticalMul = 0.5f;
    float aimAccelerationValueCached = 0;
    bool AdvancedSettingsEnabled = false;
    float SimpleAimSightSensitivity = 0.5f, SimpleSniperSightSensitivity = 0.25f;
    float aimDefaultSight = 1, aimHoloSight = 1, aimColim1Sight = 1, aimColim2Sight = 1, aimMonocleSight = 1,
          aim2xSight = 1, aimSrsSight = 1, aimBravoSight = 1, aim5xSight = 1;
    float aimSniperMul = 0.25f;
    float GyroAimVerticalMul = 0.5f;
    bool GyroAdvancedSettingsEnabled = false, GyroInversionModeEnabled = false;
    float SimpleGyroAimSightSensitivity = 0.5f, SimpleGyroSniperSightSensitivity = 0.25f;
    float GyroAimDefaultSight = 1, GyroAimHoloSight = 1, GyroAimColim1Sight = 1, GyroAimColim2Sight = 1,
          GyroAimMonocleSight = 1, GyroAim2xSight = 1, GyroAimSrsSight = 1, GyroAimBravoSight = 1, GyroAim5xSight = 1;
    float GyroAimSniperMul = 0.25f;

    // Quick slots and loadout sets.

    QuickSlotSets quickSlots;
    QuickSlotSets::Set& fastInventar() { return quickSlots.live(); }
    bool IsFastInventarChanged() const { return quickSlots.Changed(); }
    /// Writes all sets to the backend when anything changed; the answer is only logged.
    void SaveFastInventory();
    /// Selects the set at once, then tells the backend.
    void ChangeSet(int set);
    /// The selected set as the room property "fi" carries it.
    engine::Bytes FastInventarToBytes() const;

private:
    bool initialized = false;
    std::shared_ptr<data::ClanInfo> clan_;
    float _aimAccelerationMul = 0.2f;
};

}  // namespace velk
