/*
 * Decodes UTF-8 so that limits count characters, not bytes; chat-like texts are repaired, while a
 * name is cleaned in one step and accepted or refused in another, both sharing the control and
 * bad-word tests.
 */
#include "services/backend/text_rules.h"

#include <algorithm>

#include "engine/base/text.h"

namespace services {
namespace {

constexpr std::size_t kShortestName = 3;
constexpr std::size_t kLongestName = 20;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastDrawn = 0xFFFF;  // the game draws no character above

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == kReplacement; }

// Only the word is lowercased, so an entry of the list must be in lower case to match.
bool IsBadWord(std::string_view word, std::span<const std::string> badWords) {
    std::string lower = engine::ToLower(word);
    return std::find(badWords.begin(), badWords.end(), lower) != badWords.end();
}

}  // namespace

std::string CheckedText(std::string_view text, std::span<const std::string> badWords) {
    std::u32string kept;
    for (char32_t c : engine::DecodeUtf8(text)) {
        if (kept.size() == kLongestCheckedText) break;
        // Dropped characters do not count towards the limit.
        if (!IsControl(c)) kept.push_back(c);
    }
    std::vector<std::string> words = engine::Split(engine::EncodeUtf8(kept), ' ');
    for (std::string& word : words) {
        // One "#" per UTF-8 byte: a word of four two-byte letters becomes eight.
        if (IsBadWord(word, badWords)) word = std::string(word.size(), '#');
    }
    return engine::Join(words, " ");
}

std::string CleanedName(std::string_view name) {
    std::u32string kept;
    for (char32_t c : engine::DecodeUtf8(name)) {
        if (c <= kLastDrawn) kept.push_back(c);
    }
    // Trimming comes last, since a dropped character can expose a blank: "Bob " plus an emoji ends
    // as "Bob".
    return std::string(engine::Trim(engine::EncodeUtf8(kept)));
}

bool IsAllowedName(std::string_view name, std::span<const std::string> badWords) {
    std::u32string characters = engine::DecodeUtf8(name);
    if (characters.size() < kShortestName || characters.size() > kLongestName) return false;
    // A shorter trimmed copy means a blank at an end.
    if (engine::Trim(name).size() != name.size()) return false;
    for (char32_t c : characters) {
        if (IsControl(c) || c == '[' || c == ']') return false;
    }
    std::vector<std::string> words = engine::Split(name, ' ');
    return std::none_of(words.begin(), words.end(), [&](const std::string& word) { return IsBadWord(word, badWords); });
}

}  // namespace services
