/*
 * Turns loosely typed input into numbers, dates and pairs, and numbers back into text. The lenient
 * conversions hand parsing to the engine and replace a failed or unfitting result with a fallback,
 * while the strict ones return an empty optional so that the caller can tell a bad value from a
 * zero. Narrowing is checked in a wider type first, except in ToInt16 and IntParseFast, which
 * wrap. Apart from TimeAdd, which may read the game clock, and Median, which reorders its
 * argument, the functions depend on their arguments alone and leave them unchanged.
 */
#include "game/core/try_convert.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/base/date.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"

namespace velk::data {
namespace {

/// Truncated toward zero; nothing when the whole number does not fit.
std::optional<int> TruncateToInt(double number) {
    double whole = std::trunc(number);
    // Casting a double outside the range of int is undefined, so the range is tested first. The
    // negated form also turns NaN away, as its comparisons are false. -2.9 gives -2 and
    // 3000000000.0 gives nothing.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace

namespace TryConvert {

int ToInt32(std::string_view text, int fallback) {
    // The dot picks the path: "12.9" goes through a double and gives 12, while a text without one
    // is parsed as an integer and keeps clear of floating point.
    if (!engine::Contains(text, ".")) return engine::ParseInt(text).value_or(fallback);
    std::optional<double> number = engine::ParseDouble(text);
    if (!number) return fallback;
    return TruncateToInt(*number).value_or(fallback);
}

int ToInt32(const engine::Value& value) {
    if (value.isInteger()) return value.AsInt();
    if (value.isNumber()) return TruncateToInt(value.AsDouble()).value_or(0);
    if (value.isText()) return ToInt32(value.AsText(), 0);
    return 0;
}

float ToFloat(std::string_view text, float fallback) {
    std::optional<double> number = engine::ParseDouble(text);
    // A double can hold values beyond float, such as 1e39; these give the fallback instead of
    // being narrowed.
    if (!number || std::abs(*number) > std::numeric_limits<float>::max()) return fallback;
    return static_cast<float>(*number);
}

float ToFloat(const engine::Value& value) {
    if (value.isNumber()) return value.AsFloat();
    if (value.isText()) return ToFloat(value.AsText(), 0);
    return 0;
}

double ToDouble(std::string_view text) { return engine::ParseDouble(text).value_or(0); }

std::int64_t ToLong(std::string_view text, std::int64_t fallback) {
    return engine::ParseInt64(text).value_or(fallback);
}

int ToInt32FromHex(std::string_view hex, int fallback) {
    std::string_view digits = engine::Trim(hex);
    // Demanding a hexadecimal digit in front rules out a sign, so "-1" gives the fallback. The
    // cast is needed because isxdigit is undefined for negative char values.
    if (digits.empty() || !std::isxdigit(static_cast<unsigned char>(digits.front()))) return fallback;
    std::optional<std::int64_t> number = engine::ParseInt64(digits, 16);
    // Parsing in 64 bits leaves room to notice a ninth significant digit: "100000000" is one above
    // the limit and gives the fallback.
    if (!number || *number > 0xFFFFFFFFll) return fallback;
    return static_cast<int>(static_cast<std::uint32_t>(*number));
}

std::string ToString(double number) { return fmt::format("{:.2f}", number); }

std::string ToStringMarketPrice(float price) {
    // The bound keeps the cast within 64 bits; larger or infinite prices take the two-decimal
    // path. 3 gives "3" and 2.5 gives "2.50".
    if (std::trunc(price) == price && std::abs(price) < 1e15f)
        return fmt::format("{}", static_cast<std::int64_t>(price));
    return ToString(price);
}

std::int16_t ToInt16(std::int64_t roomMapNumber) {
    // Numbers above 32767 come out negative: 40000 gives -25536, and 65537 wraps to 1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(roomMapNumber & 0xFFFF));
}

std::optional<std::int64_t> StrictInt64(const engine::Value& value) {
    if (value.isInteger()) return value.AsInt64();
    if (!value.isText()) return std::nullopt;
    std::string_view text = value.AsText();
    if (text.starts_with('+')) text.remove_prefix(1);
    return engine::ParseInt64(text);
}

std::optional<int> StrictInt32(const engine::Value& value) {
    std::optional<std::int64_t> number = StrictInt64(value);
    // Checked while still 64 bits wide, so 2147483648 is refused rather than cut to a negative
    // number.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

}  // namespace TryConvert

namespace DataUtils {

std::optional<std::int64_t> ParseDateTime(std::string_view text) {
    std::optional<engine::Date> date = engine::Date::Parse(engine::Trim(text));
    // Some dates come with blanks around their dashes, "2021 - 06 - 14".
    if (!date) date = engine::Date::Parse(engine::Replace(engine::Trim(text), " - ", "-"));
    if (!date) return std::nullopt;
    return static_cast<std::int64_t>(date->ToUnix());
}

std::vector<std::pair<int, int>> StringToKwp(std::string_view text) {
    std::vector<std::string> items = engine::Split(text, ';');
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        pairs.emplace_back(TryConvert::ToInt32(items[i], 0), TryConvert::ToInt32(items[i + 1], 0));
    }
    return pairs;
}

// A text without digits gives 0 and a minus is skipped, so "-5" gives 5. Wrapping can still make
// the result negative: "2147483648" gives -2147483648, so callers that index with it must test for
// that.
int IntParseFast(std::string_view text) {
    int number = 0;
    for (char c : text) {
        // Wraps like the unchecked arithmetic it stands in for, instead of overflowing.
        if (c >= '0' && c <= '9') number = static_cast<int>(static_cast<unsigned>(number) * 10u + (c - '0'));
    }
    return number;
}

int TimeAdd(int expiry, int seconds) {
    constexpr int kForever = 1;
    if (expiry == kForever) return expiry;
    // The sum is made in 64 bits and then clamped: 2147483000 plus 1000 seconds stops at
    // 2147483647 instead of wrapping into the past.
    std::int64_t from = expiry > 0 ? expiry : static_cast<std::int64_t>(engine::Time::now());
    return static_cast<int>(
        std::clamp<std::int64_t>(from + seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Sorts the caller's own vector, so its previous order is lost. An empty one gives 0.
int Median(std::vector<int>& values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    // The 64-bit sum keeps two large values from overflowing. For 1, 2, 3, 6 the middle pair is 2
    // and 3, which gives 2.
    return static_cast<int>((static_cast<std::int64_t>(values[middle - 1]) + values[middle]) / 2);
}

std::string Join(std::span<const int> values, char separator) {
    return fmt::format("{}", fmt::join(values, std::string_view(&separator, 1)));
}

}  // namespace DataUtils

// Entries come out in key order: {3: 10, 5: 20} with ";" gives "3;10;5;20", the form that
// StringToKwp reads. Testing for an empty text is enough to find the first entry, since each one
// writes digits.
std::string Implode(const std::map<int, int>& entries, std::string_view separator) {
    std::string text;
    for (const auto& [key, value] : entries) {
        if (!text.empty()) text += separator;
        text += fmt::format("{}{}{}", key, separator, value);
    }
    return text;
}

std::string LimitLength(std::string_view text, std::size_t maxLength) {
    return engine::FirstCharacters(text, maxLength);
}

// from1 and to1 must differ, as their difference is the divisor. Taking 0..10 to 100..200, 5 gives
// 150 and 15 gives 250.
float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

}  // namespace velk::data
