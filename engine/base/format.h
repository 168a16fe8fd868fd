#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/base/value.h"

/// The patterns that translators and content use. Code that owns its pattern calls fmt directly.
namespace engine {

/// Patterns: "F2" (fixed decimals), "N0" (the same, with thousands grouped), "D3" and "X2" (padded decimal and
/// hexadecimal), or a picture such as "00" and "0.#", where 0 is a digit that always shows and # one that may.
std::string FormatNumber(double number, std::string_view pattern);

/// Fills "{0}", "{1:00}" and "{2,-8:F2}"; "{{" and "}}" are braces. A place without an argument stays as written.
std::string FormatValues(std::string_view pattern, std::span<const Value> arguments);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... arguments) {
    return FormatValues(pattern, std::initializer_list<Value>{Value(arguments)...});
}

}  // namespace engine
