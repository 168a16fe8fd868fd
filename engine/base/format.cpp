/*
 * Formats numbers and fills numbered places in patterns. FormatValues walks the pattern and hands
 * each place to FillPlace, which calls FormatNumber for a numeric argument with a pattern of its
 * own. FormatNumber picks a style by the first letter, and any other pattern is taken as a
 * picture.
 */
#include "engine/base/format.h"

#include <fmt/format.h>

#include "engine/base/text.h"

namespace engine {
namespace {

constexpr int kMaxWidth = 99;

// Shown numbers round their halves away from zero, as people expect.
std::string Fixed(double number, int decimals) {
    double scale = std::pow(10.0, decimals);
    // fmt alone would show 2.5 without decimals as "2"; rounding first gives "3". Adding 0.0 turns
    // a negative zero into a plain one, so -0.2 shows as "0".
    return fmt::format("{:.{}f}", std::round(number * scale) / scale + 0.0, decimals);
}

std::string GroupThousands(std::string digits) {
    std::ptrdiff_t first = digits.starts_with('-') ? 1 : 0;
    auto wholeEnd = static_cast<std::ptrdiff_t>(std::min(digits.find('.'), digits.size()));
    // Works from the right, so an insertion doesn't move the places still to come: "-1234567.5"
    // gets commas at 5 and then 2, giving "-1,234,567.5". Stopping at `first` keeps a comma from
    // following the sign in "-123".
    for (std::ptrdiff_t at = wholeEnd - 3; at > first; at -= 3) digits.insert(at, ",");
    return digits;
}

std::string FormatPicture(double number, std::string_view pattern) {
    std::size_t first = pattern.find_first_of("0#");
    if (first == pattern.npos) return std::string(pattern);
    std::size_t end = pattern.find_last_of("0#") + 1;
    std::string_view picture = pattern.substr(first, end - first);
    std::size_t point = std::min(picture.find('.'), picture.size());
    std::string_view wholePicture = picture.substr(0, point);
    std::string_view fractionPicture = picture.substr(std::min(point + 1, picture.size()));

    std::vector<std::string> digits = Split(Fixed(std::abs(number), static_cast<int>(fractionPicture.size())), '.');
    std::string fraction = digits.size() > 1 ? digits[1] : "";
    // Drops trailing zeros down to the number of '0' marks: 1.5 in "0.0#" starts as "50" and ends
    // as "5".
    while (std::ssize(fraction) > std::ranges::count(fractionPicture, '0') && fraction.ends_with('0'))
        fraction.pop_back();
    // A whole part of zero shows only as many digits as the picture has zeros, so 0.5 in "#.0"
    // gives ".5".
    std::string whole =
        fmt::format("{:0>{}}", digits[0] == "0" ? "" : digits[0], std::ranges::count(wholePicture, '0'));
    // The minus is left out when only zeros remain, as for -0.2 in "0".
    bool negative = number < 0 && (whole + fraction).find_first_not_of('0') != std::string::npos;

    return fmt::format("{}{}{}{}{}{}", negative ? "-" : "", pattern.substr(0, first),
                       Contains(wholePicture, ",") ? GroupThousands(whole) : whole, fraction.empty() ? "" : ".",
                       fraction, pattern.substr(end));
}

std::optional<std::string> FillPlace(std::string_view place, std::span<const Value> arguments) {
    // The colon is found first, so that commas in the number's pattern, as in "0:#,##0", are not
    // taken for a width.
    std::size_t colon = std::min(place.find(':'), place.size());
    std::vector<std::string> head = Split(place.substr(0, colon), ',');
    int index = ParseInt(head[0]).value_or(-1);
    if (!IsIndexOf(arguments, index)) return std::nullopt;

    const Value& argument = arguments[index];
    std::string text = argument.isNull() ? "" : argument.ToString();
    if (argument.isNumber() && colon + 1 < place.size())
        text = FormatNumber(argument.AsDouble(), place.substr(colon + 1));
    int width = head.size() > 1 ? Clamp(ParseInt(head[1]).value_or(0), -kMaxWidth, kMaxWidth) : 0;
    // A negative width aligns to the left and a positive one to the right; longer text is not cut.
    return width < 0 ? fmt::format("{:<{}}", text, -width) : fmt::format("{:>{}}", text, width);
}

}  // namespace

std::string FormatNumber(double number, std::string_view pattern) {
    if (pattern.empty()) return fmt::format("{}", number);
    auto digits = [&](int fallback) { return Clamp(ParseInt(pattern.substr(1)).value_or(fallback), 0, kMaxWidth); };
    auto whole = Narrow<std::int64_t>(number);
    switch (std::toupper(static_cast<unsigned char>(pattern[0]))) {
        case 'F': return Fixed(number, digits(2));
        case 'N': return GroupThousands(Fixed(number, digits(2)));
        // fmt counts the sign in the width, so a negative number gets one more: -5 with "D3" gives
        // "-005".
        case 'D': return fmt::format("{:0{}}", whole, digits(1) + (whole < 0 ? 1 : 0));
        case 'X': {
            std::string hex = fmt::format("{:0{}x}", whole, digits(1));
            return pattern[0] == 'X' ? ToUpper(hex) : hex;
        }
        default: return FormatPicture(number, pattern);
    }
}

std::string FormatValues(std::string_view pattern, std::span<const Value> arguments) {
    std::string result;
    while (!pattern.empty()) {
        std::size_t close = pattern[0] == '{' ? pattern.find('}') : pattern.npos;
        std::size_t taken = 1;
        // Doubled braces are tested before places, so "{{0}}" gives "{0}" and no argument is
        // filled in. A '{' that is never closed is copied as it stands.
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            result += pattern[0];
            taken = 2;
        } else if (close != pattern.npos) {
            taken = close + 1;
            result +=
                FillPlace(pattern.substr(1, close - 1), arguments).value_or(std::string(pattern.substr(0, taken)));
        } else {
            result += pattern[0];
        }
        pattern.remove_prefix(taken);
    }
    return result;
}

}  // namespace engine
