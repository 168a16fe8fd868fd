/*
 * Decodes a login reply into the player's profile and into the state that the rest of the game
 * shares, such as the catalogue, the server settings and the regions. DecodeLoginReply reads the
 * reply, applies its price list and hands over to DecodeProfile, which checks the required members
 * before it writes to the profile. The player's own data comes as one row read by position, with
 * the other members named and applied before or after it. Server times are moved to the local
 * clock by adding the local now and subtracting the server's t. The order of the steps matters,
 * since later ones read what earlier ones stored.
 */
#include "game/backend/profile_decoding.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/price_decoding.h"
#include "game/backend/rating_config.h"
#include "game/backend/server_script.h"
#include "game/backend/service_start.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/items/player_chars.h"
#include "game/core/items/weapon_setups.h"
#include "game/core/objects_holder_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/offer_box.h"
#include "game/economy/pack_box.h"
#include "game/net/ordane_network.h"
#include "game/net/realtime_peer.h"
#include "game/net/regions.h"
#include "game/platform/i_platform.h"
#include "game/platform/velk_analytics.h"
#include "game/progression/mission_box.h"
#include "game/progression/task_box.h"
#include "game/progression/weapon_exp.h"
#include "game/progression/weapon_upgrade.h"
#include "game/social/clans.h"
#include "services/wire/profile_row.h"
#include "services/wire/reply_container.h"
#include "services/wire/server_code.h"

namespace velk {
namespace {

namespace convert = data::TryConvert;
using namespace services::wire::profile_row;

constexpr std::int64_t kVipWithoutEnd = 1'000'000'000'000;  // seconds: beyond any run
constexpr std::size_t kLongestSpecCount = 6;                // longer special-item fields are Unix times
constexpr std::size_t kRowLength = services::wire::profile_row::kLength;

/// An integer, or a text of decimal digits with an optional sign; nothing for anything else.
std::optional<std::int64_t> StrictInt(const engine::Value& value) {
    if (value.isInteger()) return value.AsInt64();
    if (!value.isText()) return std::nullopt;
    const std::string& text = value.AsText();
    std::int64_t number = 0;
    // The parser stops at the first character that is no digit, so the end has to be compared as
    // well: "12a" is refused although 12 was read. A leading minus is accepted, a plus is not, and
    // a number too large for 64 bits comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

// The lenient reading, for members that cannot refuse a login; the required numbers go through
// StrictInt.
int Int(const engine::Value& value) { return convert::ToInt32(value); }

// A null gives no fields at all, so callers can test for an absent list with empty().
std::vector<std::string> Fields(const engine::Value& value) {
    return value.isNull() ? std::vector<std::string>{} : engine::Split(value.ToString(), ';');
}

/// How many of the fields fit a table of `size`; the rest are logged once.
std::size_t Fitting(std::size_t fields, std::size_t size, std::string_view what) {
    if (fields > size)
        engine::LogError("login reply: {} {} for a table of {}; the rest are skipped", fields, what, size);
    // Twelve fields for a table of ten give 10, so the callers' loops need no bound check of their
    // own.
    return std::min(fields, size);
}

/// The catalogue's count of a kind, 0 without a catalogue.
template <class Member>
std::size_t CatalogueCount(Member InventoryScript::* member) {
    // The member pointer lets one function count lists of different element types.
    return Velk::IS ? (Velk::IS.get()->*member).size() : 0;
}

/// A skin number that the catalogue knows, else -1. The catalogue's own check of a character's skins replaces this
/// once it is there.
int CheckedSkin(int skin) {
    // The sign is tested before the cast, which would turn a negative number into a huge one.
    // Without a catalogue the count is 0, so every number ends as -1.
    if (skin >= 0 && static_cast<std::size_t>(skin) < CatalogueCount(&InventoryScript::skins)) return skin;
    engine::LogError("login reply: there is no character skin {}", skin);
    return -1;
}

/// The character whose skins hold the skin, else the first.
int WearerOf(int skin) {
    const InventoryScript* catalogue = Velk::IS.get();
    // The -1 of a refused skin ends here too, so the result can index the character configurations
    // in any case.
    if (!catalogue || skin < 0) return 0;
    // The catalogue may list more characters than the profile has room for, and the result is used
    // as an index into the profile.
    for (int character = 0; character < std::ssize(catalogue->chars) && character < GameParamsScript::kCharacters;
         ++character) {
        if (!catalogue->chars[character]) continue;
        for (const std::shared_ptr<SkinDescObj>& own : catalogue->chars[character]->skins) {
            // Skins are matched by their id, not by their place in the character's list.
            if (own && own->id == skin) return character;
        }
    }
    return 0;
}

/// A clothes number that the catalogue knows, else -1, likewise.
int CheckedClothes(int clothes) {
    if (clothes >= 0 && static_cast<std::size_t>(clothes) < CatalogueCount(&InventoryScript::dressItems)) {
        return clothes;
    }
    engine::LogError("login reply: there are no clothes {}", clothes);
    return -1;
}

// What a reply must hold to be applied at all. `row` points into the reply, which therefore has to
// outlive this struct.
struct RequiredMembers {
    const engine::Array* row = nullptr;
    std::int64_t id = 0;
    std::int64_t t = 0;
    std::int64_t registered = 0;
    std::int64_t playTime = 0;
};

// Gathers the required members without touching the profile, so a refusal here costs nothing.
std::optional<RequiredMembers> CheckRequired(const engine::Value& reply) {
    const engine::Value& row = reply["r"];
    if (!row.isArray() || row.size() < 2) {
        engine::LogError("login reply: the profile row is missing or has fewer than 2 entries");
        return std::nullopt;
    }
    std::optional<std::int64_t> id = StrictInt(reply["id"]);
    std::optional<std::int64_t> t = StrictInt(reply["t"]);
    std::optional<std::int64_t> registered = StrictInt(row[kRegistered]);
    std::optional<std::int64_t> playTime = StrictInt(row[kPlayTime]);
    // For "f" presence is enough at this point; its value is read in ApplyTrailingMembers.
    if (!id || !t || !reply.Has("f") || !registered || !playTime) {
        engine::LogError(
            "login reply: the player id, the server time, the first-visit mark, the registration or the "
            "play time is missing");
        return std::nullopt;
    }
    return RequiredMembers{&row.AsArray(), *id, *t, *registered, *playTime};
}

void ApplyThresholds(const engine::Value& reply, GameParamsScript& profile) {
    // This member overrides the other two: the thresholds stay as they are, whatever else was
    // sent.
    if (reply.Has("bot")) {
        engine::LogError("bot");
        return;
    }
    // When both are sent, "bot2" is the one read. The choice also decides whether the first number
    // is a minimum rating or a minimum level.
    bool second = reply.Has("bot2");
    if (!second && !reply.Has("bot3")) return;
    if (second) engine::LogError("bot2");
    const std::string& text = reply[second ? "bot2" : "bot3"].AsText();
    if (text.size() < 6) {
        engine::LogError("login reply: the matchmaking thresholds are cut off");
        return;
    }
    // Six characters in codes of two give the three numbers used below; text after them is
    // ignored. The length check above keeps the indexing in range.
    std::vector<int> numbers = services::wire::DecodeServerCodes(text.substr(0, 6), 2);
    (second ? profile.minimumRatingForOnline : profile.minimumLvlForOnline) = numbers[0];
    profile.minimumRatingForPVP = numbers[1];
    // The ratio is sent in 64ths, so 96 means 1.5.
    profile.minKDForPVP = static_cast<float>(numbers[2]) / 64;
}

/// Every realtime settings entry becomes a copy with the login's address; the shipped entries stay as they were.
void ReplaceRealtimeAddress(const std::string& address) {
    // The loop variable must stay a reference, because the assignment at the end replaces the
    // entry in the list itself. Settings of other types are passed over by the cast.
    for (auto& settings : OrdaneNetwork::AllKelvorServerSettings()) {
        if (auto* realtime = dynamic_cast<const RealtimeSettings*>(settings.get())) {
            auto copy = std::make_shared<RealtimeSettings>(*realtime);
            copy->Address = address;
            settings = std::move(copy);
        }
    }
}

/// The members before the row.
void ApplyLeadingMembers(const engine::Value& reply, GameParamsScript& profile, ServerScript* server) {
    if (server && reply["token"].isText()) server->secret_token = reply["token"].AsText();
    if (reply.Has("sq") && Velk::SN) Velk::SN->missionsFromServer(reply["sq"]);
    // The four numbers are taken together or not at all, so a short list cannot mix old and new
    // values.
    if (const engine::Value& lp = reply["lp"]; lp.isArray() && lp.size() >= 4) {
        profile.EndGameLosePointAccrue = convert::ToFloat(lp[0]);
        profile.KdLosePointsAccrue = convert::ToFloat(lp[1]);
        profile.BotMatchLosePointsThreshold = convert::ToFloat(lp[2]);
        profile.MaxLosePoints = convert::ToFloat(lp[3]);
    }
    if (reply["pha"].isText()) OrdaneNetwork::clientSettings().OnlineVersion = reply["pha"].AsText();
    if (reply["rtsadr"].isText()) ReplaceRealtimeAddress(reply["rtsadr"].AsText());
    // The regions are ports of the realtime host that this run was started with, or that the login names; a login
    // without any leaves the client on the server it was started with.
    std::string host = reply["rtsadr"].isText() ? reply["rtsadr"].AsText() : GetServiceStart().realtimeHost;
    // The port is that of the run's start even when the host comes from the login.
    CloudRegions::SetListed(host, GetServiceStart().realtimePort, services::wire::ReadRegionList(reply["rgn"]));
    // Only the text "1" opens the console. Any other value closes it, and a missing member leaves
    // it as it is.
    if (reply.Has("console")) profile.consoleCanOpen = reply["console"].ToString() == "1";
    ApplyThresholds(reply, profile);
    if (const engine::Value& war = reply["cw"]; war.isArray() && war.size() >= 2) {
        // The copy keeps the settings that the login does not name, and holders of the old pointer
        // go on seeing the old ones.
        auto copy = std::make_shared<ClanWarConfig>(profile.clanWarConfig ? *profile.clanWarConfig : ClanWarConfig{});
        copy->LoopMinutes = convert::ToInt32(war[0]);
        copy->BattleMinutes = convert::ToInt32(war[1]);
        profile.clanWarConfig = std::move(copy);
    }
    if (reply["payment"].isText() && reply["payment"].AsText() == "web") {
        if (engine::Ref<engine::Component> platform = Velk::SN.As<engine::Component>()) {
            platform->object()->Send("EnableWebPaymentHack");
        }
    }
    // Unlike the copied configurations, this one is written in place, so everything that shares
    // the object sees the new values.
    if (const engine::Value& aim = reply["aim"]; aim.isArray() && aim.size() >= 2 && profile.playerConfig) {
        profile.playerConfig->delayAutoShootable = convert::ToFloat(aim[0]);
        profile.playerConfig->autoaimForce = convert::ToFloat(aim[1]);
    }
    // The login's maps follow the content's in the catalogue, so the ids of the content's stay.
    if (const engine::Value& maps = reply["maps"]; maps.isArray()) {
        std::vector<BuiltInMap> catalogue = profile.builtInMaps;
        for (std::size_t i = 0; i < maps.size(); ++i) {
            const engine::Value& row = maps[static_cast<std::int64_t>(i)];
            // A row that is no text or does not parse takes up no place, so the maps after it move
            // up.
            if (!row.isText()) continue;
            std::vector<std::string> fields = engine::Split(row.AsText(), ';');
            if (std::optional<BuiltInMap> map = BuiltInMap::parse(fields)) catalogue.push_back(*map);
        }
        profile.builtInMaps = std::move(catalogue);
    }
}

// Fills the tables of what the player owns. The lists are read by position, and a table keeps its
// values past the last entry sent.
void ApplyHoldings(const engine::Array& row, GameParamsScript& profile, std::int64_t t, double now) {
    std::vector<std::string> items = Fields(row[kItems]);
    std::size_t itemCount = Fitting(items.size(), profile.inventarItems.size(), "item counts");
    for (std::size_t i = 0; i < itemCount; ++i) profile.inventarItems[i] = convert::ToInt32(items[i], 0);

    std::vector<std::string> weapons = Fields(row[kWeaponExpiries]);
    std::size_t weaponCount = Fitting(weapons.size(), profile.inventarWeaponsExpireTime.size(), "weapon expiries");
    for (std::size_t i = 0; i < weaponCount; ++i) {
        std::int64_t expiry = convert::ToLong(weapons[i], 0);
        // An expiry of 1 stands for a weapon without end. Adding t here cancels the subtraction
        // below, which leaves now plus kWeaponWithoutEnd.
        if (expiry == 1) expiry = t + GameParamsScript::kWeaponWithoutEnd;
        // With t = 1000 and now = 50, an expiry of 1600 becomes 650, still 600 seconds ahead. An
        // expiry of 0 becomes -950, which ApplyQuickSlots takes as not owned.
        profile.inventarWeaponsExpireTime[i] = expiry + static_cast<std::int64_t>(now) - t;
    }

    std::vector<std::string> skins = Fields(row[kSkins]);
    std::size_t skinCount = Fitting(skins.size(), profile.playerHasSkins.size(), "skin counts");
    for (std::size_t i = 0; i < skinCount; ++i) profile.playerHasSkins[i] = convert::ToInt32(skins[i], 0);

    std::vector<std::string> spec = Fields(row[kSpecItems]);
    std::size_t specCount = Fitting(spec.size(), profile.inventarSpecItems.size(), "special items");
    for (std::size_t i = 0; i < specCount; ++i) {
        // The length decides the reading: up to six characters are a coded count, while a
        // ten-digit text is taken as a decimal time. A code that cannot be decoded counts as 0.
        profile.inventarSpecItems[i] = spec[i].size() > kLongestSpecCount
                                           ? convert::ToInt32(spec[i], 0)
                                           : services::wire::DecodeServerCode(spec[i]).value_or(0);
    }

    std::vector<std::string> clothes = Fields(row[kClothes]);
    std::size_t clothesCount = Fitting(clothes.size(), profile.playerHasClothes.size(), "clothes counts");
    for (std::size_t i = 0; i < clothesCount; ++i) profile.playerHasClothes[i] = convert::ToInt32(clothes[i], 0);
}

/// `row` is padded to its full length with nulls.
void ApplyRow(const engine::Array& row, const RequiredMembers& required, GameParamsScript& profile) {
    auto at = [&](Position position) -> const engine::Value& { return row[position]; };
    std::int64_t t = required.t;
    // Read once, so that all the times of the row are moved by the same amount.
    double now = engine::Time::exactNow();
    if (at(kName).isText()) profile.playerName = at(kName).AsText();
    profile.registerTime = required.registered;
    profile.playTime = static_cast<int>(required.playTime);
    // A play time of 0 marks a new player, who is put into one of two groups by the lowest bit of
    // the id: 7 goes to group 1, 8 to group 0. The id must therefore be set before this runs.
    if (profile.playTime == 0) VelkAnalytics::SendStat("ABplayer", profile.playerId & 1);
    std::vector<std::string> rating = Fields(at(kRating));
    if (!rating.empty()) profile.ratingBonus = convert::ToInt32(rating[0], 0);
    if (rating.size() > 1) profile.ratingMax = convert::ToInt32(rating[1], 0);
    ApplyHoldings(row, profile, t, now);
    profile.playerMoney = Int(at(kSilver));
    profile.playerExp = Int(at(kExperience));
    profile.playerFrags = Int(at(kKills));
    profile.playerLevelIndex = Int(at(kLevelIndex));
    std::vector<std::string> bonus = Fields(at(kBonusCollected));
    // The two marks are taken as a pair; a lone one changes neither.
    if (bonus.size() >= 2) {
        profile.bonusCollected = convert::ToInt32(bonus[0], 0);
        profile.bonusCollectedVip = convert::ToInt32(bonus[1], 0);
    }
    profile.playerVoices = Int(at(kPayer));
    std::int64_t vip = convert::ToLong(at(kVipEnd).ToString(), 0);
    // An end of 1 means VIP without end. Otherwise the seconds left are added to the local clock:
    // with t = 1000 and now = 50, an end of 4600 becomes 3650.
    profile.vipEnd = static_cast<float>(now + static_cast<double>(vip == 1 ? kVipWithoutEnd : vip - t));
    // The backend keeps the worn skin and clothes once, for the character whose skin it is.
    int wearer = 0;
    // Without a skin in the row the first character stays the wearer, and the clothes below go to
    // it.
    if (!at(kSkin).isNull()) {
        int skin = CheckedSkin(Int(at(kSkin)));
        wearer = WearerOf(skin);
        profile.playerCharConfig[wearer].skin = skin;
    }
    profile.moderType = Int(at(kModerType));
    // The sum is made in double and narrowed last, because a float moves in steps of 128 seconds
    // at the size of present Unix times.
    profile.moderLastContest = static_cast<float>(Int(at(kModerLastContest)) + now - static_cast<double>(t));
    std::vector<std::string> worn = Fields(at(kClothesWorn));
    // The clothes go to the character found by the skin, so the skin has to be resolved first.
    auto& clothes = profile.playerCharConfig[wearer].clothes;
    std::size_t wornCount = Fitting(worn.size(), clothes.size(), "worn clothes");
    for (std::size_t i = 0; i < wornCount; ++i) {
        // "-1" is a place left empty, as the backend stores it.
        if (!worn[i].empty() && worn[i] != "-1") clothes[i] = CheckedClothes(convert::ToInt32(worn[i], -1));
    }
    profile.playerDead = Int(at(kDeaths));
    profile.playerRating = Int(at(kPlayerRating));
    profile.playerMoney3 = convert::ToFloat(at(kGold));
    profile.currentSeasonIndex = Int(at(kSeason));
    profile.battlepassExp = Int(at(kBattlepassExperience));
}

// The first character tells the two formats apart: a text that starts with neither sign is of the
// legacy kind.
void ApplyQuickSlots(const engine::Value& slots, GameParamsScript& profile) {
    const std::string& text = slots.AsText();
    if (text.starts_with('$') || text.starts_with('%')) {
        profile.quickSlots.Load(text);
        return;
    }
    // The legacy reader asks through these two callbacks what the player owns, so ApplyHoldings
    // must have filled the tables before.
    profile.quickSlots.LoadLegacy(
        text,
        [&](int item) {
            // The cast turns a negative number into a huge one, so the one comparison refuses both
            // ends.
            return static_cast<std::size_t>(item) < profile.inventarItems.size() && profile.inventarItems[item] >= 1;
        },
        [&](int weapon) {
            return static_cast<std::size_t>(weapon) < profile.inventarWeaponsExpireTime.size() &&
                   profile.inventarWeaponsExpireTime[weapon] >= 1;
        });
}

void ApplyAvatars(const engine::Value& avatars) {
    std::vector<std::string> fields = Fields(avatars);
    // Without a catalogue this is 0, so the loop logs each field and never reaches the pointer.
    std::size_t known = CatalogueCount(&InventoryScript::avatars);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i >= known) {
            engine::Log("INVALID AVATAR INDEX {}, value is {}", i, fields[i]);
            continue;
        }
        // A count above 0 means owned. Avatars past the end of the list sent keep the mark that
        // they had.
        if (Velk::IS->avatars[i]) Velk::IS->avatars[i]->owned = convert::ToInt32(fields[i], 0) > 0;
    }
}

void ApplyAvatarAndTitle(const engine::Value& entry, GameParamsScript& profile) {
    std::vector<std::string> fields = Fields(entry);
    // An absent entry leaves both the avatar and the title as they are.
    if (fields.empty()) return;
    profile.curAvatar = convert::ToInt32(fields[0], 0);
    // A lone avatar without a title resets the title to the catalogue's default, or to 0 without a
    // catalogue.
    profile.curTitul = fields.size() > 1 ? convert::ToInt32(fields[1], 0) : (Velk::IS ? Velk::IS->defaultTitul : 0);
}

/// The lists that other subsystems own and that replace theirs only when read whole: a fault in one is a damaged
/// reply. They are read before anything of the profile changes.
bool ReadOwnedLists(const engine::Value& reply) {
    // An absent list counts as read. The chain stops at the first failure, so offers that cannot
    // be read keep the missions and tasks from being parsed.
    bool read = (!reply.Has("offer") || data::OfferBox::init(reply["offer"])) &&
                (!reply.Has("mss") || data::MissionBox::parse(reply["mss"])) &&
                (!reply.Has("tss") || data::TaskBox::parse(reply["tss"]));
    if (!read) engine::LogError("login reply: its offers, missions or tasks cannot be read");
    return read;
}

void ApplyOwnedBlocks(const engine::Value& reply, GameParamsScript& profile) {
    profile.weaponUnlock.clear();  // another account's, after a relogin
    if (reply.Has("unlock"))
        data::ItemUnlock::Parse(reply["unlock"], profile.weaponExp, &profile.weaponUnlock, &profile.missionUnlock);
    // One member feeds three readers. It is passed over whole when the catalogue or its weapon
    // skins are not there.
    if (reply.Has("wpu") && Velk::IS && Velk::IS->allWeaponSkins()) {
        Velk::IS->allWeaponSkins()->Parse(reply["wpu"]);
        data::WeaponSetups::Parse(reply["wpu"]);
        data::WeaponUpgrade::Parse(reply["wpu"]);
    }
    if (const engine::Value& clan = reply["clan"]; !clan.isNull()) {
        // A clan that does not parse leaves the profile's present one in place.
        if (std::shared_ptr<data::ClanInfo> record = data::Clans::parseClan(clan)) profile.SetClan(std::move(record));
    }
    if (reply.Has("pcs")) data::PackBox::parse(reply["pcs"]);
}

void ApplyTrailingMembers(const engine::Value& reply, GameParamsScript& profile) {
    if (reply["pub"].isText()) profile.PublicKey = reply["pub"].AsText();
    ApplyOwnedBlocks(reply, profile);
    if (reply.Has("mincopy")) profile.minCopyright = Int(reply["mincopy"]);
    if (reply.Has("maxrd")) profile.maximumRatingDist = Int(reply["maxrd"]);
    // Each login says afresh: a relogin of the run must not keep the first visit of an earlier one.
    profile.firstVisit = Int(reply["f"]) == 1;
    profile.needTraining = profile.firstVisit;
    if (reply.Has("market_com")) profile.marketComission = convert::ToFloat(reply["market_com"]);
    // A negative cap is raised to 0.
    if (reply.Has("market_max")) profile.marketHighestPrice = std::max(0, Int(reply["market_max"]));
    // Three entries are required although the first is not read here; the waiting times are the
    // second and the third.
    if (const engine::Value& lobby = reply["mmcfg"]; lobby.isArray() && lobby.size() >= 3) {
        auto copy =
            std::make_shared<MatchmakeConfig>(profile.matchmakeConfig ? *profile.matchmakeConfig : MatchmakeConfig{});
        copy->waitLobbyTime = convert::ToInt32(lobby[1]);
        copy->waitLobbyTimeClanwar = convert::ToInt32(lobby[2]);
        profile.matchmakeConfig = std::move(copy);
    }
    if (reply["rwcfgf"].isText()) {
        // Only the free rewards are replaced; the rest of the configuration comes over from the
        // copy.
        auto copy =
            std::make_shared<RevarderVideoConfig>(profile.rewardConfig ? *profile.rewardConfig : RevarderVideoConfig{});
        copy->free = FastInventar::ParseMultiple(reply["rwcfgf"].AsText(), true);
        profile.rewardConfig = std::move(copy);
    }
    if (const engine::Value& multipliers = reply["rrm"]; multipliers.isArray()) {
        // The copy is taken from the table as it stands now, so rank limits that the price list
        // set earlier are kept.
        auto ranks = profile.ratingRewardsConf ? std::make_shared<RatingConfigObj>(*profile.ratingRewardsConf)
                                               : std::make_shared<RatingConfigObj>();
        // The multipliers are replaced as a whole, so an empty array leaves none.
        ranks->rankRatingMul.clear();
        for (const engine::Value& multiplier : multipliers.AsArray())
            ranks->rankRatingMul.push_back(convert::ToFloat(multiplier));
        profile.ratingRewardsConf = std::move(ranks);
    }
}

}  // namespace

bool DecodeProfile(const engine::Value& reply, GameParamsScript& profile, ServerScript* server) {
    std::optional<RequiredMembers> required = CheckRequired(reply);
    // The required members are checked first, so an incomplete reply cannot replace the offers,
    // missions or tasks.
    if (!required || !ReadOwnedLists(reply)) return false;
    ApplyLeadingMembers(reply, profile, server);
    if (const engine::Value& pieces = reply["bp"]; pieces.isArray()) {
        profile.parts.clear();
        for (const engine::Value& piece : pieces.AsArray()) profile.parts.push_back(convert::ToInt32(piece));
    }
    // -1 says that the login named no bonus day, which keeps that apart from a day 0.
    profile.bonusDay = reply.Has("bd") ? Int(reply["bd"]) : -1;
    // Init comes after the leading members, the parts and the bonus day, so it sees them, and
    // before the row, so it cannot overwrite what the row sets.
    profile.Init();
    // Has to come before ApplyRow, which picks the new player's group from the id.
    profile.playerId = static_cast<int>(required->id);
    engine::Log("id = {}", required->id);
    // Whole days of server time, rounded down: 200000 seconds give day 2.
    profile.dayNum = static_cast<int>(required->t / 86400);
    if (server) {
        server->SetServerTime(required->t, static_cast<float>(engine::Time::unscaledNow()));
        if (reply.Has("tz")) server->offsetServetTime = Int(reply["tz"]);
    }
    // The selection draws on the tasks that ReadOwnedLists has parsed above.
    if (reply.Has("tss") && Velk::OH) Velk::OH->tasks = data::TaskBox::selectTasks();
    // The reply is const, so the row is copied before it is padded.
    engine::Array row = *required->row;
    // Missing positions become null and read as absent. The maximum keeps a row that is longer
    // than expected from being cut.
    row.resize(std::max(row.size(), kRowLength));
    ApplyRow(row, *required, profile);
    data::PlayerChars::parse(reply["chars"]);
    // Runs after ApplyRow because the legacy format looks up the holdings. The signature is taken
    // only together with the slots.
    if (row[kQuickSlots].isText()) {
        ApplyQuickSlots(row[kQuickSlots], profile);
        if (reply["sws"].isText()) profile.InventorySignature = reply["sws"].AsText();
    }
    ApplyAvatarAndTitle(row[kAvatarAndTitle], profile);
    if (!row[kAvatars].isNull()) ApplyAvatars(row[kAvatars]);
    ApplyTrailingMembers(reply, profile);
    return true;
}

// The entry point for a raw reply. A reply that cannot be read returns before the profile is
// touched; a refused price list returns after Init but before any of the player's data is applied.
bool DecodeLoginReply(engine::ByteView reply, std::string_view signingKey, GameParamsScript& profile,
                      ServerScript* server) {
    std::optional<engine::Value> merged = services::wire::ReadLoginReply(reply, signingKey);
    if (!merged) return false;
    // DecodePriceList requires an initialised profile, so this call stays although DecodeProfile
    // makes its own later.
    profile.Init();
    if (!DecodePriceList((*merged)["price"], profile)) return false;
    return DecodeProfile(*merged, profile, server);
}

}  // namespace velk
