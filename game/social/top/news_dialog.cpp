/*
 * Fetches the news list, keeps it for the whole process and turns it into rows when the dialog
 * shows; a separate counter shows friends online. The request and its answer are handled by static
 * functions, so no dialog needs to exist then: the answer and its time stay in two file-level
 * variables. Enabling a dialog marks that time as seen and rebuilds the rows if they came from
 * another answer. Each row gets its texts and addresses before its own start step decides whether
 * to load a picture.
 */
#include "game/social/top/news_dialog.h"

#include "engine/base/log.h"
#include "engine/host/links.h"
#include "engine/host/preferences.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr std::string_view kBadge = "dialog_news";
constexpr std::string_view kLowestTime = "0001-01-01 00:00:00";

engine::Value lastAnswer;            // the last non-empty answer
// Changes together with lastAnswer; it serves as the list's version, both in the next request and
// when a dialog decides whether its rows are stale.
std::optional<std::string> _lastdt;  // of that answer

}  // namespace

void NewsDialog::Describe(engine::Type<NewsDialog>& type) {
    type.Field("itemTemplate", &NewsDialog::itemTemplate)
        .Field("bigItemTemplate", &NewsDialog::bigItemTemplate)
        .Field("grid", &NewsDialog::grid);
}

bool NewsDialog::IsNewer(std::string_view newest, std::string_view seen) {
    // The one form of the backend's times orders them as texts.
    return newest > (seen.empty() ? kLowestTime : seen);
}

std::string NewsDialog::TitleText(std::string_view title) {
    std::string text;
    for (std::size_t k = 0; k < title.size(); ++k) {
        // The bound check keeps a backslash at the very end as plain text. Both characters are
        // consumed, so the four characters a\nb become three.
        if (title[k] == '\\' && k + 1 < title.size() && title[k + 1] == 'n') {
            text.push_back('\n');
            ++k;
        } else {
            text.push_back(title[k]);
        }
    }
    return text;
}

void NewsDialog::Preload() {
    if (!Velk::GPS || !Velk::SS) return;  // a menu without its backend client has no news
    services::wire::RequestFields fields{{"locale", std::to_string(static_cast<int>(Velk::GPS->locale()))}};
    if (_lastdt) fields["ldt"] = *_lastdt;
    Velk::GPS->RequestJSON(ServerRequestCode::News, std::move(fields), JSONServerCallback(Velk::GPS.get(), &onNewsCb),
                           false);
}

void NewsDialog::onNewsCb(const engine::Value& answer) {
    // An empty or malformed answer leaves the earlier list and its time in place, still ready to
    // show.
    if (!answer.isArray() || answer.size() == 0 || !answer[0].isTable()) return;
    lastAnswer = answer;
    // The first entry's time stands for the whole list; later entries are not compared.
    _lastdt = answer[0]["dt"].ToString();
    if (IsNewer(*_lastdt, engine::Preferences::GetText(PREFS_KEY))) HotMarker::ToggleMark(std::string(kBadge), true);
}

void NewsDialog::Enable() {
    HotMarker::ToggleMark(std::string(kBadge), false);
    // Without an answer there is no time to store, so the saved one stays untouched.
    if (!_lastdt) return;
    engine::Preferences::SetText(PREFS_KEY, *_lastdt);
    if (rederdt != _lastdt) Invalidate();
}

void NewsDialog::Invalidate() {
    if (!grid || !lastAnswer.isArray()) return;
    // Set only after the guard, so a call without a grid leaves the rows stale and the next Enable
    // tries again.
    rederdt = _lastdt;
    for (const engine::Ref<engine::Object>& old : grid->children()) {
        old->SetActive(false);
        engine::Destroy(old);
    }
    int made = 0;
    for (const engine::Value& entry : lastAnswer.AsArray()) {
        if (!entry.isTable()) continue;
        bool big = data::TryConvert::ToInt32(entry["type"].ToString(), 0) != 0;
        // A big entry falls back to the ordinary template when no big one is set.
        const engine::Ref<engine::Object>& original = big && bigItemTemplate ? bigItemTemplate : itemTemplate;
        if (!original) continue;
        engine::Ref<engine::Object> row = engine::Instantiate(original, grid);
        // Only rows really made are numbered: if the second of three entries is no table, the
        // names are item0 and item1.
        row->SetName(fmt::format("item{}", made++));
        row->SetActive(true);
        engine::Ref<NewsItem> item = row->Get<NewsItem>();
        if (!item) continue;
        if (item->textLabel) item->textLabel->SetText(TitleText(entry["title"].ToString()));
        item->uRL = entry["url"].ToString();
        // Null becomes the empty text, which NewsItem::Start reads as no picture.
        item->imgURL = entry["img"].isNull() ? std::string() : entry["img"].ToString();
    }
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) layout->Reposition();
}

void NewsItem::Describe(engine::Type<NewsItem>& type) {
    type.Field("textLabel", &NewsItem::textLabel)
        .Field("tx", &NewsItem::tx)
        .Field("fullSize", &NewsItem::fullSize)
        .Field("uRL", &NewsItem::uRL)
        .Field("imgURL", &NewsItem::imgURL)
        .Message("onClick", &NewsItem::onClick);
}

void NewsItem::Start() {
    if (fullSize) fullSize->SetActive(!imgURL.empty());
    if (tx) tx->object()->SetActive(false);
    if (!imgURL.empty()) Lox2UI::LoadTexture(tx, imgURL);
}

void NewsItem::onClick() {
    if (!engine::OpenLink(uRL)) engine::Log("news: the link {} was not opened", uRL);
}

void OnlineCounter::Describe(engine::Type<OnlineCounter>& type) {
    type.Field("_counterLabel", &OnlineCounter::_counterLabel)
        .Field("key", &OnlineCounter::key)
        .Field("_requestDelay", &OnlineCounter::_requestDelay);
}

void OnlineCounter::Enable() { Refresh(); }

void OnlineCounter::Update() {
    // Despite its name, the field holds the next due time: a refresh at 40 with a delay of 15 sets
    // 55.
    if (engine::Time::now() >= _lastRequestTime) Refresh();
}

void OnlineCounter::Refresh() {
    // Leaves the due time unchanged, so Update tries again on the next frame.
    if (!Velk::OH) return;
    _lastRequestTime = engine::Time::now() + _requestDelay;
    const auto& friends = Velk::OH->friendList.friends;
    int online = 0;
    // Records past the limit are ignored: of 450 friends, the last 150 are never counted.
    for (std::size_t k = 0; k < std::min(friends.size(), kCountedFriends); ++k) {
        const std::shared_ptr<FriendRecord>& record = friends[k];
        if (record && record->online() &&
            record->friendType == static_cast<std::int32_t>(FriendRecord::FriendType::accepted)) {
            ++online;
        }
    }
    if (!_counterLabel) return;
    _counterLabel->SetText(online == 0 ? Localize::T(key)
                                       : fmt::format("[32CD32]{0} {1}[-]", Localize::T("qd_onlinecount"), online));
}

}  // namespace velk
