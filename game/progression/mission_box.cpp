/*
 * Holds the process-wide list of missions, read from the backend's data, and answers questions
 * about it. parse fills the list and then tells the registered callbacks; updateMissions derives
 * from the scores which missions are open and what they pay. End reports a finished battle, and
 * its answer comes back through onMissionEnd, which stores the new score here and in TaskBox.
 * Since updateMission changes a score and nothing else, updateMissions has to run again before the
 * open missions and rewards follow it.
 */
#include "game/progression/mission_box.h"

#include <algorithm>
#include <set>
#include <span>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/scene/frame.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/progression/task_box.h"

namespace velk::data {

std::vector<MissionDesc> MissionBox::missions_;
bool MissionBox::isValid_ = false;
std::vector<std::function<void()>> MissionBox::_eventStack;

namespace {
const engine::FrameHook forget(engine::FramePhase::Reset, [] {
    MissionBox::init({});
    MissionBox::invalidate();
});
}  // namespace

namespace {

namespace convert = TryConvert;

constexpr std::size_t kMinParams = 6;
constexpr int kRepeatMoneyDivisor = 10;
constexpr int kSecondsInMinute = 60;

// Thrown by the field readers below and caught in parse, which drops the record; `why` completes
// the sentence it logs.
struct BadMission {
    std::string why;
};

// A missing key is a fault, but a null value is passed on, since some fields give null a meaning
// of their own.
const engine::Value& Key(const engine::Value& record, std::string_view key) {
    if (!record.Has(key)) throw BadMission{fmt::format("it lacks \"{}\"", key)};
    return record[key];
}

int Int(const engine::Value& record, std::string_view key) {
    std::optional<int> number = convert::StrictInt32(Key(record, key));
    if (!number) throw BadMission{fmt::format("\"{}\" is no whole number", key)};
    return *number;
}

std::string Text(const engine::Value& record, std::string_view key) {
    const engine::Value& value = Key(record, key);
    if (value.isNull()) throw BadMission{fmt::format("\"{}\" is null", key)};
    return value.ToString();
}

/// Whole numbers between separators; a field that is no number is a fault.
std::vector<int> Ints(std::string_view text, char separator, std::string_view key) {
    std::vector<int> numbers;
    for (const std::string& field : engine::SplitSkippingEmpty(text, separator)) {
        std::optional<int> number = engine::ParseInt(engine::Trim(field));
        if (!number) throw BadMission{fmt::format("\"{}\" holds {}, no whole number", key, field)};
        numbers.push_back(*number);
    }
    return numbers;
}

void ReadMission(const engine::Value& record, MissionDesc& mission) {
    mission.id = Int(record, "id");
    mission.title = Text(record, "mapname");
    // An empty title is replaced by the localized name at the index of the mission's id; an id
    // outside that list leaves it empty.
    if (mission.title.empty()) {
        const std::vector<std::string>& names = Localize::TT("mission_name");
        if (mission.id >= 0 && static_cast<std::size_t>(mission.id) < names.size()) mission.title = names[mission.id];
    }
    mission.desc = Text(record, "desc");
    mission.ico = Text(record, "ico");
    mission.score = Key(record, "score").isNull() ? 0 : Int(record, "score");
    if (const engine::Value& wave = Key(record, "wave"); !wave.isNull()) {
        mission.wave = Ints(wave.ToString(), ' ', "wave");
    }
    mission.mapId = Text(record, "map_id");
    mission.maxscore = Int(record, "maxscore");
    mission.type = static_cast<MissionType>(Int(record, "type"));
    if (const engine::Value& params = Key(record, "params"); params.isNull()) {
        mission.config = {0, 0};
    } else {
        mission.config = Ints(params.ToString(), ';', "params");
        // Short lists are padded with zeros and longer ones kept whole: "20;60" becomes 20, 60, 0,
        // 0, 0, 0.
        mission.config.resize(std::max(mission.config.size(), kMinParams));
    }
    // The listed rewards are kept apart from the payable ones, so updateMissions can work them out
    // afresh on each call instead of dividing an already reduced sum.
    mission.money = mission.listMoney = Int(record, "money");
    mission.gold = mission.listGold = Int(record, "gold");
    mission.offline = Int(record, "online") == 0;
    if (const engine::Value& bonus = Key(record, "bonus"); !bonus.isNull()) {
        mission.bonus = MissionHelper::parseBonus(bonus.ToString());
    }
}

// calcNameIndex picks the plural form for the count, and an index past the table falls back to the
// first word. Any list name other than "seconds" or "minutes" gives the monsters' words.
std::string Word(std::string_view list, int count) {
    static constexpr std::string_view kSeconds[] = {"seconds", "secondu", "secondy", "secondy", "secondy"};
    static constexpr std::string_view kMinutes[] = {"minutes", "minutu", "minuty", "minuty", "minuty"};
    static constexpr std::string_view kMonsters[] = {"monsters", "monstra", "monstra", "monstra", "monstra"};
    int form = MissionBox::calcNameIndex(std::abs(count));
    std::span<const std::string_view> words = list == "seconds"   ? std::span(kSeconds)
                                              : list == "minutes" ? std::span(kMinutes)
                                                                  : std::span(kMonsters);
    return Localize::T(form < static_cast<int>(words.size()) ? words[form] : words[0]);
}

int Config(const MissionDesc& mission, std::size_t index) {
    return index < mission.config.size() ? mission.config[index] : 0;
}

}  // namespace

// Reads pairs of a thing and its amount. "w12;1;i5;3" gives one of id 12 with type 1 and three of
// id 5 with the default type; a key without a letter is treated like one with "i". A lone last
// field is ignored, and a repeated thing keeps its last amount.
MissionBonus MissionHelper::parseBonus(std::string_view text) {
    std::vector<std::string> fields = engine::Split(text, ';');
    MissionBonus bonus;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        std::string_view key = fields[i];
        BonusDesc thing;
        if (key.starts_with('w')) {
            thing.type = 1;
            key.remove_prefix(1);
        } else if (key.starts_with('i')) {
            key.remove_prefix(1);
        }
        thing.id = convert::ToInt32(key, 0);
        bonus[thing] = convert::ToInt32(fields[i + 1], 0);
    }
    return bonus;
}

bool MissionBox::parse(const engine::Value& data) {
    if (!data.isArray()) {
        engine::LogError("missions: the list is no array");
        return false;
    }
    std::vector<MissionDesc> list(data.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            ReadMission(data[static_cast<std::int64_t>(i)], list[i]);
        } catch (const BadMission& bad) {
            engine::LogError("missions: mission {} cannot be read: {}", i, bad.why);
            // The missions before the bad one stay usable, while the half-read record and those
            // after it go. isValid_ is left as it was and no callback runs.
            list.resize(i);
            missions_ = std::move(list);
            return false;
        }
    }
    missions_ = std::move(list);
    isValid_ = true;
    // The latest registration is called first. The list and the flag are already set, so a
    // callback can read the missions. It must not add to _eventStack, as growth would invalidate
    // the iterators of this loop.
    for (auto callback = _eventStack.rbegin(); callback != _eventStack.rend(); ++callback) (*callback)();
    return true;
}

// A mission opens when it is first in the list, when the one before it has a score, or when the
// profile unlocks its id. With scores 3, 0, 0 and no unlocks, the first two are open. A mission
// already scored pays no gold and a tenth of the money, rounded down: 255 becomes 25.
void MissionBox::updateMissions() {
    const std::set<int>* unlocked = Velk::GPS ? &Velk::GPS->missionUnlock : nullptr;
    int previous = 0;
    for (std::size_t i = 0; i < missions_.size(); ++i) {
        MissionDesc& mission = missions_[i];
        mission.enabled = i == 0 || previous > 0 || (unlocked && unlocked->contains(mission.id));
        bool repeat = mission.score >= 1;
        mission.gold = repeat ? 0 : mission.listGold;
        mission.money = repeat ? mission.listMoney / kRepeatMoneyDivisor : mission.listMoney;
        previous = mission.score;
    }
}

// Returns a position in the list, not a mission's id: the first mission without a score, the last
// one when all have scores, or -1 for an empty list.
int MissionBox::selectMissionId() {
    if (missions_.empty()) return -1;
    auto open = std::find_if(missions_.begin(), missions_.end(), [](const auto& m) { return m.score < 1; });
    return open == missions_.end() ? static_cast<int>(missions_.size()) - 1
                                   : static_cast<int>(open - missions_.begin());
}

// Wraps in both directions: with 5 missions, -1 gives the last and 7 gives the one at index 2. The
// list must not be empty, because the count is the divisor.
MissionDesc MissionBox::selectMission(int index) {
    int count = static_cast<int>(missions_.size());
    return missions_.at(static_cast<std::size_t>(((index % count) + count) % count));
}

int MissionBox::indexOf(const MissionDesc& mission) {
    auto found = std::find(missions_.begin(), missions_.end(), mission);
    return found == missions_.end() ? -1 : static_cast<int>(found - missions_.begin());
}

// An unknown id gives the first mission, so a caller that needs to know whether it was found
// compares the id of the result.
MissionDesc MissionBox::FindMissionById(int id) {
    if (missions_.empty()) return {};
    auto found = std::find_if(missions_.begin(), missions_.end(), [&](const auto& m) { return m.id == id; });
    return found == missions_.end() ? missions_.front() : *found;
}

// Each open mission in turn gets an even chance, so earlier ones are favoured: about 1/2 for the
// first, 1/4 for the second. If none is taken, the first in the list is returned.
MissionDesc MissionBox::RandomMission() {
    if (missions_.empty()) return {};
    for (const MissionDesc& mission : missions_) {
        if (mission.enabled && engine::Rng().Fraction() > 0.5f) return mission;
    }
    return missions_.front();
}

void MissionBox::updateMission(int id, int score) {
    auto found = std::find_if(missions_.begin(), missions_.end(), [&](const auto& m) { return m.id == id; });
    if (found != missions_.end()) found->score = score;
}

std::string MissionBox::formatTime(int seconds) {
    // Exactly 60 still reads as seconds; 61 becomes 1 minute and 150 becomes 2, with the remainder
    // dropped.
    bool minutes = seconds > kSecondsInMinute;
    int count = minutes ? seconds / kSecondsInMinute : seconds;
    return fmt::format("{} {} ", count, Word(minutes ? "minutes" : "seconds", count));
}

std::string MissionBox::GetMissionDesc(const MissionDesc& mission) {
    int type = static_cast<int>(mission.type);
    const std::vector<std::string>& patterns = Localize::TT("MissionType");
    std::string pattern = type >= 0 && static_cast<std::size_t>(type) < patterns.size() ? patterns[type] : "";
    auto format = [&](std::initializer_list<engine::Value> arguments) {
        return engine::FormatValues(pattern, std::span(arguments.begin(), arguments.size()));
    };
    switch (mission.type) {
        case MissionType::holdNSeconds: return format({formatTime(Config(mission, 1))});
        case MissionType::killNMonsters: return format({Config(mission, 0), Word("monsters", Config(mission, 0))});
        case MissionType::findNitems: return format({"name_of_prefab"});
        case MissionType::findNitemsInMSeconds: return format({"name_of_prefab", formatTime(Config(mission, 1))});
        case MissionType::killNMonstersInMSeconds:
            return format({Config(mission, 0), Word("monsters", Config(mission, 0)), formatTime(Config(mission, 1))});
        case MissionType::survival: return format({Config(mission, 1)});
        default: return pattern;
    }
}

void MissionBox::End(int missionId, int battleExp, engine::Callback<void(const MissionEndAnswer&)> callback) {
    if (!Velk::SS || !Velk::GPS) {
        engine::LogError("missions: the end report needs the backend client and the profile");
        return;
    }
    services::wire::RequestFields fields{{"id", std::to_string(Velk::GPS->playerId)},
                                         {"score", std::to_string(battleExp)},
                                         {"mission", std::to_string(missionId)}};
    engine::Component* owner = Velk::SS.get();
    // The callback is captured by value because the answer arrives after End has returned.
    Velk::SS->Request(static_cast<int>(ServerRequestCode::MissionEnd), std::move(fields),
                      JSONServerCallback(owner, [callback](const engine::Value& answer) {
                          MissionBox::onMissionEnd(answer, callback);
                      }));
}

bool MissionBox::onMissionEnd(const engine::Value& answer,
                              const engine::Callback<void(const MissionEndAnswer&)>& callback) {
    std::optional<int> mission = convert::StrictInt32(answer["mission"]);
    std::optional<int> score = convert::StrictInt32(answer["score"]);
    // ApplyAvail comes last in the test, so the profile is not touched unless the mission and
    // score could be read. On a failure neither box is updated and the callback is not called.
    if (!mission || !score || !Velk::GPS || !Velk::GPS->ApplyAvail(answer["avail"])) {
        engine::LogError("missions: the end report's answer cannot be read");
        return false;
    }
    updateMission(*mission, *score);
    TaskBox::updateTask(*mission, *score);
    MissionEndAnswer parsed{*mission, *score, {}, answer["firsttime"].isBool() && answer["firsttime"].AsBool()};
    for (const engine::Value& amount : answer["avail"].AsArray()) parsed.avail.push_back(amount.AsInt());
    if (callback) callback(parsed);
    return true;
}

}  // namespace velk::data
