#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/value.h"

/// Numbers out of server texts and JSON values, which may arrive as integers, floats or texts. Nothing here fails:
/// what does not read gives the fallback. The decimal separator is always ".", whatever the device's language.
namespace velk::data::TryConvert {

/// A text with "." is read as a float and truncated toward zero.
int ToInt32(std::string_view text, int fallback);
/// Integers as they are, floats truncated, texts read as above; anything else, JSON booleans included, gives 0.
int ToInt32(const engine::Value& value);
float ToFloat(std::string_view text, float fallback);
/// Numbers as they are, texts read with fallback 0; anything else gives 0.
float ToFloat(const engine::Value& value);
double ToDouble(std::string_view text);
std::int64_t ToLong(std::string_view text, std::int64_t fallback);
/// Eight hexadecimal digits may set the sign bit: "FFFFFFFF" is -1.
int ToInt32FromHex(std::string_view hex, int fallback);
/// Fixed point with two decimals: 2.5 gives "2.50".
std::string ToString(double number);
/// A whole number without decimals, any other with two.
std::string ToStringMarketPrice(float price);
/// The low 16 bits of a room's map number.
std::int16_t ToInt16(std::int64_t roomMapNumber);
/// Strict: an integer, or a text of decimal digits with an optional sign, that fits; nothing for anything else.
std::optional<std::int64_t> StrictInt64(const engine::Value& value);
std::optional<int> StrictInt32(const engine::Value& value);

}  // namespace velk::data::TryConvert

namespace velk::data::DataUtils {

/// Integer pairs out of "3;10;5;20". An unpaired last item is left out; an item that is no number counts as 0.
std::vector<std::pair<int, int>> StringToKwp(std::string_view text);
/// The decimal digits of the text in order, skipping everything else: "id[12]" gives 12. No sign is read.
int IntParseFast(std::string_view text);
/// Extends an expiry in seconds: 1 means for ever and stays; 0 or less starts from the game clock.
int TimeAdd(int expiry, int seconds);
/// A date and time text ("yyyy-MM-dd HH:mm:ss" and the forms of engine::Date::Parse) as seconds, its fields read
/// as UTC; a text with a zone is moved to UTC first. Nothing for any other text.
std::optional<std::int64_t> ParseDateTime(std::string_view text);
/// Sorts the values; the mean of the middle two is an integer division.
int Median(std::vector<int>& values);
std::string Join(std::span<const int> values, char separator);

}  // namespace velk::data::DataUtils

namespace velk::data {

template <class T>
std::string Implode(std::span<const T> values, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += separator;
        text += engine::Value(values[i]).ToString();
    }
    return text;
}

/// Key, separator, value for each entry, the entries also joined by the separator.
std::string Implode(const std::map<int, int>& entries, std::string_view separator);

/// Adds the entries of `added` whose keys `target` lacks; the others keep the target's values.
template <class Map>
void MergeNew(Map& target, const Map& added) {
    if (&target == &added) return;
    for (const auto& [key, value] : added) target.try_emplace(key, value);
}

/// At most that many characters.
std::string LimitLength(std::string_view text, std::size_t maxLength);

/// Maps a value from one range onto another, without clamping.
float Remap(float value, float from1, float to1, float from2, float to2);

}  // namespace velk::data
