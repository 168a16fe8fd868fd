#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text_input.h"

/// The battle chat: a scrolling view of the latest lines with an input line. A typed line goes to the backend's text
/// check first, which answers the cleaned text with its signature, and only then out through the own pawn (or the
/// sender that the lobby and the end of the battle plug in).
namespace velk {

/// Wraps a text to `width` by the measure of a piece of it; newlines break too. A word wider than the line is cut
/// where it must be.
std::vector<std::string> WrapChatText(const std::string& text, float width,
                                      const std::function<float(std::string_view)>& measure);
/// The lines of a view of `visible` lines over `total`, scrolled to `scroll` (0 the oldest, 1 the newest): the
/// first line shown and how many.
std::pair<int, int> ChatWindow(int total, int visible, float scroll);
/// A checked answer "signature.text" split at its first dot; nothing without one.
std::optional<std::pair<std::string, std::string>> SplitCheckedText(const std::string& answer);

class HUDChat : public engine::Component {
public:
    struct Paragraph {
        std::string text;
        std::vector<std::string> lines;
        float time = 0;
    };
    /// Sends a checked line: (message, signature, team).
    using ChatPlayerMessageCallback = engine::Callback<void(const std::string&, const std::string&, bool)>;

    static void Describe(engine::Type<HUDChat>& type);

    void Start() override;
    void Update() override;

    void Add(const std::string& text);
    void Begin(bool team);
    void onChatReturn();
    void Clear();
    float scrollValue() const { return mScroll; }
    void SetScrollValue(float value);
    void OnScroll(float val);
    void OnDrag(engine::Vec2 delta);
    void OnScrollBar();
    void CheckChatText(const std::string& text);
    void CheckedTextDone(const std::string& checkedValue);
    const std::vector<Paragraph>& paragraphs() const { return mParagraphs; }

    static constexpr float CooldownValidateChatMsg = 5;  // seconds after an answered check
    static constexpr float kLineLife = 15;               // seconds a line stays

    bool temporaryMessages = true;
    bool isChat = false;
    engine::Ref<engine::Label> textLabel;
    engine::Ref<engine::TextInput> input;
    engine::Ref<engine::Slider> scrollBar;  // optional
    engine::Ref<engine::Object> DragObj;    // optional
    int paragraphHistory = 50;
    ChatPlayerMessageCallback OnChatPlayerMessage;

private:
    void Rebuild();
    void UpdateVisibleText();
    float LineHeight() const;
    int VisibleLines() const;
    int ScrollHeight() const;
    void CloseInput();

    bool _team = false;
    int _closedFrame = -1;
    float _lastCheckTime = std::numeric_limits<float>::lowest();
    std::vector<Paragraph> mParagraphs;
    float mScroll = 0;
    int mTotalLines = 0;
    float mLastWidth = 0, mLastHeight = 0;
};

/// The touch button that opens the phone's keyboard and sends what was typed to everyone. On a desktop the keyboard
/// is the chat's own input line, so the button opens that.
class HUDChatInput : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<HUDChatInput>& type);

    void OnClick() override;
    void CheckChatText(const std::string& text);
    void SendChatMessage(const std::string& signedText);

    engine::Ref<HUDChat> chat;

private:
    float _lastCheckTime = std::numeric_limits<float>::lowest();
};

}  // namespace velk
