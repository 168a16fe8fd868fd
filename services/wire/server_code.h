#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Server-code numerals: base-64 numbers whose digits are the symbols A-Z a-z 0-9 - _ in that order, so "A" is 0 and
/// "_" is 63. Quick slots, room names, invite codes, weapon setups and skin codes write their numbers this way, on the
/// client and on the backend alike.
namespace services::wire {

inline constexpr std::string_view kServerCodeAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
/// Fills the chunk of a missing value in a list of fixed-width numerals.
inline constexpr char kMissingServerCode = '%';

/// Most significant digit first, left-padded with "A" to `width` (0 for no minimum); a longer numeral is never cut.
/// A negative value, which has no numeral, gives the missing chunk of the width.
std::string ServerCode(int value, int width = 0);
/// The numerals of all values, each of the width, joined without separator.
std::string ServerCodes(std::span<const int> values, int width);
/// The one symbol of a digit value from 0 to 63.
char ServerCodeSymbol(int digit);

/// Nothing for an empty text, a symbol outside the alphabet, or a value above the largest 32-bit int.
std::optional<int> DecodeServerCode(std::string_view code);
/// One entry per chunk of the width, the last chunk possibly shorter. A missing chunk, and one that is no numeral,
/// give -1, so that a damaged list reads as empty places and never as other numbers.
std::vector<int> DecodeServerCodes(std::string_view codes, int width);

}  // namespace services::wire
