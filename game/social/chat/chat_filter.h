#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The lines of the menu's chat window as it keeps them, and its two filters of what other players write: the spam
/// filter drops a line when its sender repeats himself or writes too fast, the word filter masks bad words and web
/// links with "#".
namespace velk {

/// One line of a conversation, or a command that travels like one (`ns` and `nsData`).
struct ChatMessage {
    int time = 0;  // whole seconds of the application clock
    std::string text;
    std::string username;
    std::string senderId;  // the player id in decimal
    std::string ns;        // empty for a plain line
    std::string nsData;

    ChatMessage() = default;
    /// An own line: the own nickname, the text and the namespace.
    ChatMessage(std::string text, std::string ns);

    bool operator==(const ChatMessage& other) const {
        return time == other.time && senderId == other.senderId && text == other.text && username == other.username;
    }
    static bool SortFunc(const ChatMessage& a, const ChatMessage& b) { return a.time < b.time; }
};

class ChatFilter {
public:
    static constexpr int kRepeatWindow = 29;  // seconds within which an earlier line counts against a new one
    static constexpr std::string_view kLinkMask = "####";

    /// True when the line may be shown, its text masked; `logedMessages` are the lines shown, oldest first.
    bool PreFilter(ChatMessage& newMessage, std::span<const ChatMessage> logedMessages);
    /// The text with every whole bad word masked by as many "#", and every web link by "####".
    std::string textFilter(const std::string& v);
    /// The built-in words, then the localized list "badword"; entries shorter than three characters are left out,
    /// since a word's key needs its third character.
    void BuildBadWordsHash();
    /// The first blank at or after `start`, or the length.
    static std::size_t firstSpace(std::u16string_view v, std::size_t start);
    void SetSendingDelay(float delay) { _sendingDelay = delay; }
    float sendingDelay() const { return _sendingDelay; }

private:
    static std::int32_t KeyOf(std::u16string_view word) { return word[0] + 1024 * word[2]; }

    std::vector<std::string> _badwords{"dick", "sex", "fuck"};
    std::u16string _filtered;
    std::map<std::int32_t, std::vector<std::u16string>> _badWordsFilter;
    bool built = false;
    float _sendingDelay = 5;  // seconds
};

}  // namespace velk
