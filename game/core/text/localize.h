#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/value.h"

/// The texts that the user sees, by key. The table starts with built-in texts; each locale file that is loaded lays
/// its texts over them, and keys that it does not mention keep what they had. Some keys are lists, whose elements a
/// locale file names as "advices[2]".
namespace velk {

class LocaleTable {
public:
    /// With the built-in texts.
    LocaleTable();

    /// The key's text; else `fallback`; else, for "list[i]", that element; else the key itself.
    std::string T(std::string_view key) const;
    std::string T(std::string_view key, std::string_view fallback) const;
    /// The key's text as a pattern with "{0}", "{1:0}" and the like.
    std::string Format(std::string_view key, std::span<const engine::Value> arguments) const;
    /// The list of that name; an empty one for a key that is no list.
    const std::vector<std::string>& TT(std::string_view key) const;

    /// Reads a locale file: a first line that is passed over, then "key;value" lines. A value in double quotes has
    /// them removed and doubled quotes inside made single, and "\n" in it is a line break. Faults are logged and
    /// their lines skipped.
    void Load(engine::ByteView file);

private:
    void SetListElement(std::string_view list, std::string_view index, const std::string& value, int line);

    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, std::vector<std::string>, std::less<>> lists;
};

/// The table of the whole run.
class Localize {
public:
    static LocaleTable& table();

    static std::string T(std::string_view key) { return table().T(key); }
    static std::string T(std::string_view key, std::string_view fallback) { return table().T(key, fallback); }
    template <class... Args>
    static std::string Format(std::string_view key, const Args&... arguments) {
        return table().Format(key, std::initializer_list<engine::Value>{engine::Value(arguments)...});
    }
    static const std::vector<std::string>& TT(std::string_view key) { return table().TT(key); }
};

}  // namespace velk

namespace velk::data::LocalizeUtils {

/// Loads a locale file into the table of the run. The language switch calls it, then broadcasts "OnLocalize".
inline void Load(engine::ByteView file) { Localize::table().Load(file); }
/// A text in double quotes loses them, and doubled quotes inside become single; any other text stays.
std::string ExtractString(std::string_view text);

}  // namespace velk::data::LocalizeUtils
