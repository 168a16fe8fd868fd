/*
 * Keeps a list of chat paragraphs, wraps them to the label's width and shows the window of lines
 * that the scroll position picks. Add, Clear, expiry and a resized label go through Rebuild, which
 * wraps and counts the lines and then calls UpdateVisibleText; scrolling needs only the latter.
 * Outgoing text runs from Begin through onChatReturn and CheckChatText to CheckedTextDone, which
 * receives the validator's answer in a callback. HUDChatInput opens the same line on a click and
 * has a check and cooldown of its own.
 */
#include "game/hud/hud_chat.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/text_layout.h"
#include "engine/widgets/ui_events.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/menus/text_validator.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"

namespace velk {

namespace {
constexpr float kDefaultLineHeight = 20;
constexpr float kUnlimitedHeight = 1e6f;

bool ChatHidden() { return Velk::OH && Velk::OH->hideChat; }

// Steps over one UTF-8 character: continuation bytes have the top bits 10 and are skipped, so a
// cut never splits a letter. `at` must lie below the text's size.
std::size_t NextCharacter(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// Greedy wrap of one line without newlines. It appends at least one entry even for an empty line,
// which keeps blank lines in the chat. Spaces at the start of the line are dropped, since an empty
// `current` takes the next word without a separator.
void WrapLine(std::string_view line, float width, const std::function<float(std::string_view)>& measure,
              std::vector<std::string>& out) {
    std::string current;
    std::size_t at = 0;
    // The bound is inclusive so that an empty line and the empty word after a trailing space still
    // get their pass; substr accepts an offset equal to the size.
    while (at <= line.size()) {
        std::size_t space = line.find(' ', at);
        std::string_view word = line.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (measure(candidate) <= width || (current.empty() && word.empty())) {
            current = std::move(candidate);
        } else {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
            // A word wider than the line is cut where it must be.
            std::size_t from = 0;
            while (from < word.size() && measure(word.substr(from)) > width) {
                // At least one character is taken whatever its width, or a very narrow label would
                // loop forever. With a width of 3 and one unit a letter, "abcdefgh" gives "abc"
                // and "def", and "gh" stays in `current` for the next word to join.
                std::size_t cut = NextCharacter(word, from);
                while (cut < word.size() && measure(word.substr(from, NextCharacter(word, cut) - from)) <= width) {
                    cut = NextCharacter(word, cut);
                }
                out.emplace_back(word.substr(from, cut - from));
                from = cut;
            }
            current = std::string(word.substr(from));
        }
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    out.push_back(std::move(current));
}
}  // namespace

std::vector<std::string> WrapChatText(const std::string& text, float width,
                                      const std::function<float(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (true) {
        std::size_t end = text.find('\n', at);
        WrapLine(std::string_view(text).substr(at, end == std::string::npos ? std::string::npos : end - at), width,
                 measure, lines);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

// With 20 lines, 8 visible and scroll 0.5 there are 12 lines to hide, so 6 are skipped and 8
// shown. When everything fits, nothing is skipped and the count is the total.
std::pair<int, int> ChatWindow(int total, int visible, float scroll) {
    if (total <= 0) return {0, 0};
    int height = std::max(0, total - visible);
    int skip = static_cast<int>(std::nearbyint(std::clamp(scroll, 0.f, 1.f) * static_cast<float>(height)));
    return {skip, std::min(visible, total - skip)};
}

// Only the first dot separates, so the text may hold dots of its own: "ab.c.d" gives "ab" and
// "c.d".
std::optional<std::pair<std::string, std::string>> SplitCheckedText(const std::string& answer) {
    std::size_t dot = answer.find('.');
    if (dot == std::string::npos) return std::nullopt;
    return std::pair{answer.substr(0, dot), answer.substr(dot + 1)};
}

void HUDChat::Describe(engine::Type<HUDChat>& type) {
    type.Field("temporaryMessages", &HUDChat::temporaryMessages)
        .Field("textLabel", &HUDChat::textLabel)
        .Field("input", &HUDChat::input)
        .Field("scrollBar", &HUDChat::scrollBar)
        .Field("DragObj", &HUDChat::DragObj)
        .Field("paragraphHistory", &HUDChat::paragraphHistory)
        .Property("isChat", [](const HUDChat& chat) { return chat.isChat; })
        .Property("scrollValue", &HUDChat::scrollValue, &HUDChat::SetScrollValue)
        .Message("Add", &HUDChat::Add)
        .Message("onChatReturn", &HUDChat::onChatReturn);
}

// The input line starts empty and hidden, and the view starts at the newest lines because a scroll
// of 1 is the bottom.
void HUDChat::Start() {
    if (!textLabel) textLabel = object()->GetInChildren<engine::Label>(engine::Search::All);
    if (input) {
        input->SetValue("");
        input->object()->SetActive(false);
        input->submit.Add(this, [this](const std::string&) { onChatReturn(); });
    }
    if (scrollBar) scrollBar->changed.Add(this, [this](float) { OnScrollBar(); });
    if (textLabel) textLabel->overflow = engine::Overflow::Clamp;
    mScroll = 1;
}

// VisibleLines and OnDrag divide by this, so font size plus spacing has to stay above zero.
float HUDChat::LineHeight() const {
    return textLabel ? static_cast<float>(textLabel->fontSize) + textLabel->lineSpacing : kDefaultLineHeight;
}

int HUDChat::VisibleLines() const {
    if (!textLabel) return 0;
    return static_cast<int>(std::floor(textLabel->size.y / LineHeight()));
}

// Counted in lines, not units. It is zero while everything fits, which the scroll handlers test
// before they divide by it.
int HUDChat::ScrollHeight() const { return std::max(0, mTotalLines - VisibleLines()); }

void HUDChat::Add(const std::string& text) {
    Paragraph paragraph;
    // One paragraph leaves for each that comes once the history is full: with a limit of 50 the
    // 51st pushes out the first. The emptiness test keeps erase off an empty list when the limit
    // is zero or less.
    if (static_cast<int>(mParagraphs.size()) >= paragraphHistory && !mParagraphs.empty()) {
        mParagraphs.erase(mParagraphs.begin());
    }
    paragraph.text = text;
    paragraph.time = engine::Time::now();
    mParagraphs.push_back(std::move(paragraph));
    Rebuild();
}

// Has to follow every change of mParagraphs or of the label's size, because UpdateVisibleText
// trusts the stored lines and mTotalLines to agree.
void HUDChat::Rebuild() {
    if (!textLabel) return;
    std::shared_ptr<engine::Font> font = engine::Font::Get(textLabel->font);
    // Wrapping is off here since WrapChatText breaks the lines itself and needs the plain width of
    // each piece.
    engine::TextStyle style{.face = textLabel->font,
                            .fontSize = textLabel->fontSize,
                            .box = {kUnlimitedHeight, kUnlimitedHeight},
                            .wrap = false,
                            .markup = textLabel->markup};
    auto measure = [&](std::string_view piece) {
        return font ? engine::LayoutText(*font, piece, style).size.x : static_cast<float>(piece.size()) * 8;
    };
    mTotalLines = 0;
    for (Paragraph& paragraph : mParagraphs) {
        paragraph.lines = WrapChatText(paragraph.text, textLabel->size.x, measure);
        mTotalLines += static_cast<int>(paragraph.lines.size());
    }
    if (scrollBar) {
        int h = ScrollHeight();
        // The visible share of the lines: 40 lines with 30 out of view give 0.25 and show the bar,
        // while a share of 1 makes it transparent. No lines at all count as 1, which avoids
        // dividing by zero.
        float size = mTotalLines == 0 ? 1 : 1 - static_cast<float>(h) / static_cast<float>(mTotalLines);
        if (auto widget = scrollBar->object()->Get<engine::Widget>()) widget->alpha = size >= 1 ? 0.f : 1.f;
    }
    UpdateVisibleText();
}

void HUDChat::UpdateVisibleText() {
    if (!textLabel) return;
    auto [skip, count] = ChatWindow(mTotalLines, VisibleLines(), mScroll);
    std::string shown;
    int index = 0;
    for (const Paragraph& paragraph : mParagraphs) {
        for (const std::string& line : paragraph.lines) {
            if (index >= skip && index < skip + count) {
                if (!shown.empty()) shown += '\n';
                shown += line;
            }
            ++index;
        }
    }
    textLabel->SetText(std::move(shown));
}

void HUDChat::Clear() {
    mParagraphs.clear();
    Rebuild();
}

// With a scroll bar the slider holds the value, and mScroll follows through its changed event and
// OnScrollBar. Without one the view is updated directly.
void HUDChat::SetScrollValue(float value) {
    value = std::clamp(value, 0.f, 1.f);
    if (value == mScroll || !textLabel) return;
    if (scrollBar) {
        scrollBar->SetValue(value);
        return;
    }
    mScroll = value;
    UpdateVisibleText();
}

void HUDChat::OnScroll(float val) {
    int h = ScrollHeight();
    if (h != 0) SetScrollValue(mScroll - LineHeight() * val / static_cast<float>(h));
}

// The dragged distance is turned into lines first: 40 units at a line height of 20 are two lines,
// or 0.2 of the scroll when 10 are hidden.
void HUDChat::OnDrag(engine::Vec2 delta) {
    int h = ScrollHeight();
    if (h != 0) SetScrollValue(mScroll + delta.y / LineHeight() / static_cast<float>(h));
}

void HUDChat::OnScrollBar() {
    if (scrollBar) mScroll = scrollBar->value();
    UpdateVisibleText();
}

// The input must be selected here, as Update closes a chat line that is not the selected widget.
// The team choice is kept for CheckedTextDone.
void HUDChat::Begin(bool team) {
    if (ChatHidden() || !input) return;
    input->object()->SetActive(true);
    engine::UiEvents::Select(input->object());
    isChat = true;
    _team = team;
}

void HUDChat::CloseInput() {
    if (!input) return;
    input->SetValue("");
    input->object()->SetActive(false);
    // Focus is dropped only if this input holds it, so another widget keeps its own.
    if (engine::UiEvents::selected() == input->object()) engine::UiEvents::Select({});
}

void HUDChat::onChatReturn() {
    // Stamped before the early return, so that Update ignores the same key press for the rest of
    // this frame.
    _closedFrame = engine::Time::frame();
    if (!isChat || ChatHidden()) return;
    // The text must be read before CloseInput empties the field.
    if (input) CheckChatText(input->value());
    CloseInput();
    isChat = false;
}

// The pause counts from the last answered check, and a line sent within it is dropped: after an
// answer at 100, one at 105 is still refused. The lowest float as the starting value lets the
// first line through.
void HUDChat::CheckChatText(const std::string& text) {
    if (engine::Time::now() <= _lastCheckTime + CooldownValidateChatMsg) return;
    TextValidator::ValidateMessage(
        text, TextValidator::Answer(this, [this](const std::string& checked) { CheckedTextDone(checked); }));
}

// An answer without a dot returns before the time is stamped, so it starts no cooldown. The answer
// has the signature first, while the senders take the message first. A plugged-in callback takes
// precedence over the pawn.
void HUDChat::CheckedTextDone(const std::string& checkedValue) {
    std::optional<std::pair<std::string, std::string>> parts = SplitCheckedText(checkedValue);
    if (!parts) {
        engine::Log("В сообщении нет ключа!");
        return;
    }
    const auto& [signature, message] = *parts;
    if (OnChatPlayerMessage) {
        OnChatPlayerMessage(message, signature, _team);
    } else if (Velk::BCS && Velk::BCS->ps) {
        Velk::BCS->ps->ChatPlayerMessage(message, signature, _team);
    }
    _lastCheckTime = engine::Time::now();
}

void HUDChat::Update() {
    // Losing the focus cancels the line without sending it. Unlike CloseInput, this does not clear
    // the typed text.
    if (isChat && input && engine::UiEvents::selected() != input->object()) {
        input->object()->SetActive(false);
        isChat = false;
    }
    // On a desktop the keyboard opens the line: Return to everyone, T to the own team in a team battle.
    // The Return that sent a line does not open the next one.
    if (!isChat && !VelkInput::TextFocused() && Velk::BCS && Velk::BCS->ps && _closedFrame != engine::Time::frame()) {
        if (engine::Input::KeyDown("return")) {
            Begin(false);
        } else if (engine::Input::KeyDown("t") && Velk::BCS->gameMode == GameMode::teams) {
            Begin(true);
        }
    }
    // Add appends in time order, so the front is the oldest and the only one to test. At most one
    // paragraph expires per update; one added at 30 goes on the first update after 45.
    if (temporaryMessages && !mParagraphs.empty() && mParagraphs.front().time + kLineLife < engine::Time::now()) {
        mParagraphs.erase(mParagraphs.begin());
        Rebuild();
        return;
    }
    // The remembered size starts at zero, so the first update with a sized label wraps whatever
    // was added earlier.
    if (textLabel && (textLabel->size.x != mLastWidth || textLabel->size.y != mLastHeight)) {
        mLastWidth = textLabel->size.x;
        mLastHeight = textLabel->size.y;
        Rebuild();
    }
}

void HUDChatInput::Describe(engine::Type<HUDChatInput>& type) { type.Field("chat", &HUDChatInput::chat); }

void HUDChatInput::OnClick() {
    if (chat) chat->Begin(false);
}

void HUDChatInput::CheckChatText(const std::string& text) {
    if (engine::Time::now() <= _lastCheckTime + HUDChat::CooldownValidateChatMsg) return;
    TextValidator::ValidateMessage(
        text, TextValidator::Answer(this, [this](const std::string& checked) { SendChatMessage(checked); }));
}

// Sends through the own pawn to everyone, without consulting the chat's OnChatPlayerMessage.
void HUDChatInput::SendChatMessage(const std::string& signedText) {
    std::optional<std::pair<std::string, std::string>> parts = SplitCheckedText(signedText);
    if (!parts) {
        engine::Log("В сообщении нет ключа!");
        return;
    }
    if (Velk::BCS && Velk::BCS->ps) Velk::BCS->ps->ChatPlayerMessage(parts->second, parts->first, false);
    _lastCheckTime = engine::Time::now();
}

}  // namespace velk
