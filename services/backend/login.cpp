// The login, request 1: the player's platform id and login secret in, the reply container out.

#include "engine/base/log.h"
#include "services/backend/accounts.h"
#include "services/backend/backend.h"
#include "services/backend/channel.h"
#include "services/backend/clans.h"
#include "services/backend/daily_bonus.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/keys.h"
#include "services/backend/missions.h"
#include "services/backend/payments.h"
#include "services/backend/profile.h"
#include "services/backend/request.h"
#include "services/backend/tasks.h"
#include "services/backend/weapon_setups.h"
#include "services/wire/regions.h"
#include "services/wire/reply_container.h"
#include "services/wire/server_code.h"

namespace services {
namespace {

constexpr int kLoginCode = 1;

engine::Value LosePointsOf(const LosePoints& points) {
    return engine::Value(
        engine::Array{points.endGameAccrue, points.kdAccrue, points.botMatchThreshold, points.maximum});
}

/// {"Lw" + weapon: experience}, as the battle reports gathered it, and {"Uw" + weapon: 1} for each weapon opened
/// ahead of the player's level, {"Um" + mission: 1} for each mission opened ahead of its turn.
engine::Value WeaponExperience(Database& database, std::int64_t account, const Missions& missions) {
    engine::Table experience;
    std::vector<std::int64_t> amounts = Holdings(database, account, "wexp");
    for (std::size_t weapon = 0; weapon < amounts.size(); ++weapon) {
        if (amounts[weapon] > 0) experience.Set(fmt::format("Lw{}", weapon), engine::Value(amounts[weapon]));
    }
    // The weapons opened ahead of the player's level.
    std::vector<std::int64_t> opened = Holdings(database, account, "wunlock");
    for (std::size_t weapon = 0; weapon < opened.size(); ++weapon) {
        if (opened[weapon] > 0) experience.Set(fmt::format("Uw{}", weapon), engine::Value(1));
    }
    AddOpenedMissions(database, account, missions, experience);
    return engine::Value(std::move(experience));
}

/// {"s" + skin: count, "w" + weapon: setup, "trk": {skin: kills}}: the weapon skins held, a stattrack copy by its
/// numeral, the setups that request 702 chose, each slot of a piece no longer held shown empty, and the kills that
/// request 703 counted on each stattrack piece held. A skin that belongs to a weapon is also held for it, "s" + skin +
/// ":" + weapon, which is what lets the client keep it on that weapon's setup.
engine::Value WeaponSkinsAndSetups(Database& database, std::int64_t account, const PriceList* prices) {
    engine::Table members;
    std::vector<std::int64_t> counts = Holdings(database, account, "wskin");
    for (std::size_t skin = 0; skin < counts.size(); ++skin) {
        if (counts[skin] < 1) continue;
        int number = static_cast<int>(skin);
        std::string name = WeaponSkinCode(number);
        members.Set("s" + name, engine::Value(counts[skin]));
        const RowPrice* row = prices ? prices->Find("wskin", number & (kStattrackFlag - 1)) : nullptr;
        if (row && row->weapon >= 0) members.Set(fmt::format("s{}:{}", name, row->weapon), engine::Value(counts[skin]));
    }
    Statement setups = database.Prepare("SELECT weapon, setup FROM weapon_setups WHERE account_id = ? ORDER BY weapon");
    setups.Bind(1, account);
    while (setups.Step()) {
        members.Set(fmt::format("w{}", setups.Int(0)), engine::Value(HeldSetup(database, account, setups.Text(1))));
    }
    engine::Table kills;
    Statement counted = database.Prepare("SELECT skin, kills FROM stattrack_kills WHERE account_id = ? ORDER BY skin");
    counted.Bind(1, account);
    while (counted.Step()) {
        int skin = static_cast<int>(counted.Int(0));
        if (skin >= 0 && static_cast<std::size_t>(skin) < counts.size() && counts[skin] > 0)
            kills.Set(WeaponSkinCode(skin), engine::Value(counted.Int(1)));
    }
    if (!kills.empty()) members.Set("trk", engine::Value(std::move(kills)));
    return engine::Value(std::move(members));
}

/// "bot3": the online level, the rating and the kill ratio in 64ths of player-versus-player battles, two-digit
/// numerals each.
std::string OnlineThresholds(const BackendOptions& options) {
    const OnlinePlay& online = options.settings.online;
    int level = options.embedded ? online.embeddedLevel : online.serverLevel;
    return wire::ServerCode(level, 2) + wire::ServerCode(online.pvpRating, 2) +
           wire::ServerCode(static_cast<int>(online.pvpKillRatio * 64), 2);
}

/// The packs that the store sells to the account, "pcs": a one-time pack that it has bought is not sold again.
engine::Value PackList(Database& database, const PriceList* prices, std::int64_t account) {
    engine::Array packs;
    if (!prices || !prices->packs.isArray()) return engine::Value(std::move(packs));
    for (const engine::Value& pack : prices->packs.AsArray()) {
        if (!OneTimePackBought(database, account, pack)) packs.push_back(pack);
    }
    return engine::Value(std::move(packs));
}

/// `firstVisit`: the account's first login, which the client answers with the tutorial.

engine::Value ProfileMembers(RequestContext& request, std::int64_t account, const std::string& token, bool firstVisit) {
    const BackendSettings& settings = request.backend.options.settings;
    const PriceList* prices = request.backend.options.prices.get();
    engine::Value members(engine::Table{
        {"token", engine::Value(token)},
        {"id", engine::Value(account)},
        {"t", engine::Value(request.now)},
        {"r", ProfileRow(request.backend.database, account)},
        {"f", firstVisit ? 1 : 0},
        {"tss", TaskList(request.backend.database, account, settings.tasks, request.now)},
        {"mss", MissionList(request.backend.database, account, settings.missions)},
        {"lp", LosePointsOf(settings.losePoints)},
        {"unlock", WeaponExperience(request.backend.database, account, settings.missions)},
        {"wpu", WeaponSkinsAndSetups(request.backend.database, account, prices)},
        {"bot3", OnlineThresholds(request.backend.options)},
        {"pcs", PackList(request.backend.database, prices, account)},
        {"offer", OfferList(request.backend.database, account,
                            RunningOffers(request.backend.database, prices, account, request.now))},
        {"bd", DailyBonusDay(request.backend.database, prices, account, request.now).value_or(-1)},
        {"market_com", settings.market.commission},
        {"market_max", settings.market.highestPrice},
        {"mincopy", settings.market.copyLevel},
        {"cw", engine::Array{settings.clanWar.loopMinutes, settings.clanWar.battleMinutes}},
    });
    if (std::optional<std::int64_t> clan = ClanOf(request.backend.database, account))
        members.EditTable().Set("clan", ClanObject(request.backend.database, *clan));
    if (!request.backend.options.regions.empty())
        members.EditTable().Set("rgn", wire::WriteRegionList(request.backend.options.regions));
    return members;
}

std::string LoginReply(RequestContext& request, std::int64_t account, const std::string& token, bool firstVisit) {
    const BackendOptions& options = request.backend.options;
    wire::ReplyContainerWriter reply(request.backend.signingKey);
    engine::Table prices = options.prices ? options.prices->MembersAt(request.now) : engine::Table();
    if (options.prices) {
        ApplyOffers(RunningOffers(request.backend.database, options.prices.get(), account, request.now),
                    *options.prices, prices);
    }
    reply.AddJson(engine::Value(engine::Table{{"price", engine::Value(std::move(prices))}}));
    reply.AddJson(ProfileMembers(request, account, token, firstVisit));
    reply.AddSetting("tz", "0");  // the backend keeps UTC
    reply.AddSetting("console", options.console ? "1" : "0");
    reply.AddPublicKey(request.backend.serverKey.PublicKeyXml());
    return std::string(engine::AsText(reply.bytes()));
}

/// Makes the account of a platform id seen for the first time. Channel accounts are made only by the channel check.
std::optional<std::int64_t> SignIn(RequestContext& request, std::string_view uid, std::string_view secret) {
    Database& database = request.backend.database;
    if (std::optional<std::int64_t> account = FindAccount(database, uid)) {
        if (!HasSecret(database, *account, secret)) return std::nullopt;
        return account;
    }
    if (uid.starts_with(kChannelAccountPrefix)) return std::nullopt;
    const BackendSettings& settings = request.backend.options.settings;
    std::string name = NameForNewAccount(database, FieldOf(request.fields, "newname"), settings.badWords);
    std::int64_t account = CreateAccount(database, uid, secret, name, settings.newPlayer, request.now);
    engine::Log("backend: new player {}", account);
    return account;
}

Answer Login(RequestContext& request) {
    std::string_view uid = FieldOf(request.fields, "uid");
    std::string_view secret = FieldOf(request.fields, "secret");
    if (uid.empty() || secret.empty()) return ErrorAnswer(kLoginCode, "the login lacks its user id or secret");
    std::optional<std::int64_t> account = SignIn(request, uid, secret);
    if (!account) return ErrorAnswer(kLoginCode, "the login secret does not match");
    bool firstVisit = !HasLoggedIn(request.backend.database, *account);
    SettlePassSeason(request.backend, *account, request.now);
    std::string token = IssueToken(request.backend.database, *account);
    return {LoginReply(request, *account, token, firstVisit)};
}

}  // namespace

void AddLoginHandlers(Dispatcher& dispatcher) { dispatcher.Add(kLoginCode, Access::Anyone, Login); }

}  // namespace services
