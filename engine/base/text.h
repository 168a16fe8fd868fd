#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Texts are UTF-8 everywhere, and no number depends on the device's language.
namespace engine {

/// Keeps empty pieces, so an empty text gives one.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> SplitSkippingEmpty(std::string_view text, char separator);
std::string Join(std::span<const std::string> pieces, std::string_view separator);
std::string_view Trim(std::string_view text);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

// The whole text must be the number; white space around it and a leading "+" are allowed.
std::optional<int> ParseInt(std::string_view text, int base = 10);
std::optional<std::int64_t> ParseInt64(std::string_view text, int base = 10);
/// Finite numbers only.
std::optional<double> ParseDouble(std::string_view text);

/// Malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
std::size_t CharacterCount(std::string_view text);
std::string FirstCharacters(std::string_view text, std::size_t count);
/// The Unicode general category by its two-letter name: "Lu", "So", "Mn", "Cs" and so on.
std::string_view CharacterCategory(char32_t character);
/// For formats that count in 16-bit code units. A lone surrogate becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);

/// Percent-encoding for addresses and forms. Decoding also reads "+" as a space.
std::string UrlEncode(std::string_view text);
std::string UrlDecode(std::string_view text);

}  // namespace engine
