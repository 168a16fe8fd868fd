/*
 * Decides whether an incoming chat line is shown and masks its words. PreFilter first weighs the
 * line against the sender's earlier ones and only then runs textFilter, so a dropped line keeps
 * its text. textFilter builds its word table on first use and assembles the result in a member
 * buffer, so calls on one object must not overlap.
 */
#include "game/social/chat/chat_filter.h"

#include <limits>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"

namespace velk {

namespace {

constexpr char16_t kBlank = u' ';
constexpr std::size_t kShortestWord = 3;  // a word's key takes its first and third character

// "http:" has its colon at index 4 and "https:" at index 5; the caller has already matched the
// first letter.
bool IsLink(std::u16string_view word) {
    if (word.size() < 5 || word[1] != u't' || word[3] != u'p') return false;
    return word[4] == u':' || (word.size() >= 6 && word[5] == u':');
}

}  // namespace

ChatMessage::ChatMessage(std::string text, std::string ns) : text(std::move(text)), ns(std::move(ns)) {
    if (Velk::GPS) username = Velk::GPS->playerName;
}

bool ChatFilter::PreFilter(ChatMessage& newMessage, std::span<const ChatMessage> logedMessages) {
    int counter = 0;
    // So low that the sender's first line never counts as sent too soon after another.
    double previous = std::numeric_limits<float>::lowest();
    for (const ChatMessage& logged : logedMessages) {
        if (logged.senderId != newMessage.senderId) continue;
        bool recent = newMessage.time - logged.time <= kRepeatWindow;
        // Gaps are taken between the sender's stored lines, so these must come oldest first. With
        // a delay of 5, lines at 0, 3 and 6 give two short gaps, and a new line at 8 is dropped; a
        // single point is let through.
        if (recent && logged.time - previous < _sendingDelay) ++counter;
        if (recent && logged.text == newMessage.text) ++counter;
        previous = logged.time;
    }
    if (counter > 1) {
        engine::Log("chatFilter: repeat {}", newMessage.text);
        return false;
    }
    newMessage.text = textFilter(newMessage.text);
    return true;
}

void ChatFilter::BuildBadWordsHash() {
    _badWordsFilter.clear();
    std::vector<std::string> words = _badwords;
    const std::vector<std::string>& localized = Localize::TT("badword");
    words.insert(words.end(), localized.begin(), localized.end());
    for (const std::string& word : words) {
        std::u16string units = engine::ToUtf16(word);
        if (units.size() < kShortestWord) continue;
        // Kept as spelled but compared with lowered text, so the lists must be in lower case.
        // Different words can share a key, hence a vector under each.
        _badWordsFilter[KeyOf(units)].push_back(std::move(units));
    }
    built = true;
}

std::size_t ChatFilter::firstSpace(std::u16string_view v, std::size_t start) {
    std::size_t found = v.find(kBlank, start);
    return found == std::u16string_view::npos ? v.size() : found;
}

std::string ChatFilter::textFilter(const std::string& v) {
    _filtered.clear();
    if (!built) BuildBadWordsHash();
    if (v.empty()) return v;
    std::u16string text = engine::ToUtf16(v);
    std::u16string lower = engine::ToUtf16(engine::ToLower(v));
    if (lower.size() != text.size()) lower = text;  // a letter whose lower case is written longer: compare as typed
    bool masked = false;
    // Everything before this index is already dealt with in _filtered. For "a sex b" the match
    // adds "a " and "###" and moves it to 5; the tail " b" follows after the loop.
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == kBlank) {
            ++at;
            continue;
        }
        std::size_t end = firstSpace(lower, at);
        std::u16string_view word = std::u16string_view(text).substr(at, end - at);
        std::u16string_view lowered = std::u16string_view(lower).substr(at, end - at);
        if (lowered[0] == u'h') {
            if (IsLink(word)) {
                _filtered.append(text, copied, at - copied);
                _filtered += u"####";
                copied = end;
                masked = true;
            }
        } else if (word.size() >= kShortestWord) {
            auto entries = _badWordsFilter.find(KeyOf(lowered));
            if (entries != _badWordsFilter.end()) {
                for (const std::u16string& entry : entries->second) {
                    if (entry != lowered) continue;
                    _filtered.append(text, copied, at - copied);
                    _filtered.append(entry.size(), u'#');
                    copied = at + entry.size();
                    masked = true;
                    break;
                }
            }
        }
        at = end + 1;
    }
    if (!masked) return v;
    _filtered.append(text, copied);
    return engine::FromUtf16(_filtered);
}

}  // namespace velk
