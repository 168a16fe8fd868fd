/*
 * Turns a task, or one of its parts, into a localized sentence. GetTaskDesc first tries a locale
 * entry under the exact key from TaskKey, then lets Built assemble the text from the type and the
 * positional values in config, and last falls back to the plain text of the type. SubTaskText goes
 * straight to the DailyTask list, which KillPlayers shares. Nothing is kept between calls, and
 * missing config values turn into fallbacks instead of errors.
 */
#include "game/progression/task_texts.h"

#include <array>

#include "engine/base/format.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"

namespace velk::TaskTexts {
namespace {

constexpr int kSecondsAMinute = 60;
constexpr int kGrenade = -3;

// The word forms of a count by its `calcNameIndex`, as locale keys.
using WordForms = std::array<std::string_view, 10>;
// Entry 0 also serves 10 to 20, so 15 takes "seconds", while 21 takes entry 1, "secondu".
constexpr WordForms SecondNames_RU{"seconds", "secondu", "secondy", "secondy", "secondy",
                                   "seconds", "seconds", "seconds", "seconds", "seconds"};
constexpr WordForms MinuteNames_RU{"minutes", "minutu",  "minuty",  "minuty",  "minuty",
                                   "minutes", "minutes", "minutes", "minutes", "minutes"};
constexpr WordForms MonsterNames_RU{"monsters", "monstra",  "monstra",  "monstra",  "monstra",
                                    "monsters", "monsters", "monsters", "monsters", "monsters"};
constexpr WordForms ItemNames_RU{"item",  "itema", "itema", "itema", "items",
                                 "items", "items", "items", "items", "items"};

std::string Form(const WordForms& forms, int n);

using data::SubTaskType;
using data::TaskType;

// Returns a reference, so an index past the end needs an object that outlives the call: the static
// null value.
const engine::Value& At(const engine::Array& values, std::size_t index) {
    static const engine::Value none;
    return index < values.size() ? values[index] : none;
}

// A missing element and one that is no strict integer both give the fallback, so callers need not
// check the length of config.
int IntAt(const engine::Array& values, std::size_t index, int fallback = 0) {
    return data::TryConvert::StrictInt32(At(values, index)).value_or(fallback);
}

// Addresses an element of a locale list, as in "DailyTask[3]". TaskKey's "TaskType4", without
// brackets, is a different key.
std::string ListElement(std::string_view list, int index) { return fmt::format("{}[{}]", list, index); }

std::string NameOf(std::string_view list, int index) {
    const std::vector<std::string>& names = Localize::TT(list);
    return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)]
                                                                        : std::string();
}

std::string TypeText(int type) { return ListElement("TaskType", type); }

// Config holds the count, then a weapon number or a group text, then a headshot flag. For example
// [5, "g3", 1] gives n = 5, group 3 and a headshot, hence DailyTask[3] with the name under
// "ui_wp3"; [5, "g3"] gives DailyTask[1].
std::string KillPlayers(const engine::Array& c) {
    int n = IntAt(c, 0);
    const engine::Value& weapon = At(c, 1);
    std::optional<int> group;
    // The size test must come before the look at the second character, whose digit is the group
    // number.
    if (weapon.isText() && weapon.AsText().size() > 1 && weapon.AsText()[1] >= '0' && weapon.AsText()[1] <= '9') {
        group = weapon.AsText()[1] - '0';
    }
    bool headshot = IntAt(c, 2) >= 1;
    std::string groupName = group ? Localize::T(fmt::format("ui_wp{}", *group)) : std::string();
    if (headshot) {
        return group ? Localize::Format(ListElement("DailyTask", 3), n, groupName)
                     : Localize::Format(ListElement("DailyTask", 2), n);
    }
    if (group) return Localize::Format(ListElement("DailyTask", 1), n, groupName);
    int w = IntAt(c, 1, -1);
    // This must precede the test for negatives, since -3 would otherwise get the general text
    // meant for a missing weapon.
    if (w == kGrenade) return Localize::Format(ListElement("DailyTask", 4), n);
    if (w < 0) return Localize::Format(TypeText(static_cast<int>(TaskType::killNPlayers)), n);
    return Localize::Format(ListElement("DailyTask", 12), n, NameOf("weaponNames", w));
}

/// The builder of a type; nothing for a type without one.
std::optional<std::string> Built(const data::TaskDesc& task) {
    // Positions in config depend on the type: buyItem keeps the item at 0 and the count at 2,
    // while the kill types keep the count at 0.
    const engine::Array& c = task.config;
    int t = static_cast<int>(task.type);
    switch (task.type) {
        case TaskType::gainBonus: return Localize::Format(TypeText(t), NameOf("bonusName", IntAt(c, 1)));
        case TaskType::holdNSeconds: return Localize::Format(TypeText(t), formatTime(IntAt(c, 1)));
        case TaskType::killNMonsters: return Localize::Format(TypeText(t), IntAt(c, 0), 0);
        case TaskType::killNPlayers: return KillPlayers(c);
        case TaskType::endBattle: return Localize::Format(TypeText(t), IntAt(c, 0));
        case TaskType::killNMonstersInMSeconds: {
            int n = IntAt(c, 0);
            return Localize::Format(TypeText(t), n, Form(MonsterNames_RU, n), formatTime(IntAt(c, 1)));
        }
        case TaskType::buyWeapon: return Localize::Format(TypeText(t), NameOf("weaponNames", IntAt(c, 0)));
        case TaskType::buyItem: {
            int n = IntAt(c, 2);
            return Localize::Format(TypeText(t), n, Form(ItemNames_RU, n), NameOf("gameItemsNames", IntAt(c, 0)));
        }
        default: return std::nullopt;
    }
}

std::string Form(const WordForms& forms, int n) {
    return Localize::T(forms[static_cast<std::size_t>(calcNameIndex(n))]);
}

}  // namespace

// The added 10 keeps the index within 0 to 9 for negative counts too: -3 % 10 is -3 in C++, which
// becomes 7.
int calcNameIndex(int n) { return n >= 10 && n <= 20 ? 0 : ((n % 10) + 10) % 10; }

std::string formatTime(int seconds) {
    // Exactly 60 still reads as seconds. The division drops the rest, so 90 becomes 1 with the key
    // "minutu".
    if (seconds > kSecondsAMinute) {
        int minutes = seconds / kSecondsAMinute;
        return fmt::format("{} {} ", minutes, Form(MinuteNames_RU, minutes));
    }
    return fmt::format("{} {} ", seconds, Form(SecondNames_RU, seconds));
}

std::string TaskKey(const data::TaskDesc& task) {
    std::string key = fmt::format("TaskType{}", static_cast<int>(task.type));
    // Element 0, the count, stays out of the key so that one locale entry can serve every count;
    // GetTaskDesc passes it as an argument. Config [10, "g3", 1, -1] of type 4 gives
    // "TaskType4_g3_1_*".
    for (std::size_t i = 1; i < task.config.size(); ++i) {
        const engine::Value& element = task.config[i];
        // Stops instead of skipping, so nothing after a gap reaches the key.
        if (element.isNull() || (element.isText() && element.AsText().empty())) break;
        std::optional<int> number = data::TryConvert::StrictInt32(element);
        key += "_" + (number && *number == -1 ? std::string("*") : element.ToString());
    }
    return key;
}

std::string GetTaskDesc(const data::TaskDesc& task) {
    std::string key = TaskKey(task);
    // A key that comes back unchanged counts as having no entry.
    if (Localize::T(key) != key) return Localize::Format(key, IntAt(task.config, 0));
    if (std::optional<std::string> built = Built(task)) return *built;
    return Localize::T(TypeText(static_cast<int>(task.type)));
}

std::string SubTaskText(const data::SubTaskDesc& part) {
    std::string name;
    // The type decides which list kind indexes. Types not named here leave the name empty and
    // still pass it to the format.
    switch (part.type) {
        case SubTaskType::killBy:
        case SubTaskType::killHeadBy: name = Localize::T(fmt::format("ui_wp{}", part.kind)); break;
        case SubTaskType::killByMode:
        case SubTaskType::playBy:
        case SubTaskType::winBy: name = NameOf("gameTypeStr", part.kind); break;
        case SubTaskType::killById:
        case SubTaskType::killHeadById: name = NameOf("weaponNames", part.kind); break;
        default: break;
    }
    return Localize::Format(ListElement("DailyTask", static_cast<int>(part.type)), part.target, name);
}

}  // namespace velk::TaskTexts
