#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/backend/game_types.h"
#include "game/backend/local_settings.h"
#include "game/backend/player_config.h"
#include "game/backend/quick_slots.h"
#include "game/backend/server_script.h"
#include "game/battle/bonus_counters.h"
#include "game/core/items/item_descriptors.h"
#include "game/progression/weapon_exp.h"

namespace engine {
class Material;
}  // namespace engine

/// The local player's profile, owned here alone: identity and progress, balances and holdings, the server's game
/// parameters. The login reply and the price list fill it, purchase and battle answers change it, and every other
/// part of the game reads it through Velk::GPS. It wakes after the item catalogue, from whose catalogues it is sized.
namespace velk {

enum class LocaleEnum : std::int32_t;
struct BotConfig;
struct SkinDescObj;
struct CharDescObj;
struct UserStatistic;
struct EndGameStats;
struct SeasonConfigObj;
struct RatingConfigObj;
enum class RatingType;
namespace data {
struct ClanInfo;
struct ClanMember;
struct ClanConfig;
enum class ClanRole;
class OfferPack;
}  // namespace data

/// A price: an amount, in gold when the flag is set, else in silver.
struct PriceValue {
    int amount = 0;
    bool gold = false;

    /// Decimal digits, with a leading "*" for gold; nothing for any other text.
    static std::optional<PriceValue> Parse(std::string_view text);
    bool operator==(const PriceValue&) const = default;
};

/// How long the lobby waits for players before a battle starts, seconds.
struct MatchmakeConfig {
    static void Describe(engine::Type<MatchmakeConfig>& type);
    int waitLobbyTime = 30;
    int waitLobbyTimeClanwar = 60;
};

/// The clan war: the players each team needs and the longest wait before a war starts anyway (seconds); and its
/// clock, by which a war window opens every `LoopMinutes` from UTC midnight and stays open `BattleMinutes`.
struct ClanWarConfig {
    static void Describe(engine::Type<ClanWarConfig>& type);
    int teamMinCount = 3;
    float warmupTime = 30;
    int LoopMinutes = 360;
    int BattleMinutes = 30;
};

/// What rewarded videos pay, each list of items with their counts; content writes an entry as an item text and its
/// count ("*;5"), as the backend reads the same file to check each grant.
struct RevarderVideoConfig {
    static void Describe(engine::Type<RevarderVideoConfig>& type);
    std::vector<FastInventarCnt> fis;   // the main page video dialog's pool
    std::vector<FastInventarCnt> free;  // the day's video gifts, in order; never empty
    std::vector<FastInventarCnt> starterPack;
    std::vector<FastInventarCnt> allWeaponPack;
    std::vector<FastInventarCnt> videoGoldRewards;    // by the position of the gold page's card
    std::vector<FastInventarCnt> videoSilverRewards;  // by the position of the silver page's card
    FastInventarCnt maxGoldReward;                    // of the gold page's card that counts every video
    FastInventarCnt freeVideoBox;                     // the box a video opens in the prize cards dialog, once a day
    FastInventarCnt videoBox;                         // the video box dialog's box, one for each video
    FastInventarCnt freeCase;                         // the Cases page's free case, for a video every few hours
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
    /// False from a logout until the next login fills the profile again.
    bool isInitialized() const { return initialized; }
    /// After a platform login: hands over to the start-up loader.
    void LoginDone();
    /// Loads the scene "ReloginChina".
    void Restart();

    // Requests, through the backend client, without a failure callback.

    void Request(ServerRequestCode code, services::wire::RequestFields fields, ServerCallback cb, bool isAsync);
    void RequestJSON(ServerRequestCode code, services::wire::RequestFields fields, JSONServerCallback cb, bool isAsync);

    // Purchases and choices. Each sends one request; answers forwarded to `target` arrive as the message `method`
    // with the answer text, as the item catalogue's handlers take them.

    void BuySkin(int character, int skin);
    /// Applied whatever the answer says.
    void SetSkin(int character, int skin);
    /// A key price that the player's keys do not cover sends nothing.
    void BuyWeapon(int weapon, int tarif, engine::Ref<engine::Object> target, std::string method);
    void SetProfileCustoms(int avatar, int title);
    void BuyClothes(int clothes, engine::Ref<engine::Object> target, std::string method);
    /// `clothes`: ids joined by ";", as playerClothesStr writes them.
    void SetClothes(int character, std::string clothes);
    void BuyItem(int item, int count, engine::Ref<engine::Object> target, std::string method);
    void UseItem(int item);
    void BuyVIP(int vip, engine::Ref<engine::Object> target, std::string method);
    void BuySpecItem(int specItem, int tarif, engine::Ref<engine::Object> target, std::string method);
    void GetPlayerMoney(engine::Ref<engine::Object> target, std::string method);
    /// The answer "1;NAME" renames the player; then "UpdateName" with the answer.
    void SaveNewName(int id, std::string name, ServerCallback cb);
    /// Paid in gold; an answer with "error" changes nothing.
    void BuyWeaponSkin(int skin, engine::Callback<void()> cb);
    void UseWeaponSkin(int weapon, int skin, engine::Ref<engine::Object> target, std::string method);
    /// Parts that need a higher level than the player's are taken out, in `setup` too.
    void UseWeaponUpgrade(int weapon, std::span<int> setup, engine::Ref<engine::Object> target, std::string method);
    /// Pays in keys at once; a refusal gives them back. False when the keys do not cover the price.
    bool BuyOfferPack(const data::OfferPack& offer);
    /// After a skin left the holdings: the setups and quick slots let go of it.
    void CheckWeaponItemSetupValidity(int skin);
    int GetBreloquesUsageCount(int charm) const;
    /// A charm worn by more weapons than the player owns copies of comes off this one.
    void CheckBreloqueValid(int weapon);
    /// The count of the key item.
    int playerKeys() const;
    int keyCount() const { return playerKeys(); }
    /// The key item as an item value; NONE without a key item.
    FastInventar keysFI() const;

    // Derived states.

    bool isVIP() const;
    /// Special item 0 is held.
    bool AllGunsUnlocked() const { return !inventarSpecItems.empty() && inventarSpecItems[0] > 0; }
    /// Double weapon experience: the server's time lies before the end that special item 4 holds.
    bool weaponExpX2() const;
    static constexpr int WEAPON_EXP_X2 = 4;
    int ABPlayer() const { return playerId & 1; }
    int clanId() const;
    std::set<int> itemUnlock, specUnlock;  // items and special items opened ahead of their level
    std::set<int> weaponUnlock;            // weapons opened ahead of their level (request 36)

    // Market, gifts and codes.

    enum class GiveGoldEnum {
        endBattleX2 = 0,
        starterPack = 1,
        rewardedDialog = 2,
        allWeaponsPack = 3,
        revardedGold = 4,
        everydayFreeGold = 5,
        everyday1VideoGold = 6,
        everyday3VideoGold = 7,
        everyday5VideoGold = 8,
        everyday8VideoGold = 9,
        everyday20VideoGold = 10,
        everydaySilver1 = 11,
        everydaySilver2 = 12,
        everydaySilver3 = 13,
        everydaySilver4 = 14,
        everydaySilver5 = 15,
        everydaySilver6 = 16,
        endBattleCards = 17,
        freeVideoBox = 18,
        videoBox = 19,
        freeCase = 20,
    };
    /// An answer above 0 adds the skin and pays; `onBuyCallback` always hears the answer.
    void BuyItemOnMarket(std::int64_t id, int skinId, float price, ServerCallback onBuyCallback);
    /// Takes an own offer back: the count rises when the backend gives the copy back ("1"); an order sold meanwhile
    /// or a refusal is said to the player. `onAnswer` always hears the answer.
    void CancelItemOnMarket(std::int64_t id, int skinId, ServerCallback onAnswer);
    /// Once the backend takes the offer the count falls, and a setup wearing the last copy lets go of it; a refusal
    /// is said to the player and changes nothing.
    void SellItemOnMarket(int skin, float price);
    void giveGold(GiveGoldEnum cs, int gold);
    /// Granted only when the answer echoes the reason and the item exactly.
    void giveFree(int cs, FastInventarCnt item, engine::Callback<void()> done);
    /// The answer's "cx" sets the counts; `cb` hears only a grant. An answer that grants nothing is said to the player
    /// (`SayRewardRefused`) and then heard by `refused`, which puts the caller's screen right. `more` are the fields
    /// that the reason's rule reads.
    void giveItems(GiveGoldEnum cs, std::span<const FastInventarCnt> items, engine::Callback<void()> cb,
                   services::wire::RequestFields more = {}, engine::Callback<void()> refused = {});
    void giveItem1002(int item, int count);
    /// The one word for a reward that the backend did not give after the player earned it (a video watched, a gift's
    /// time come): the message box "ui_unknownerror".
    static void SayRewardRefused();
    /// "0" shows "ui_promoerror"; any other answer is the items the code gives.
    void SendSupportCode(std::string code);

    // Characters, looks and titles.

    /// The number in quick slot 6 of the selected set.
    int playerChar() const;
    std::shared_ptr<CharDescObj> playerCharDesc() const;
    int playerSkin() const { return GetCurrentCharSkin(playerChar()); }
    std::array<int, 8>& playerClothes();
    std::string playerClothesStr() const;
    /// Empty slots take the worn skin's default clothes.
    std::string playerClothesStrWithDefaults() const;
    /// "avatar;title".
    std::string curChar() const;
    /// The chosen skin; else the first owned one, or one whose copy level the language allows; else -1.
    int GetCharSkin(int character, bool onlyAvail) const;
    int GetCurrentCharSkin(int character) const;
    std::shared_ptr<SkinDescObj> GetCharSkinObj(int character, bool onlyAvail) const;
    int GetDefCharSkin(int character) const;
    /// -1 when no character has the skin.
    int GetCharWithSkin(int skin) const;
    /// The clothes when the character may wear them, else -1.
    int CheckClothesForPlayer(int character, int clothes) const;
    /// A title's text; the default title names the level.
    std::string GetTitul(int id, int level) const;
    /// The weapon-skin ids of a signed list, "message.signature"; none when it is no such text or does not verify.
    std::optional<std::vector<int>> ParseSignatureSkins(std::string_view signature) const;

    // Statistics.

    /// Request 200 for another player's statistics.
    void GetStatistics(int playerId, engine::Callback<void(const UserStatistic&)> cb);
    void GetStatistics(services::wire::RequestFields fields, engine::Callback<void(const UserStatistic&)> cb);

    // Settings that the login may replace, each in a copy of the content's.

    std::shared_ptr<MatchmakeConfig> matchmakeConfig = std::make_shared<MatchmakeConfig>();
    std::shared_ptr<ClanWarConfig> clanWarConfig = std::make_shared<ClanWarConfig>();
    std::shared_ptr<RevarderVideoConfig> rewardConfig = std::make_shared<RevarderVideoConfig>();
    std::vector<int> parts;  // the daily bonus: the next piece, then the pieces held
    int bonusDay = -1;       // the daily bonus track's day to take today, from the login; -1 once taken

    // Game types and on-screen messages.

    std::vector<GameTypeConfig> gameTypeConfig;
    /// The map catalogue: the maps the content names, then those of the login's list. A map's id is its place.
    std::vector<BuiltInMap> builtInMaps;
    /// A copy of the type's entry; an entry of zeros when the table has none.
    GameTypeConfig getGameTypeConfig(GameType type) const;
    /// The types whose entries are in the playlist, worked out once.
    const std::vector<GameType>& getPlayList();
    std::vector<std::string> getGameTypeLocales(GameTypeUserAvail avail) const;
    /// -1 for a name that no game type has.
    int getGameTypeByLocale(std::string_view name) const;
    void printMessage(std::string text, engine::Color color) { MessagesStrs.Print(std::move(text), color); }
    /// A mobile analytics event with its values, written to the debug log.
    static void SendAnalyticsMobile(std::string_view name, const engine::Table& values);
    void printSystemMessage(std::string text, engine::Color color) { SystemMessagesStrs.Print(std::move(text), color); }
    void ClearMessages() { MessagesStrs.Clear(); }
    MessageList MessagesStrs, SystemMessagesStrs;
    /// A task table of lines of 'key':'value' pairs read into the task list; false when it cannot be read.
    bool ReadTasks(engine::ByteView table);

    // Battle bookkeeping.

    enum class EndGameType { exit = 0, netError = 1, win = 2, lose = 3, draw = 4 };
    enum class CompetitiveBanType {
        NoBan = -1,
        CancelSearching = 0,
        CancelInCompetitiveRoom = 1,
        NotReady = 2,
        Leave = 3
    };
    /// Request 14.
    void SendBeginLevel(const std::string& room, int gameType);
    /// Request 15 with the battle's result; `done` gets the gift text, ";;;;;;;" when the backend took no result.
    void SendEndLevel(const std::string& roomName, int gameType, int missionId, const EndGameStats& stats,
                      ServerCallback done);
    /// The totals of a battle report's answer, "0^15^exp^frags^silver^level[^rating]..."; false, changing nothing,
    /// for any other.
    bool SendLevelDoneDone(const std::string& answer);
    /// Request 1502 with the chosen extra card.
    void SendExtraCards(int giftIndex);
    /// Request 703.
    void SendStatTrak();
    /// Request 1401 with the reason for leaving the queue.
    void SendMatchmakeDrop(CompetitiveBanType type, const std::string& roomKey, int bestRegion);
    /// Kept in the preferences.
    float CurrentLosePoints();
    void SetCurrentLosePoints(float points);
    /// A loss and a poor kill ratio add points, within 0 and MaxLosePoints.
    void RecalcLosePoints(EndGameType type, float killDeathCoef);
    /// The wins among the last 16 battles.
    void PushWinrate(bool win);
    float playerWinrate();
    /// From the preferences, on the first frame.
    void LoadBattleHistory();
    /// In [0, 1): the same sequence on every client of the joined room.
    float GetPseudoRandValue();
    float GetPseudoRandRange(float min, float max) { return min + (max - min) * GetPseudoRandValue(); }
    std::string endGameGifts, extraCardsStr, extraExpStr;  // texts of the last battle report's answer
    bool battleReportPaid = false;  // whether the last battle report's answer carried totals, which it then paid

    // Language.

    /// "Unknown" until the first switch.
    const std::string& localeName() const { return _locale; }
    /// BAD before the first switch.
    LocaleEnum locale() const;
    /// The names to show, from the locale list "ui_localeNames".
    const std::vector<std::string>& localeNames();
    /// Lays the language's built-in texts over the table and broadcasts "OnLocalize"; the current language does
    /// nothing. False, keeping the texts, for a language without a locale file.
    bool SetLocale(LocaleEnum value);
    bool SetLocale(const std::string& name);
    /// The copy level: looklike skins may show unowned in Russian and Portuguese.
    void DetectCopy();
    std::vector<LocaleEnum> includedLocales;  // what the options menu offers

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

    // Rating ranks, from the rank table of `ratingRewardsConf`. A negative rating stands for the player's own.

    std::shared_ptr<RatingConfigObj> ratingRewardsConf;
    int rankIntForRating(int rating) const;
    int rankIntForRatingHOF(int rating) const;
    RatingType rankGroupForRating(int rating) const;
    /// The localized name of the rating's rank; the top rank's above the table.
    std::string rankTextForRating(int rating) const;
    int playerRank() const { return rankIntForRating(playerRating); }
    RatingType playerRankGroup() const;
    int ratingRankLimits(int index) const;
    int ratingRankMax() const;
    int ratingBonusAvail() const;
    /// Request 1701; an answer with "give" grants its items.
    void GainRating(int bonus);

    // Clan.

    /// None while the player has no clan.
    const std::shared_ptr<data::ClanInfo>& clan() const { return clan_; }
    /// Another record than before makes the next own-clan refresh load anew.
    void SetClan(std::shared_ptr<data::ClanInfo> clan);
    /// The member's role changes at once; then request 8351.
    void SetClanRole(data::ClanMember& member, data::ClanRole role);
    /// Raises the clan's level and pays the upgrade of `clanConfig` at once; then request 8341. False without a
    /// clan or a next level.
    bool UpgradeClan();
    std::shared_ptr<data::ClanConfig> clanConfig;

    // Balances and holdings. Expiries are on the game clock, in seconds.

    int playerMoney = 0;     // silver
    float playerMoney3 = 0;  // gold
    /// The signed money answer, "0^8^silver^gold^digest^time": each amount to its own balance. False, changing
    /// nothing, for any other answer.
    bool GetPlayerMoneyDone(const std::string& answer);
    /// The task report's answer: the balances, then the task's score; then "UpgradeTasks".
    bool TaskEnd(const std::string& json);
    /// The mission report's answer.
    bool MissionEnd(const std::string& json);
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
    std::string nextBP;  // the end of the battle-pass season under way, as the backend writes it
    int daysBP = 0;      // the season's length

    // Battle pass: the seasons that content lists, and the last answers of the card look-ups (BattlePass).

    std::vector<std::shared_ptr<SeasonConfigObj>> seasonItems;
    int _nextBattlepassCard = 0, _nextCollectableFreeCard = 0, _nextCollectableVipCard = 0;
    static constexpr std::array<std::string_view, 15> BonusTypeCode{"health", "armor", "speed", "defend", "qwe",
                                                                    "qwe",    "qwe",   "qwe",   "qwe",    "qwe",
                                                                    "qew",    "qwe",   "qwe",   "qwe",    "qwe"};

    // Game parameters: defaults that the login reply may replace.

    float pointsToMoney = 0.4f;
    static constexpr int kDefaultBomb = 61;
    int defaultBomb = kDefaultBomb;  // the weapon row of the bomb that the bomb mode hands to its carrier
    // The items that the supply car's slots hand out, by item number.
    int defaultGrenade = -1;
    int defaultMine = -1;
    int defaultLandMine = -1;
    /// Laid over the model of what a survival loot point holds, keeping the model's texture.
    std::shared_ptr<engine::Material> RimOutLineMat;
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
    int marketHighestPrice = 0;  // gold; the backend refuses an offer above it, 0 while unknown
    float deltaVideoTime = 300;  // seconds between rewarded videos
    // A dressed body of team 1 takes entry 0, any other team entry 1: the blue and red of the battle's teams.
    std::array<engine::Color, 2> teamColor{engine::Color::FromBytes(0x3d, 0x9b, 0xff),
                                           engine::Color::FromBytes(0xff, 0x52, 0x52)};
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
    std::vector<BonusParams> bonusParams;  // the battle bonuses, by id
    /// What finishing a battle pays, where the game type sets nothing else; its cap holds for every type.
    std::shared_ptr<RewardBattleConfigObj> rewardBattleConfig = std::make_shared<RewardBattleConfigObj>();
    /// Whether the battle pays double: no game type does.
    bool isModeX2(GameType, EndGameType) const { return false; }
    std::shared_ptr<BotConfig> botConfig;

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
    void BuySkinAnswer(const std::string& answer);

    bool initialized = false;
    std::shared_ptr<data::ClanInfo> clan_;
    std::string _locale = "Unknown";
    float _currentLosePoints = 0;
    int _playerWinrateStack = 0;
    int _playerWinrate = -1;  // not counted yet
    bool _isHaveCode = false;
    unsigned _code = 0;
    std::string _codeRoom;  // the room that seeded the sequence
    std::optional<std::vector<GameType>> playlistXref;
    std::optional<std::vector<std::string>> _locales;
    float _aimAccelerationMul = 0.2f;
};

}  // namespace velk
