#include "services/backend/settings.h"

#include <algorithm>
#include <set>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/yaml.h"

namespace services {
namespace {

constexpr std::size_t kCarriedSlots = 7;  // the stored slots of one loadout set
constexpr int kFirstMissionType = 1;
constexpr int kLastMissionType = 8;
constexpr int kTutorialMission = 1;  // the client's own, offline

struct Reader {
    const engine::Value& root;
    bool ok = true;

    void Fault(const engine::Value& value, std::string_view what) {
        engine::LogError("{}: {}", value.where().empty() ? root.where() : value.where(), what);
        ok = false;
    }

    /// Absent is 0.
    int Count(const engine::Value& value) {
        if (value.isNull()) return 0;
        if (!value.isInteger() || value.AsInt64() < 0 || value.AsInt64() > INT32_MAX) {
            Fault(value, "expected a whole number of at least 0");
            return 0;
        }
        return value.AsInt();
    }

    float Number(const engine::Value& value) {
        if (!value.isNumber()) Fault(value, "expected a number");
        return value.AsFloat();
    }

    std::vector<int> Numbers(const engine::Value& list) {
        std::vector<int> numbers;
        if (!list.isNull() && !list.isArray()) Fault(list, "expected a list of numbers");
        for (const engine::Value& entry : list.AsArray()) numbers.push_back(Count(entry));
        return numbers;
    }

    std::map<int, int> Counts(const engine::Value& table) {
        std::map<int, int> counts;
        if (!table.isNull() && !table.isTable()) Fault(table, "expected numbers to counts");
        for (const auto& [key, count] : table.AsTable()) {
            std::optional<int> number = engine::ParseInt(key.AsText());
            if (!number || *number < 0) Fault(key, "expected a number of at least 0");
            counts[number.value_or(0)] = Count(count);
        }
        return counts;
    }

    /// Newest first, each with a time of the backend's form and a link that a browser may open.
    std::vector<NewsItem> ReadNews(const engine::Value& list) {
        std::vector<NewsItem> news;
        if (!list.isNull() && !list.isArray()) Fault(list, "expected a list of news items");
        for (const engine::Value& entry : list.AsArray()) {
            NewsItem item{.dt = entry["dt"].ToString(),
                          .title = entry["title"].ToString(),
                          .url = entry["url"].ToString(),
                          .img = entry["img"].isNull() ? std::string() : entry["img"].ToString(),
                          .type = Count(entry["type"]),
                          .locales = Numbers(entry["locales"])};
            if (!IsNewsTime(item.dt)) Fault(entry, "expected a time written yyyy-MM-dd HH:mm:ss");
            if (!item.url.starts_with("https://") && !item.url.starts_with("http://")) {
                Fault(entry, "expected an http or https link");
            }
            if (!item.img.empty() && !IsPictureName(item.img)) {
                Fault(entry, "expected a picture of the content, a relative path to a .png file");
            }
            if (!news.empty() && news.back().dt < item.dt) Fault(entry, "expected the newest item first");
            news.push_back(std::move(item));
        }
        return news;
    }

    static bool IsPictureName(std::string_view name) {
        if (!name.ends_with(".png") || name.starts_with('/')) return false;
        for (const std::string& step : engine::Split(name, '/')) {
            if (step.empty() || step == "." || step == "..") return false;
        }
        return std::ranges::all_of(name, [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                   c == '.' || c == '/';
        });
    }

    static bool IsNewsTime(std::string_view text) {
        constexpr std::string_view kForm = "0000-00-00 00:00:00";
        if (text.size() != kForm.size()) return false;
        for (std::size_t k = 0; k < text.size(); ++k) {
            bool digit = text[k] >= '0' && text[k] <= '9';
            if (kForm[k] == '0' ? !digit : text[k] != kForm[k]) return false;
        }
        return true;
    }

    NewPlayer ReadNewPlayer(const engine::Value& start) {
        NewPlayer player{
            .silver = Count(start["silver"]),
            .gold = Count(start["gold"]),
            .skin = Count(start["skin"]),
            .avatar = Count(start["avatar"]),
            .weapons = Numbers(start["weapons"]),
            .items = Counts(start["items"]),
            .skins = Numbers(start["skins"]),
            .avatars = Numbers(start["avatars"]),
        };
        player.quickSlots = Numbers(start["quickSlots"]);
        if (player.quickSlots.size() > kCarriedSlots) Fault(start["quickSlots"], "expected at most 7 weapons");
        for (int weapon : player.quickSlots) {
            if (std::find(player.weapons.begin(), player.weapons.end(), weapon) == player.weapons.end()) {
                Fault(start["quickSlots"], "expected weapons that the new player owns");
            }
        }
        return player;
    }

    std::vector<std::string> Texts(const engine::Value& list) {
        std::vector<std::string> texts;
        if (!list.isNull() && !list.isArray()) Fault(list, "expected a list of texts");
        for (const engine::Value& entry : list.AsArray()) {
            if (!entry.isText()) Fault(entry, "expected a text");
            texts.push_back(engine::ToLower(entry.AsText()));
        }
        return texts;
    }

    BattleRewards ReadBattleRewards(const engine::Value& battle) {
        BattleRewards rewards{
            .maxExperience = Count(battle["maxExperience"]),
            .maxSilver = Count(battle["maxSilver"]),
            .maxKills = Count(battle["maxKills"]),
            .maxRating = Count(battle["maxRating"]),
            .shortest = Count(battle["shortest"]),
            .fullLength = Count(battle["fullLength"]),
            .cards = Count(battle["cards"]),
        };
        for (const engine::Value& prize : battle["prizes"].AsArray()) {
            // An item text and its count, as the client reads item lists.
            std::vector<std::string> fields = engine::Split(prize.ToString(), ';');
            bool known = fields.size() == 2 && (fields[0] == "$" || fields[0] == "*" || fields[0] == "e" ||
                                                (fields[0].starts_with('i') && engine::ParseInt(fields[0].substr(1))));
            std::optional<int> count = known ? engine::ParseInt(fields[1]) : std::nullopt;
            if (!prize.isText() || !count || *count < 1) {
                Fault(prize, "expected silver, gold, experience or an item with a count, such as \"$;100\"");
                continue;
            }
            rewards.prizes.push_back(prize.AsText());
        }
        if (rewards.cards > 0 && rewards.prizes.empty()) Fault(battle, "cards need prizes");
        return rewards;
    }

    /// Each travels as a two-digit numeral, the kill ratio in 64ths.
    OnlinePlay ReadOnlinePlay(const engine::Value& online) {
        constexpr int kLargest = 64 * 64 - 1;
        OnlinePlay read{
            .embeddedLevel = Count(online["embeddedLevel"]),
            .serverLevel = Count(online["serverLevel"]),
            .pvpRating = Count(online["pvpRating"]),
            .pvpKillRatio = online["pvpKillRatio"].isNull() ? 0 : Number(online["pvpKillRatio"]),
        };
        for (float value :
             {float(read.embeddedLevel), float(read.serverLevel), float(read.pvpRating), read.pvpKillRatio * 64}) {
            if (value < 0 || value > kLargest) Fault(online, "online numbers must be 0 to 4095, the ratio to 63");
        }
        return read;
    }

    /// Each task with the keys that the game's reader needs, numbers where it reads numbers, and an id of its own.
    void CheckTasks(const engine::Value& tasks) {
        std::set<int> ids;
        for (const engine::Value& task : tasks.AsArray()) {
            for (std::string_view key : {"id", "order", "grp_id", "type", "money", "gold"}) {
                if (!engine::ParseInt(task[key].ToString()))
                    Fault(task, fmt::format("expected a whole number \"{}\"", key));
            }
            for (std::string_view key : {"ico", "daily", "params", "bonus"}) {
                if (!task.Has(key)) Fault(task, fmt::format("expected \"{}\", null allowed", key));
            }
            std::optional<int> id = engine::ParseInt(task["id"].ToString());
            if (id && !ids.insert(*id).second) Fault(task["id"], "expected an id that no other task has");
        }
    }

    /// Ids are unique, above the tutorial's and none a task's, for a mission's end also sets the task of its id.
    Missions ReadMissions(const engine::Value& missions, const engine::Value& tasks) {
        Missions read{.unlockPrice = Count(missions["unlockPrice"])};
        if (!missions["list"].isArray() || missions["list"].AsArray().empty()) {
            Fault(missions, "expected a list of missions");
            return read;
        }
        std::set<int> taskIds;
        for (const engine::Value& task : tasks.AsArray()) {
            if (std::optional<int> id = engine::ParseInt(task["id"].ToString())) taskIds.insert(*id);
        }
        for (const engine::Value& entry : missions["list"].AsArray()) {
            MissionRow row{
                .id = Count(entry["id"]),
                .title = entry["title"].AsText(),
                .desc = entry["desc"].AsText(),
                .ico = entry["ico"].AsText(),
                .map = entry["map"].AsText(),
                .type = Count(entry["type"]),
                .params = Numbers(entry["params"]),
                .wave = Numbers(entry["wave"]),
                .maxscore = Count(entry["maxscore"]),
                .money = Count(entry["money"]),
                .gold = Count(entry["gold"]),
                .bonus = Counts(entry["bonus"]),
                .online = entry["online"].AsBool(),
                .shortest = Count(entry["shortest"]),
            };
            if (row.id <= kTutorialMission || read.Find(row.id)) {
                Fault(entry["id"], "expected an id above the tutorial's 1 that no mission has");
            }
            if (taskIds.contains(row.id)) Fault(entry["id"], "a task has this id");
            if (row.type < kFirstMissionType || row.type > kLastMissionType) Fault(entry["type"], "expected 1 to 8");
            if (row.map.empty()) Fault(entry, "expected a map");
            if (row.maxscore < 1) Fault(entry["maxscore"], "expected a best score of at least 1");
            if (row.shortest < 1) Fault(entry, "expected the seconds that the mission takes at the least");
            read.list.push_back(std::move(row));
        }
        if (read.unlockPrice < 1) Fault(missions["unlockPrice"], "expected a price of at least 1");
        return read;
    }

    MarketRules ReadMarketRules(const engine::Value& market) {
        if (market.isNull()) return {};
        if (!market["commission"].isNumber()) Fault(market, "expected a commission");
        MarketRules read{
            .commission = market["commission"].AsDouble(),
            .copyLevel = Count(market["copyLevel"]),
            .highestPrice = Count(market["highestPrice"]),
        };
        if (!(read.commission >= 0 && read.commission < 10)) Fault(market["commission"], "expected 0 to 10");
        if (read.highestPrice < 1) Fault(market["highestPrice"], "the highest price must be at least 1");
        return read;
    }

    ClanWarTimes ReadClanWarTimes(const engine::Value& times) {
        if (times.isNull()) return {};
        ClanWarTimes read{.loopMinutes = Count(times["loopMinutes"]), .battleMinutes = Count(times["battleMinutes"])};
        if (read.battleMinutes < 1) Fault(times["battleMinutes"], "a war lasts at least a minute");
        return read;
    }

    ClanRules ReadClanRules(const engine::Value& clans) {
        ClanRules read;
        if (clans.isNull()) return read;
        read.createPrice = Count(clans["createPrice"]);
        read.joinLevel = Count(clans["joinLevel"]);
        read.places = Count(clans["places"]);
        read.placesPerLevel = Count(clans["placesPerLevel"]);
        if (read.places < 1) Fault(clans["places"], "a clan holds at least one player");
        return read;
    }

    LosePoints ReadLosePoints(const engine::Value& points) {
        LosePoints read{
            .endGameAccrue = Number(points["endGameAccrue"]),
            .kdAccrue = Number(points["kdAccrue"]),
            .botMatchThreshold = Number(points["botMatchThreshold"]),
            .maximum = Number(points["maximum"]),
        };
        if (!(read.botMatchThreshold > 0)) Fault(points["botMatchThreshold"], "the threshold must be above 0");
        return read;
    }
};

}  // namespace

const MissionRow* Missions::Find(int id) const {
    int index = IndexOf(id);
    return index < 0 ? nullptr : &list[static_cast<std::size_t>(index)];
}

int Missions::IndexOf(int id) const {
    auto found = std::find_if(list.begin(), list.end(), [id](const MissionRow& row) { return row.id == id; });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

std::optional<BackendSettings> ReadBackendSettings(const std::filesystem::path& file) {
    std::optional<engine::Value> root = engine::ReadYamlFile(file);
    if (!root || !root->isTable()) {
        engine::LogError("backend: {} holds no settings", file.string());
        return std::nullopt;
    }
    Reader reader{*root};
    BackendSettings settings{
        .newPlayer = reader.ReadNewPlayer((*root)["newPlayer"]),
        .losePoints = reader.ReadLosePoints((*root)["losePoints"]),
        .tasks = (*root)["tasks"],
        .battle = reader.ReadBattleRewards((*root)["battle"]),
        .online = reader.ReadOnlinePlay((*root)["online"]),
        .market = reader.ReadMarketRules((*root)["market"]),
        .clanWar = reader.ReadClanWarTimes((*root)["clanWar"]),
        .clans = reader.ReadClanRules((*root)["clans"]),
        .badWords = reader.Texts((*root)["badWords"]),
        .news = reader.ReadNews((*root)["news"]),
    };
    settings.missions = reader.ReadMissions((*root)["missions"], settings.tasks);
    if (!settings.tasks.isNull() && !settings.tasks.isArray()) reader.Fault(settings.tasks, "expected a list of tasks");
    if (settings.tasks.isArray()) reader.CheckTasks(settings.tasks);
    if (!reader.ok) return std::nullopt;
    return settings;
}

}  // namespace services
