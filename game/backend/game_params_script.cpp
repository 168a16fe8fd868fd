/*
 * Keeps the player's profile for the run: balances, owned items, prices, rating, clan and quick
 * slots, along with the configurations that give them meaning. Wake publishes the component as
 * Velk::GPS; LoginDone then sizes the tables through Init and tells the loader to fetch the data.
 * Methods that spend or change something, such as UpgradeClan and ChangeSet, alter the local state
 * first and then send a request, without waiting for the answer. Requests built here go through
 * Forward to the backend client. Rank questions are passed to ratingRewardsConf, with fixed
 * answers when it is not set.
 */
#include "game/backend/game_params_script.h"

#include <algorithm>
#include <charconv>

#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/bots/bot_config.h"
#include "game/backend/load_params_script.h"
#include "game/backend/rating_config.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/battle_pass.h"
#include "game/social/clans.h"

namespace velk {
namespace {

constexpr int kWeapons = 100;
constexpr int kSpecItems = 20;
constexpr int kSkins = 64;
constexpr int kClothes = 180;
constexpr int kSkinBonusRows = 42;

// Shared by Request and RequestJSON. Without a backend client the request is only logged and cb is
// dropped uncalled, so a caller must not count on an answer.
void Forward(int code, services::wire::RequestFields fields, AnswerCallback cb, bool isAsync) {
    if (!Velk::SS) {
        engine::LogError("Request {} was not sent: there is no backend client", code);
        return;
    }
    Velk::SS->RequestAuto(code, std::move(fields), std::move(cb), isAsync);
}

}  // namespace

// A leading star marks gold: "*250" is 250 gold, "250" is 250 that is not gold. "", "*", "12x" and
// numbers beyond the range of int give nullopt, so a bad price cannot pass for a price of 0. A
// minus sign is accepted.
std::optional<PriceValue> PriceValue::Parse(std::string_view text) {
    bool gold = text.starts_with('*');
    if (gold) text.remove_prefix(1);
    int amount = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return PriceValue{amount, gold};
}

void MatchmakeConfig::Describe(engine::Type<MatchmakeConfig>& type) {
    type.Field("waitLobbyTime", &MatchmakeConfig::waitLobbyTime)
        .Field("waitLobbyTimeClanwar", &MatchmakeConfig::waitLobbyTimeClanwar);
}

void ClanWarConfig::Describe(engine::Type<ClanWarConfig>& type) {
    type.Field("teamMinCount", &ClanWarConfig::teamMinCount)
        .Field("warmupTime", &ClanWarConfig::warmupTime)
        .Field("LoopMinutes", &ClanWarConfig::LoopMinutes)
        .Field("BattleMinutes", &ClanWarConfig::BattleMinutes);
}

namespace {

// Together with ParseItems this lets the item lists be described as plain strings: one text for
// each item on the way out, one item for each text on the way in.
std::vector<std::string> ItemTexts(const std::vector<FastInventarCnt>& items) {
    std::vector<std::string> texts;
    for (const FastInventarCnt& item : items) texts.push_back(item.ToString());
    return texts;
}

std::vector<FastInventarCnt> ParseItems(const std::vector<std::string>& texts) {
    std::vector<FastInventarCnt> items;
    for (const std::string& text : texts) {
        std::vector<FastInventarCnt> parsed = FastInventar::ParseMultiple(text, true);
        // A text with several items is logged but its first item is still kept; one with none is
        // logged and left out. The result can therefore be shorter than the input, and positions
        // may shift.
        if (parsed.size() != 1) engine::LogError("rewarded videos: \"{}\" is not one item with its count", text);
        if (!parsed.empty()) items.push_back(parsed.front());
    }
    return items;
}

// The member is a template argument, so the two lambdas need no capture and one template serves
// each list. The setter replaces the whole list.
template <std::vector<FastInventarCnt> RevarderVideoConfig::* list>
void ItemList(engine::Type<RevarderVideoConfig>& type, std::string_view name) {
    type.Property(
        name, [](const RevarderVideoConfig& config) { return ItemTexts(config.*list); },
        [](RevarderVideoConfig& config, std::vector<std::string> texts) { config.*list = ParseItems(texts); });
}

template <FastInventarCnt RevarderVideoConfig::* item>
void OneItem(engine::Type<RevarderVideoConfig>& type, std::string_view name) {
    type.Property(
        name, [](const RevarderVideoConfig& config) { return (config.*item).ToString(); },
        [](RevarderVideoConfig& config, std::string text) {
            std::vector<FastInventarCnt> parsed = ParseItems({text});
            // Text without an item resets the field to a default item rather than leaving the
            // earlier value.
            config.*item = parsed.empty() ? FastInventarCnt{} : parsed.front();
        });
}

}  // namespace

void RevarderVideoConfig::Describe(engine::Type<RevarderVideoConfig>& type) {
    ItemList<&RevarderVideoConfig::fis>(type, "fis");
    ItemList<&RevarderVideoConfig::free>(type, "free");
    ItemList<&RevarderVideoConfig::starterPack>(type, "starterPack");
    ItemList<&RevarderVideoConfig::allWeaponPack>(type, "allWeaponPack");
    ItemList<&RevarderVideoConfig::videoGoldRewards>(type, "videoGoldRewards");
    ItemList<&RevarderVideoConfig::videoSilverRewards>(type, "videoSilverRewards");
    OneItem<&RevarderVideoConfig::maxGoldReward>(type, "maxGoldReward");
    OneItem<&RevarderVideoConfig::freeVideoBox>(type, "freeVideoBox");
    OneItem<&RevarderVideoConfig::videoBox>(type, "videoBox");
    OneItem<&RevarderVideoConfig::freeCase>(type, "freeCase");
}

// The strings are the names the fields are known by outside the class, and two differ from their
// members: SensitivitySettingsConfig and GyroscopeConfig. Renaming a member is harmless, but
// changing its string cuts it off from data written under the old name. The same goes for the
// messages at the end.
void GameParamsScript::Describe(engine::Type<GameParamsScript>& type) {
    type.Field("pointsToMoney", &GameParamsScript::pointsToMoney)
        .Field("playerConfig", &GameParamsScript::playerConfig)
        .Field("defaultBomb", &GameParamsScript::defaultBomb)
        .Field("defaultGrenade", &GameParamsScript::defaultGrenade)
        .Needed()
        .Field("defaultMine", &GameParamsScript::defaultMine)
        .Needed()
        .Field("defaultLandMine", &GameParamsScript::defaultLandMine)
        .Needed()
        .Field("RimOutLineMat", &GameParamsScript::RimOutLineMat)
        .Needed()
        .Field("bonusParams", &GameParamsScript::bonusParams)
        .Field("rewardBattleConfig", &GameParamsScript::rewardBattleConfig)
        .Field("botConfig", &GameParamsScript::botConfig)
        .Field("SensitivitySettingsConfig", &GameParamsScript::SensitivitySettings)
        .Field("GyroscopeConfig", &GameParamsScript::Gyroscope)
        .Field("levelMaxAvail", &GameParamsScript::levelMaxAvail)
        .Field("minCopyright", &GameParamsScript::minCopyright)
        .Field("seasonItems", &GameParamsScript::seasonItems)
        .Field("ratingRewardsConf", &GameParamsScript::ratingRewardsConf)
        .Field("clanConfig", &GameParamsScript::clanConfig)
        .Field("gameTypeConfig", &GameParamsScript::gameTypeConfig)
        .Field("builtInMaps", &GameParamsScript::builtInMaps)
        .Field("matchmakeConfig", &GameParamsScript::matchmakeConfig)
        .Field("clanWarConfig", &GameParamsScript::clanWarConfig)
        .Field("rewardConfig", &GameParamsScript::rewardConfig)
        .Message("GetPlayerMoneyDone", &GameParamsScript::GetPlayerMoneyDone)
        .Message("TaskEnd", &GameParamsScript::TaskEnd)
        .Message("MissionEnd", &GameParamsScript::MissionEnd);
}

void GameParamsScript::Wake() {
    Velk::GPS.Take(this);
    playerId = 0;
    quickSlots = {};
    // Velk::IS may not be there yet. The count is then 0, and Init sets the size later.
    weaponExp.Init(Velk::IS ? static_cast<int>(Velk::IS->weaponParams.size()) : 0);
    for (const auto& season : seasonItems) {
        // The list may hold empty entries, which are skipped.
        if (season) season->NumberCards();
    }
}

void GameParamsScript::Start() {
    object()->KeepAcrossScenes();
    LoadStartSettings();
}

void GameParamsScript::Destroy() { Velk::GPS.Release(this); }

void GameParamsScript::LoginDone() {
    engine::Ref<LoadParamsScript> loader = engine::FindFirst<LoadParamsScript>();
    if (!loader) {
        engine::Log("lps is null");
        return;
    }
    // The tables get their sizes before the loader is told to fetch, so the data that arrives
    // finds room. Without a loader, Init does not run here.
    Init();
    loader->object()->Send("LoadDataFromNetwork");
}

// Works once: a second login finds initialized set and leaves the tables as they are, rather than
// wiping what was loaded.
void GameParamsScript::Init() {
    if (initialized) return;
    initialized = true;
    inventarItems.assign(inventarItemsLength, 0);
    inventarWeaponsExpireTime.assign(kWeapons, 0);
    inventarSpecItems.assign(kSpecItems, 0);
    playerHasSkins.assign(kSkins, 0);
    playerHasClothes.assign(kClothes, 0);
    inventarItemPrice1.assign(inventarItemsLength, {});
    weaponsPrice1.assign(Velk::IS ? Velk::IS->weaponParams.size() : 0, {});
    // Repairs the size when Wake ran before Velk::IS was set. If the count already fits, the
    // experience is left alone.
    if (weaponExp.count() != static_cast<int>(weaponsPrice1.size()))
        weaponExp.Init(static_cast<int>(weaponsPrice1.size()));
    specItemsPrice1.assign(kSpecItems, {});
    skinPrice.assign(kSkins, {});
    // Two price slots for each weapon skin: 30 skins give 60 entries.
    WSkinPrice.assign(2 * (Velk::IS ? Velk::IS->weaponSkins.size() : 0), {});
    clothesPrice.assign(kClothes, 0);
    clothesBonus.assign(kClothes, {});
    skinBonus.assign(kSkinBonusRows, {});
    playerCharConfig.fill({});
    std::array<int, kWeaponSetupValues> none;
    // -1 stands for a value that is not set, since 0 is a valid index. WeaponSetup gives the same
    // filling for weapons outside the table.
    none.fill(-1);
    weaponsCurrentSkin.assign(kWeaponSetups, none);
}

// Expects an array with gold first and silver second: [12, 3400] sets playerMoney3 to 12 and
// playerMoney to 3400. Further elements are ignored. Both numbers are read before either is
// stored, so a bad report changes neither balance.
bool GameParamsScript::ApplyAvail(const engine::Value& avail) {
    std::optional<int> gold, silver;
    if (avail.isArray() && avail.size() >= 2) {
        gold = data::TryConvert::StrictInt32(avail[0]);
        silver = data::TryConvert::StrictInt32(avail[1]);
    }
    if (!gold || !silver) {
        engine::LogError("profile: the balances of a report are missing");
        return false;
    }
    playerMoney3 = static_cast<float>(*gold);
    playerMoney = *silver;
    return true;
}

void GameParamsScript::SetClan(std::shared_ptr<data::ClanInfo> clan) {
    // Compares pointers, not contents, so a new object for the same clan clears the cache as well,
    // while setting the same object again does not.
    if (clan != clan_) data::Clans::ClearCache();
    clan_ = std::move(clan);
}

// A negative rating stands for the player's own: rankIntForRating(-1) ranks playerRating. The two
// methods below follow the same rule, each with its own answer for a missing configuration.
int GameParamsScript::rankIntForRating(int rating) const {
    if (!ratingRewardsConf) return 0;
    return ratingRewardsConf->rankIntForRating(rating < 0 ? playerRating : rating);
}

int GameParamsScript::rankIntForRatingHOF(int rating) const {
    if (!ratingRewardsConf) return 0;
    return ratingRewardsConf->rankIntForRatingHOF(rating < 0 ? playerRating : rating);
}

RatingType GameParamsScript::rankGroupForRating(int rating) const {
    if (!ratingRewardsConf) return RatingType::silver;
    return ratingRewardsConf->rankGroupForRating(rating < 0 ? playerRating : rating);
}

std::string GameParamsScript::rankTextForRating(int rating) const {
    if (!ratingRewardsConf || ratingRewardsConf->reward.empty()) return {};
    // Limits the rank to the last one, so that a very high rating still finds a row in reward.
    int rank = std::min(rankIntForRating(rating), ratingRankMax());
    return Localize::T(ratingRewardsConf->reward[static_cast<std::size_t>(rank)].name);
}

RatingType GameParamsScript::playerRankGroup() const { return rankGroupForRating(playerRating); }

int GameParamsScript::ratingRankLimits(int index) const {
    return ratingRewardsConf ? ratingRewardsConf->ratingRankLimits(index) : 0;
}

// -1 means that there are no ranks at all. It must not be used as an index; rankTextForRating
// checks the configuration before it calls this.
int GameParamsScript::ratingRankMax() const { return ratingRewardsConf ? ratingRewardsConf->ratingRankMax() : -1; }

int GameParamsScript::ratingBonusAvail() const {
    // Only the current rating is limited to the range from 0 to kHallOfFameFrom; ratingMax is
    // taken as it is. A player who has dropped from 900 to 700 thus keeps 900, and a negative
    // rating counts as 0.
    return std::max(std::clamp(playerRating, 0, RatingConfigObj::kHallOfFameFrom), ratingMax);
}

// Stores the bonus at once, before the server has answered. Items come only with an answer that
// has "give"; any other answer changes nothing here.
void GameParamsScript::GainRating(int bonus) {
    ratingBonus = bonus;
    RequestJSON(ServerRequestCode::GainRating, {{"rating", std::to_string(bonus)}},
                JSONServerCallback(this,
                                   [](const engine::Value& answer) {
                                       if (!answer.isTable() || !answer.Has("give") || !Velk::IS) return;
                                       Velk::IS->giveMultiple(
                                           FastInventar::ParseMultiple(answer["give"].ToString(), true), true);
                                       // Sent after the items are in the inventory, so that
                                       // listeners which read it again see the new state.
                                       Velk::SendMonoMessage("ItemsCubesUpdate");
                                       Velk::SendMonoMessage("WeaponsUpdate");
                                       Velk::SendMonoMessage("NotifyUpdate");
                                   }),
                false);
}

// The member shows the new role at once, whatever the server answers. Without a clan the request
// goes out with id 0.
void GameParamsScript::SetClanRole(data::ClanMember& member, data::ClanRole role) {
    member.role = role;
    data::ClanRequests::SetClanRole(clan_ ? clan_->id : 0, member.id, role);
}

bool GameParamsScript::UpgradeClan() {
    // The current level is the index of the price of the next one: with three prices, levels 0 to
    // 2 can be raised and level 3 is the last. The negative check keeps the index in range.
    if (!clan_ || !clanConfig || clan_->level < 0 ||
        clan_->level >= static_cast<int>(clanConfig->clanUpgrades.size())) {
        engine::LogError("profile: the clan has no next level to buy");
        return false;
    }
    // The price has to be taken before the level rises, or the cost of the level after the next
    // would be charged.
    playerMoney -= clanConfig->clanUpgrades[clan_->level];
    ++clan_->level;
    data::ClanRequests::UpgradeClan(clan_->id);
    return true;
}

bool GameParamsScript::WeaponOwned(int weapon) const {
    if (weapon < 0 || static_cast<std::size_t>(weapon) >= inventarWeaponsExpireTime.size()) return false;
    std::int64_t expiry = inventarWeaponsExpireTime[weapon];
    // The value 1 is a mark for ownership without end, not a time. Anything else is compared with
    // the clock of exactNow, so a weapon held for a limited time stops being owned without any
    // update.
    return expiry == 1 || static_cast<double>(expiry) > engine::Time::exactNow();
}

void GameParamsScript::SetWeaponOwned(int weapon) {
    if (weapon < 0 || static_cast<std::size_t>(weapon) >= inventarWeaponsExpireTime.size()) {
        engine::LogError("profile: there is no weapon {}", weapon);
        return;
    }
    // Stores an end far ahead rather than the mark 1, so WeaponOwned confirms it through the
    // comparison with the clock.
    inventarWeaponsExpireTime[weapon] = static_cast<std::int64_t>(engine::Time::exactNow()) + kWeaponWithoutEnd;
}

// Returns a copy, so a caller can change it without touching the profile. Any index outside the
// table, including the time before Init has filled it, gives all -1.
std::array<int, kWeaponSetupValues> GameParamsScript::WeaponSetup(int weapon) const {
    std::array<int, kWeaponSetupValues> setup;
    setup.fill(-1);
    if (weapon >= 0 && static_cast<std::size_t>(weapon) < weaponsCurrentSkin.size()) setup = weaponsCurrentSkin[weapon];
    return setup;
}

void GameParamsScript::SaveFastInventory() {
    // Unchanged slots cause no request, so this can be called freely, for instance whenever a
    // screen closes.
    if (!IsFastInventarChanged()) return;
    services::wire::RequestFields fields{{"type", std::to_string(quickSlots.selected())},
                                         {"data", quickSlots.Store()},
                                         {"id", std::to_string(playerId)}};
    Request(ServerRequestCode::SaveFastInventory, std::move(fields),
            ServerCallback([](const std::string& answer) { engine::Log("quick slots saved: {}", answer); }), false);
}

void GameParamsScript::ChangeSet(int set) {
    // The request goes out only when Select accepts the set, so the server does not hear of a
    // refused choice.
    if (!quickSlots.Select(set)) return;
    Request(ServerRequestCode::ChangeSet, {{"set", std::to_string(set)}},
            ServerCallback([](const std::string& answer) { engine::Log("set: {}", answer); }), false);
}

engine::Bytes GameParamsScript::FastInventarToBytes() const {
    // The velk:: prefix is needed: inside this method the bare name would find the method itself
    // and not the free function. The setups are handed over as a function, so they are looked up
    // weapon by weapon.
    return velk::FastInventarToBytes(quickSlots.live(), [this](int weapon) { return WeaponSetup(weapon); });
}

void GameParamsScript::Restart() { engine::LoadScene("ReloginChina"); }

// Differs from RequestJSON only in the type of the callback. Both are turned into an
// AnswerCallback on the way into Forward.
void GameParamsScript::Request(ServerRequestCode code, services::wire::RequestFields fields, ServerCallback cb,
                               bool isAsync) {
    Forward(static_cast<int>(code), std::move(fields), std::move(cb), isAsync);
}

void GameParamsScript::RequestJSON(ServerRequestCode code, services::wire::RequestFields fields, JSONServerCallback cb,
                                   bool isAsync) {
    Forward(static_cast<int>(code), std::move(fields), std::move(cb), isAsync);
}

// Only writes the event to the log; nothing is sent from here.
void GameParamsScript::SendAnalyticsMobile(std::string_view name, const engine::Table& values) {
    engine::Log("analytics (mobile): {} {}", name, engine::Value(values).ToString());
}

}  // namespace velk
