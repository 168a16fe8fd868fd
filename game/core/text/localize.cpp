/*
 * Keeps two maps, one of single texts and one of lists, and answers lookups from them. Loading a
 * file cuts it into lines, splits and unquotes key and value, and sends the value to a list
 * element or a single text, depending on whether the name before any bracket is in the list map.
 * The list map therefore has to be filled with its keys before the first load, which the
 * constructor does. Lookups go through one shared table, so a later load changes what later calls
 * return.
 */
#include "game/core/text/localize.h"

#include <fmt/format.h>

#include <array>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/core/try_convert.h"

namespace velk {
namespace {

/// The keys that hold lists of texts.
constexpr std::array<std::string_view, 54> kListKeys{
    "BonusTypeStr",
    "MissionType",
    "TaskType",
    "ItemsTypes",
    "ClothesType",
    "monsterName",
    "gameItemsNames",
    "gameItemsDesc",
    "specItemsName",
    "specItemsDesc",
    "RankName",
    "advices",
    "gameTypeStr",
    "gameTypeInfo",
    "buildinMapName",
    "teamName",
    "graphStrs",
    "weaponNames",
    "weaponSkinNames",
    "weaponSkinDesc",
    "clothesName",
    "skinName",
    "bulletsNames",
    "strTutor",
    "miniStrTutor",
    "mission_name",
    "task_name",
    "winner_place",
    "flag_color_name",
    "bonusName",
    "weapon_upgrade_name",
    "DailyTask",
    "profileItem",
    "ui_infoarmor",
    "ui_infoarmorperk",
    "ui_persarmorlocal",
    "ui_persperklocal",
    "ui_rarelabel",
    "ui_colectionlabel",
    "ui_bpcolectionlabel",
    "ui_filterColection",
    "ui_localeNames",
    "ui_clantype",
    "clan_role",
    "ui_resolutionsetings",
    "ui_quality_names",
    "badword",
    "bomb_prepare",
    "bomb_start",
    "bomb_founded",
    "bomb_teamkilled",
    "bomb_end_exploded",
    "bomb_end_disarmed",
    "bomb_end_timeout",
};

/// Far above any list the game has; an index from a downloaded file must not make the table swallow the memory.
constexpr int kMaxListIndex = 4095;

// The transparent comparison, std::less<>, lets a lookup take a string_view without building a
// std::string first.
std::map<std::string, std::string, std::less<>> DefaultTexts() {
    return {
        {"ui_playerRating", "Ваш рейтинг: {0}"},
        {"pack", "Pack"},
        {"bombPlanted", "bombPlanted"},
        {"bombDisarmed", "bombDisarmed"},
        {"BCS_blue_win", "Победили синие"},
        {"BCS_red_win", "Победили красные"},
        {"disarm_msg", "Осталось {0:0} секунд"},
        {"plant_msg", "Осталось {0:0} секунд"},
        {"social_rate", "Оценить"},
        {"findClan", "findClan"},
        {"createForX", "Создать за {0}"},
        {"clan_war_wait", "Wait players"},
        {"domination_wait", "Hold for {0} sec"},
        {"domination_done", "Dominated!"},
        {"ui_loading_bundles", "Downloading {0}/{1} KiB"},
        {"update_app", "Please update app!"},
        {"restart_app", "Please restart app"},
        {"lagger", "You ping is too HIGH"},
        {"ui_gametypewait", "Wait: {0}"},
        {"ui_loading_profile", "Autorizing"},
        {"ui_loading_data", "Loading Profile"},
        {"link_error", "Connection error: {0}"},
        {"killed_by_zombie", "Zombie"},
        {"mission_wait_players", "Ожидаем игроков "},
    };
}

// Each list key gets an entry here, even an empty one, because Load tells a list from a single
// text by asking whether the name is in this map. A list left out would have its lines stored as
// separate texts such as "advices[2]", and TT would find nothing under its name.
std::map<std::string, std::vector<std::string>, std::less<>> DefaultLists() {
    std::map<std::string, std::vector<std::string>, std::less<>> lists;
    for (std::string_view key : kListKeys) lists.emplace(key, std::vector<std::string>{});
    // Seven empty elements put indexes 0 to 6 in range before a file is loaded: "task_name[3]"
    // then gives an empty text instead of the key itself.
    lists["task_name"].assign(7, "");
    lists["DailyTask"] = {"Убить", "Убить из {0}", "Убить в голову", "Убить в голову из {0}", "Убить взрывом"};
    // One name for each language that can be chosen, in the order of their numbers.
    lists["ui_localeNames"] = {"en_US", "ru_RU", "pt_PT", "fr_FR", "es_ES", "zh_TW", "zh_CN"};
    return lists;
}

/// Lines end at a line feed, a carriage return or both.
std::vector<std::string_view> Lines(std::string_view text) {
    // The pieces are views into the given text, so its buffer must outlive them. A break at the
    // very end adds no empty last line.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == text.npos) break;
        // A carriage return with a line feed after it counts as one break. Taken as two, it would
        // add an empty line after each real one and throw off the line numbers in the log.
        bool pair = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (pair ? 2 : 1));
    }
    return lines;
}

}  // namespace

LocaleTable::LocaleTable() : texts(DefaultTexts()), lists(DefaultLists()) {}

// An exact match among the single texts wins over a list element. For "advices[2]" the part before
// the bracket picks the list and the digits of "2]" give the index 2. An unknown list or an index
// past its end falls through to the key, so a gap shows on screen as its key.
std::string LocaleTable::T(std::string_view key) const {
    if (auto found = texts.find(key); found != texts.end()) return found->second;
    if (std::size_t bracket = key.find('['); bracket != key.npos) {
        auto list = lists.find(key.substr(0, bracket));
        // A text without digits gives 0, and a very long number can wrap below zero, hence the
        // test of both bounds before the element is read.
        int index = data::DataUtils::IntParseFast(key.substr(bracket + 1));
        if (list != lists.end() && index >= 0 && index < static_cast<int>(list->second.size())) {
            return list->second[index];
        }
    }
    return std::string(key);
}

// Looks among the single texts and nowhere else: a key such as "advices[2]" is not resolved to its
// list element here but gives the fallback.
std::string LocaleTable::T(std::string_view key, std::string_view fallback) const {
    if (auto found = texts.find(key); found != texts.end()) return found->second;
    return std::string(fallback);
}

// Goes through T, so for an unknown key the key itself serves as the pattern.
std::string LocaleTable::Format(std::string_view key, std::span<const engine::Value> arguments) const {
    return engine::FormatValues(T(key), arguments);
}

// Returns a reference into the table, not a copy. A later Load may grow the list, so references to
// its elements should not be held across one. The static empty list gives unknown keys something
// that outlives the call.
const std::vector<std::string>& LocaleTable::TT(std::string_view key) const {
    static const std::vector<std::string> kNone;
    auto found = lists.find(key);
    return found == lists.end() ? kNone : found->second;
}

void LocaleTable::Load(engine::ByteView file) {
    std::string_view text = engine::AsText(file);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> lines = Lines(text);
    // Lives for one call, so a repeat is reported within a file, while a key that an earlier file
    // also set is replaced without a message.
    std::map<std::string, int, std::less<>> seen;
    for (std::size_t number = 1; number < lines.size(); ++number) {
        std::string_view line = lines[number];
        // The first semicolon divides the line, so an unquoted value may hold more of them:
        // "k;a;b" gives the key "k" and the value "a;b".
        std::size_t separator = line.find(';');
        if (separator == line.npos) continue;
        std::string key = data::LocalizeUtils::ExtractString(line.substr(0, separator));
        std::string value =
            engine::Replace(data::LocalizeUtils::ExtractString(line.substr(separator + 1)), "\\n", "\n");
        int lineNumber = static_cast<int>(number) + 1;

        std::size_t bracket = key.find('[');
        // Without a bracket, substr up to npos takes the whole key and the index stays empty,
        // which reads as 0. A bare list name thus sets element 0.
        std::string_view name = std::string_view(key).substr(0, bracket);
        std::string_view index = bracket == key.npos ? "" : std::string_view(key).substr(bracket + 1);
        // Rebuilding the index from its digits gives different spellings one name: "advices[02]"
        // and "advices[2]" both become "advices[2]", so the duplicate check sees them as the same
        // entry.
        std::string entry =
            bracket == key.npos ? key : fmt::format("{}[{}]", name, data::DataUtils::IntParseFast(index));
        // try_emplace keeps the first line number, so a third occurrence is also reported against
        // the first. The repeated line is still applied after the message.
        if (auto [previous, added] = seen.try_emplace(entry, lineNumber); !added) {
            engine::LogError("Duplicate locale {} on line {}, after line {}", entry, lineNumber, previous->second);
        }
        if (lists.contains(name)) {
            SetListElement(name, index, value, lineNumber);
        } else {
            texts.insert_or_assign(std::move(entry), std::move(value));
        }
    }
}

// The list must already be in the map, since the result of find is used unchecked; Load makes sure
// of that before calling.
void LocaleTable::SetListElement(std::string_view list, std::string_view index, const std::string& value, int line) {
    int position = data::DataUtils::IntParseFast(index);
    if (position < 0 || position > kMaxListIndex) {
        engine::LogError("Locale line {}: the index of {} is too large", line, list);
        return;
    }
    std::vector<std::string>& elements = lists.find(list)->second;
    // Grows the list even when the value is empty, and fills gaps with empty texts: position 7 in
    // a list of 5 makes it 8 long, with 5 and 6 empty.
    if (static_cast<int>(elements.size()) <= position) elements.resize(position + 1);
    // An empty value leaves the element as it was.
    if (!value.empty()) elements[position] = value;
}

// The table is built on the first call, so code that runs during static initialisation can use it
// too.
LocaleTable& Localize::table() {
    static LocaleTable table;
    return table;
}

namespace data::LocalizeUtils {

// For example, "a ""b""" in its outer quotes becomes a "b". A single quote on its own gives an
// empty text.
std::string ExtractString(std::string_view text) {
    if (text.empty() || text.front() != '"') return std::string(text);
    std::string_view inside = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view();
    return engine::Replace(inside, "\"\"", "\"");
}

}  // namespace data::LocalizeUtils

}  // namespace velk
