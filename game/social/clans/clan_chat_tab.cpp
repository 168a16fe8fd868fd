/*
 * Shows the clan's chat by polling the backend and rebuilding the rows from _chatRows. Poll asks
 * for messages with the clan's id and _mid, the highest message id read so far, and ReadResponce
 * adds the newer ones. Update watches _lastStep and starts the poll again when it has stood still
 * too long. A line the player sends is shown at once as a row without an id, which marks it as
 * temporary until the next readable answer. Enable must set _cid before polling, as Poll and
 * sending both use it.
 */
#include "game/social/clans/clan_chat_tab.h"

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/scene/time.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/markup.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text_input.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/game_utils.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/ui/framework/hot_marker.h"

namespace velk {

namespace {

constexpr std::string_view kTopPreference = "cc_top";
constexpr float kFarDown = 1e6f;  // units: past the end of any list

// 0 stands for no player data or no clan, and Poll ends on it.
int OwnClanId() { return Velk::GPS ? Velk::GPS->clanId() : 0; }

}  // namespace

void ChatTab::Describe(engine::Type<ChatTab>& type) {
    type.Field("container", &ChatTab::container)
        .Field("loadingSprite", &ChatTab::loadingSprite)
        .Field("scrollView", &ChatTab::scrollView)
        .Field("inputField", &ChatTab::inputField)
        .Field("itemTemplate", &ChatTab::itemTemplate)
        .Field("ChatMessageFormat", &ChatTab::ChatMessageFormat)
        .Field("nickColor", &ChatTab::nickColor)
        .Field("youmessageTop", &ChatTab::youmessageTop)
        .Message("onSubmitClick", &ChatTab::onSubmitClick);
}

void ChatTab::Start() {
    // Enable checks this flag, so showing the tab before Start does not begin a poll.
    _started = true;
    StartPoll();
}

void ChatTab::Enable() {
    HotMarker::ToggleMark("clan_menu/chat", false);
    if (_cid != OwnClanId()) {
        // Message ids are counted per shown clan here: a kept _mid could hide the new clan's lines
        // with lower ids.
        _mid = 0;
        _chatRows.clear();
        // Invalidate returns early when there are no rows, so the former clan's lines have to be
        // removed here.
        if (container)
            for (const engine::Ref<engine::Object>& child : container->children()) engine::Destroy(child);
    }
    _cid = OwnClanId();
    if (_started) StartPoll();
    ScrollToEnd();
}

void ChatTab::Disable() { _state.Stop(); }

void ChatTab::StartPoll() {
    // Ending the former routine first keeps a single poll running, whichever of Start, Enable or
    // the watchdog calls.
    _state.Stop();
    _lastStep = engine::Time::unscaledNow();
    _state = StartRoutine(Poll());
}

// A pause is cut short by the watchdog: while the page is shown it polls about every 30 s.
void ChatTab::Update() {
    if (engine::Time::unscaledNow() - _lastStep > kWatchDog) StartPoll();
    // The grid lays the new rows out during the frame that added them, so the end is known one frame later.
    if (_scrollPending && scrollView) {
        _scrollPending = false;
        scrollView->Scroll({0, kFarDown});
        scrollView->RestrictWithinBounds(true);
    }
}

engine::Routine ChatTab::Poll() {
    for (int count = 0; count < kPolls; ++count) {
        // The time is noted before and after the request but not while waiting, so a request that
        // gets no answer is also given up by the watchdog.
        _lastStep = engine::Time::unscaledNow();
        if (!Velk::SS || _cid == 0) co_return;
        if (loadingSprite) loadingSprite->SetActive(true);
        std::shared_ptr<CoRequestPrecess> request =
            Velk::SS->CoRequest(static_cast<int>(ServerRequestCode::ClanChatRecv),
                                {{"cid", std::to_string(_cid)}, {"mid", std::to_string(_mid)}});
        co_await request.get();
        _lastStep = engine::Time::unscaledNow();
        // An answer that is no JSON leaves the indicator on; the watchdog starts again.
        if (request->failed || !request->jdata.isTable()) co_return;
        ReadResponce(request->jdata);
        if (loadingSprite) loadingSprite->SetActive(false);
        co_await engine::Seconds(static_cast<float>(kPause));
    }
}

void ChatTab::onSubmitClick() {
    if (!inputField) return;
    std::string text = inputField->value();
    _SendToChat(text);
    inputField->SetValue("");
}

void ChatTab::_SendToChat(const std::string& textToChat) {
    // Trimming serves just the test for blank text; the line is sent as typed.
    if (engine::Trim(textToChat).empty() || !Velk::SS || !Velk::GPS) return;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanChatSend),
                      {{"cid", std::to_string(_cid)}, {"text", textToChat}}, ServerCallback(), false);
    // Without an "id" key, which is how ReadResponce finds this row again to remove it.
    _chatRows.push_back(engine::Value(
        engine::Table{{"text", textToChat}, {"player", Velk::GPS->playerId}, {"nick", Velk::GPS->playerName}}));
    Invalidate();
    ScrollToEnd();
}

void ChatTab::ReadResponce(const engine::Value& jdata) {
    const engine::Value& data = jdata["data"];
    if (data.isArray()) {
        for (const engine::Value& row : data.AsArray()) {
            int id = data::TryConvert::ToInt32(row["id"]);
            // Rows must come in rising id order. With _mid at 10, ids 9, 11, 12 add two rows and
            // leave _mid at 12; in the order 12, 11 the second would be skipped.
            if (id <= _mid) continue;
            _mid = id;
            _chatRows.push_back(row);
        }
    }
    engine::Preferences::SetInt(kTopPreference, _mid);
    // The player's own lines, shown at once on sending, give way to the server's copies.
    for (std::size_t i = _chatRows.size(); i-- > 0;)
        if (!_chatRows[i].Has("id")) _chatRows.erase(_chatRows.begin() + static_cast<std::ptrdiff_t>(i));
    Invalidate();
    ScrollToEnd();
}

std::string ChatTab::RowText(const engine::Value& row) const {
    bool mine = !row["player"].isNull() && Velk::GPS && data::TryConvert::ToInt32(row["player"]) == Velk::GPS->playerId;
    // The nick and the text are other players' words: their markup would colour or restyle the page.
    return fmt::format(fmt::runtime(ChatMessageFormat), engine::StripMarkup(row["nick"].ToString()),
                       engine::StripMarkup(row["text"].ToString()),
                       game::GameUtils::HexColor(mine ? youmessageTop : nickColor));
}

void ChatTab::Invalidate() {
    if (!container || _chatRows.empty()) return;
    engine::Ref<engine::Object> original = engine::LoadTemplate(itemTemplate);
    if (!original) return engine::LogError("clans: no chat row {}", itemTemplate);
    std::vector<engine::Ref<engine::Object>> children = container->children();
    // Child i shows row i. With 3 children and 5 rows, three are reused and two made; with 3
    // children and 2 rows, the last child is destroyed below.
    for (std::size_t i = 0; i < _chatRows.size(); ++i) {
        engine::Ref<engine::Object> row = i < children.size() ? children[i] : engine::Instantiate(original, container);
        row->SetActive(true);
        // Padding makes text order match row order: "000009" sorts before "000010", while "9"
        // would sort after "10".
        row->SetName(fmt::format("{:06}", i));
        if (engine::Ref<engine::Label> label = row->GetInChildren<engine::Label>(engine::Search::All))
            label->SetText(RowText(_chatRows[i]));
    }
    for (std::size_t i = _chatRows.size(); i < children.size(); ++i) {
        children[i]->SetActive(false);
        engine::Destroy(children[i]);
    }
    if (engine::Ref<engine::Grid> grid = container->Get<engine::Grid>()) grid->RequestReposition();
}

void ChatTab::ScrollToEnd() {
    if (!scrollView) return;
    scrollView->ResetPosition();
    Invalidate();
    // The scroll itself is left to Update, because rows laid out now have no final positions yet.
    _scrollPending = true;
}

}  // namespace velk
