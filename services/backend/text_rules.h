#pragma once

#include <span>
#include <string>
#include <string_view>

/// What the backend allows in texts that other players see: checked texts (room names, passwords, chat lines) and
/// player names.
namespace services {

inline constexpr std::size_t kLongestCheckedText = 256;  // characters

/// The text without control characters and malformed bytes, cut to its first 256 characters, with every bad word
/// that stands as a whole word, in any letter case, replaced by as many "#".
std::string CheckedText(std::string_view text, std::span<const std::string> badWords);

/// A proposed name as the backend judges it: without characters above U+FFFF, which the game cannot draw, and
/// without blanks at either end.
std::string CleanedName(std::string_view name);

/// A name of 3 to 20 characters without control characters, square brackets, blanks at either end or bad words.
bool IsAllowedName(std::string_view name, std::span<const std::string> badWords);

}  // namespace services
