/*
 * Splits, trims, parses and converts text. Splitting, trimming and replacing work on bytes, while
 * case mapping, counting and cutting decode UTF-8 into code points first and encode again where
 * text is returned. The number parsers share ParseNumber, which accepts a text only if it is
 * consumed to its end. Failed parsing gives nullopt, whereas malformed encodings are repaired with
 * a replacement character and conversion goes on.
 */
#include "engine/base/text.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <charconv>

#include "engine/base/bytes.h"

namespace engine {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// `base` is an empty pack for floating-point numbers, because that from_chars overload takes no
// integer base.
template <class Number, class... Base>
std::optional<Number> ParseNumber(std::string_view text, Base... base) {
    text = Trim(text);
    // from_chars does not accept a leading plus, so it is dropped here. In "+-5" it stays, which
    // makes the parse fail instead of giving -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number number{};
    auto [end, error] = std::from_chars(text.begin(), text.end(), number, base...);
    // "12px" parses as 12 but stops early, so the end must be checked as well as the error; a
    // number out of range sets the error.
    if (error != std::errc{} || end != text.end()) return std::nullopt;
    return number;
}

// Each code point maps to exactly one other, so case rules that turn one character into several do
// not apply. Malformed input bytes come back as U+FFFD.
std::string MapCharacters(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    std::u32string characters = DecodeUtf8(text);
    for (char32_t& character : characters) character = map(static_cast<utf8proc_int32_t>(character));
    return EncodeUtf8(characters);
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // The condition sets `end` before the body and the step read it. "a,,b" gives "a", "" and "b".
    for (std::size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
        pieces.emplace_back(text.substr(0, end));
    }
    // The rest after the last separator is a piece even when empty, so "a," gives two.
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> SplitSkippingEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces = Split(text, separator);
    std::erase(pieces, "");
    return pieces;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    return fmt::format("{}", fmt::join(pieces, separator));
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(kSpace);
    // The result is a view into the caller's text and must not outlive it.
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at 0 forever without shortening the text. Replaced text is not
    // searched again: "aaa" with "aa" to "b" gives "ba".
    for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        result.append(text.substr(0, at)).append(to);
    }
    return result.append(text);
}

std::string ToLower(std::string_view text) { return MapCharacters(text, utf8proc_tolower); }
std::string ToUpper(std::string_view text) { return MapCharacters(text, utf8proc_toupper); }

std::optional<int> ParseInt(std::string_view text, int base) { return ParseNumber<int>(text, base); }
std::optional<std::int64_t> ParseInt64(std::string_view text, int base) {
    return ParseNumber<std::int64_t>(text, base);
}

std::optional<double> ParseDouble(std::string_view text) {
    std::optional<double> number = ParseNumber<double>(text);
    // from_chars also reads "inf" and "nan", which are refused here.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) {
        utf8proc_int32_t character = 0;
        utf8proc_ssize_t length = utf8proc_iterate(AsBytes(text).data(), std::ssize(text), &character);
        characters.push_back(length > 0 ? static_cast<char32_t>(character) : kReplacementCharacter);
        // A bad byte is skipped alone, so the loop advances and decoding resumes at the very next
        // byte: one stray byte between "a" and "b" gives three characters.
        text.remove_prefix(length > 0 ? length : 1);
    }
    return characters;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string encoded;
    for (char32_t character : text) {
        std::uint8_t bytes[4];
        auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes);
        // A value beyond U+10FFFF has length 0 and adds nothing.
        encoded.append(bytes, bytes + length);
    }
    return encoded;
}

// Counts code points, so a combining mark counts separately from its letter.
std::size_t CharacterCount(std::string_view text) { return DecodeUtf8(text).size(); }

std::string_view CharacterCategory(char32_t character) {
    return utf8proc_category_string(static_cast<utf8proc_int32_t>(character));
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    // Cuts between code points, never inside one; a `count` beyond the end keeps the whole text.
    return EncodeUtf8(DecodeUtf8(text).substr(0, count));
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (char32_t character : DecodeUtf8(text)) {
        if (character < 0x10000) {
            units.push_back(static_cast<char16_t>(character));
        } else {
            // The remaining 20 bits are split into two halves of ten. U+1F600 leaves 0xF600, which
            // gives 0xD83D and 0xDE00.
            character -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (character >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (character & 0x3FF)));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view text) {
    auto isHigh = [](char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; };
    auto isLow = [](char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; };
    std::u32string characters;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t unit = text[at];
        if (isHigh(unit) && at + 1 < text.size() && isLow(text[at + 1])) {
            // Joins the two halves and steps over the second: 0xD83D and 0xDE00 give 0x10000 +
            // 0xF400 + 0x200, which is U+1F600.
            characters.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[++at] - 0xDC00));
        } else {
            characters.push_back(isHigh(unit) || isLow(unit) ? kReplacementCharacter : unit);
        }
    }
    return EncodeUtf8(characters);
}

std::string UrlEncode(std::string_view text) {
    std::string encoded;
    for (std::uint8_t byte : AsBytes(text)) {
        // The range test comes first, so isalnum, which depends on the locale, sees ASCII alone.
        bool unreserved =
            byte < 0x80 && (std::isalnum(byte) || byte == '-' || byte == '_' || byte == '.' || byte == '~');
        // Works byte by byte, so a character of two bytes such as "é" becomes "%C3%A9".
        encoded += unreserved ? std::string(1, static_cast<char>(byte)) : fmt::format("%{:02X}", byte);
    }
    return encoded;
}

std::string UrlDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::uint8_t byte = 0;
        const char* digits = text.data() + at + 1;
        // Both digits must exist and be hexadecimal. Otherwise the percent sign is copied as it
        // stands, so "%4G" comes through unchanged.
        if (text[at] == '%' && at + 2 < text.size() &&
            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            decoded += static_cast<char>(byte);
            at += 2;
        } else {
            decoded += text[at] == '+' ? ' ' : text[at];
        }
    }
    return decoded;
}

}  // namespace engine
