#pragma once

#include <map>
#include <string>

#include "engine/base/math.h"
#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class Grid;
class ScrollView;
class TextInput;
}  // namespace engine

/// The clan chat, a page of the own clan's page. It lives on the backend: while shown it polls for the lines newer
/// than the newest held, about every 30 s, and posts with request 839. The newest line's id is kept in "cc_top", by
/// which the home menu lights the page's badge. Other players' names and texts are shown without their markup.
namespace velk {

class ChatTab : public engine::Component {
public:
    static void Describe(engine::Type<ChatTab>& type);

    void Start() override;
    void Enable() override;
    void Disable() override;
    void Update() override;

    void onSubmitClick();
    void _SendToChat(const std::string& textToChat);
    void ReadResponce(const engine::Value& jdata);

    /// A row as the page shows it: {0} the nick, {1} the text, {2} the nick's colour.
    std::string RowText(const engine::Value& row) const;

    static constexpr double kWatchDog = 30;  // seconds without a step before the poll starts again
    static constexpr double kPause = 60;     // seconds between polls
    static constexpr int kPolls = 10;

    engine::Ref<engine::Object> container, loadingSprite;
    engine::Ref<engine::ScrollView> scrollView;
    engine::Ref<engine::TextInput> inputField;
    std::string itemTemplate = "social/clans/chat_row";
    std::string ChatMessageFormat = "[{2}][{0}][-] : {1}";
    engine::Color nickColor = engine::Color::FromBytes(0x93, 0xa1, 0xb8);
    engine::Color youmessageTop = engine::Color::FromBytes(0xff, 0xb8, 0x1c);

    int heldLines() const { return static_cast<int>(_chatRows.size()); }

private:
    engine::Routine Poll();
    void Invalidate();
    void ScrollToEnd();
    void StartPoll();

    int _cid = 0;
    int _mid = 0;
    engine::Array _chatRows;
    engine::RoutineHandle _state;
    double _lastStep = 0;
    bool _started = false;
    bool _scrollPending = false;
};

}  // namespace velk
