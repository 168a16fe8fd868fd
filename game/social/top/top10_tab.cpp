/*
 * Asks the backend for a ranking when the tab is enabled, turns the answer into records and
 * rebuilds the rows from them. onTopDone sets the order: onCustomData sees the raw answer first,
 * ReadAnswer fills the records and the own place, the player may be added, and Invalidate draws a
 * sorted, shortened copy. TopPlayersTab overrides the two virtual steps to keep a reset time and
 * show its countdown. A row keeps the server id of its player, which a press uses to open the
 * profile.
 */
#include "game/social/top/top10_tab.h"

#include <algorithm>

#include "engine/base/clock.h"
#include "engine/base/date.h"
#include "engine/base/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/social/profile/profile_menu.h"
#include "game/social/top/time_left.h"
#include "game/ui/framework/ui_tooltip.h"

namespace velk {
namespace {

constexpr std::string_view kMedals[] = {"miss_8", "miss_9", "miss_10"};  // places 1 to 3

// Everything but digits is dropped and the rest joined, so "1 234" reads as 1234 and a minus sign
// is lost.
int Digits(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return data::TryConvert::ToInt32(digits, 0);
}

// A name the atlas doesn't have hides the sprite, so the template's picture can't stand in for it.
// Invalidate uses this with an empty name for rows without a medal.
void SetSprite(const engine::Ref<engine::Sprite>& sprite, std::string_view name) {
    if (!sprite) return;
    bool found = sprite->atlas && sprite->atlas->Find(std::string(name));
    sprite->object()->SetActive(found);
    if (found) sprite->sprite = std::string(name);
}

}  // namespace

void Top10Tab::Describe(engine::Type<Top10Tab>& type) {
    type.Field("rowTemplate", &Top10Tab::rowTemplate)
        .Field("grid", &Top10Tab::grid)
        .Field("loading", &Top10Tab::loading)
        .Field("mode", &Top10Tab::mode)
        .Message("onItemClick", &Top10Tab::onItemClick);
}

void Top10Item::Describe(engine::Type<Top10Item>& type) {
    type.Field("title", &Top10Item::title)
        .Field("nnplayers", &Top10Item::nnplayers)
        .Field("titulLabel", &Top10Item::titulLabel)
        .Field("placeLabel", &Top10Item::placeLabel)
        .Field("killsLabel", &Top10Item::killsLabel)
        .Field("ava", &Top10Item::ava)
        .Field("mode", &Top10Item::mode)
        .Field("bg", &Top10Item::bg)
        .Field("serverId", &Top10Item::serverId)
        .Field("exp", &Top10Item::exp)
        .Field("kills", &Top10Item::kills);
}

void Top10Item::OnTooltip(bool show) {
    // The end of a hover and Disable both arrive here without text, so a row removed under the
    // pointer takes back its tooltip.
    UITooltip::ShowText(show ? std::optional<std::string>(Localize::Format("ui_top_kills", kills)) : std::nullopt);
}

std::vector<Top10Tab::Top10Record> Top10Tab::ReadAnswer(const engine::Value& answer, int ownId, int& place) {
    // This is the fallback; an own entry found in the list below overrides it.
    place = Digits(answer["p"].ToString());
    std::vector<Top10Record> records;
    const engine::Value& data = answer["data"];
    if (!data.isArray()) return records;
    int number = 0;
    for (const engine::Value& entry : data.AsArray()) {
        // Counted before unusable entries are skipped, so the own place is the position in the
        // answer: an own entry that comes fifth after a nameless one is still 5.
        ++number;
        if (!entry.isTable() || entry["name"].isNull()) continue;
        Top10Record record{.serverId = data::TryConvert::ToInt32(entry["id"]),
                           .name = entry["name"].ToString(),
                           .level = data::TryConvert::ToInt32(entry["level"]),
                           .exp = data::TryConvert::ToInt32(entry.Has("rating") ? entry["rating"] : entry["exp"]),
                           .kills = data::TryConvert::ToInt32(entry["kills"])};
        // A missing look stays empty as an optional, which Invalidate tells apart from a look that
        // is present.
        if (!entry["curchar"].isNull()) record.profileCustom = entry["curchar"].ToString();
        if (record.serverId == ownId) place = number;
        records.push_back(std::move(record));
    }
    return records;
}

// Takes the records by value, so the tab's own list keeps its order and full length.
std::vector<Top10Tab::Top10Record> Top10Tab::SortedRows(std::vector<Top10Record> records) {
    std::ranges::sort(records, [](const Top10Record& a, const Top10Record& b) {
        // Equal scores fall back to the lower server id; the sort isn't stable, so without this,
        // ties could change places between redraws.
        return a.exp != b.exp ? a.exp > b.exp : a.serverId < b.serverId;
    });
    if (records.size() > kShownRows) records.resize(kShownRows);
    return records;
}

// Divides by 1000 and rounds at each step, until at most three digits remain. 1500 has an odd 1
// before the half and becomes "2 K", 2500 also gives "2 K", and 999600 rounds to 1000, goes round
// once more and becomes "1 M".
std::string Top10Tab::megaExpString(std::int64_t exp) {
    constexpr std::int64_t kShortest = 999;
    constexpr std::string_view kUnits[] = {"K", "M", "G"};
    // Leaving here for small and negative scores also guarantees at least one division below, so
    // the unit index can't fall under zero.
    if (exp <= kShortest) return std::to_string(exp);
    std::size_t divisions = 0;
    while (exp > kShortest) {
        // Halves go to the even neighbour.
        std::int64_t whole = exp / 1000, rest = exp % 1000;
        if (rest > 500 || (rest == 500 && whole % 2 != 0)) ++whole;
        exp = whole;
        ++divisions;
    }
    return fmt::format("{} {}", exp, kUnits[std::min(divisions, std::size(kUnits)) - 1]);
}

void Top10Tab::Enable() {
    if (!Velk::GPS) return;
    // Stays up until onTopDone takes it down.
    if (loading) loading->SetActive(true);
    Velk::GPS->RequestJSON(ServerRequestCode::Top10, {{"mode", mode}},
                           JSONServerCallback(this, [this](const engine::Value& answer) { onTopDone(answer); }), false);
}

void Top10Tab::onTopDone(const engine::Value& answer) {
    if (loading) loading->SetActive(false);
    // Comes before the redraw, so that a subclass already has its extra data when Invalidate runs.
    onCustomData(answer);
    int own = Velk::SS ? Velk::SS->serverId() : 0;
    items = ReadAnswer(answer, own, _place);
    bool listed = std::ranges::any_of(items, [own](const Top10Record& record) { return record.serverId == own; });
    const GameParamsScript& profile = *Velk::GPS.get();
    // A player the backend didn't list is still added once their rank reaches the highest one; a
    // negative highest rank turns this off.
    if (!listed && profile.ratingRankMax() >= 0 && profile.rankIntForRating(-1) >= profile.ratingRankMax()) {
        items.push_back({.serverId = own, .name = profile.playerName, .exp = profile.playerRating});
        // The added player can't stand higher than the end of the list: with 100 others listed, an
        // unknown place of 0 becomes 101, while a reported 4500 stays.
        _place = std::max(_place, static_cast<int>(items.size()));
    }
    Invalidate();
}

void Top10Tab::Invalidate() {
    if (!grid || !rowTemplate) return;
    for (const engine::Ref<engine::Object>& old : grid->children()) {
        // Deactivated first, so the old row is out of sight whenever its destruction takes effect,
        // and its Disable withdraws an open tooltip.
        old->SetActive(false);
        engine::Destroy(old);
    }
    std::vector<Top10Record> rows = SortedRows(items);
    int own = Velk::SS ? Velk::SS->serverId() : 0;
    int defaultTitle = Velk::IS ? Velk::IS->defaultTitul : 0;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const Top10Record& record = rows[j];
        engine::Ref<engine::Object> made = engine::Instantiate(rowTemplate, grid);
        made->SetName(fmt::format("row{}", j));
        made->SetActive(true);
        engine::Ref<Top10Item> row = made->Get<Top10Item>();
        if (!row) continue;
        row->serverId = record.serverId;
        if (engine::Ref<engine::Button> button = made->Get<engine::Button>()) {
            button->click.Add(this, [this] { onItemClick(); });
        }
        row->exp = record.exp;
        row->kills = record.kills;
        if (row->killsLabel) row->killsLabel->SetText(std::to_string(record.kills));
        bool mine = record.serverId == own;
        if (mine && row->bg) row->bg->sprite = std::string(HIGHLIGHT_SPRITE_NAME);
        if (row->title) row->title->SetText(record.name);
        bool last = j + 1 == rows.size();
        // The own row at the very end shows the real place, which may be far beyond the rows
        // listed: the last of 101 rows reads 4500 if that is the place. Other rows show their
        // position, counted from 1.
        if (row->placeLabel) row->placeLabel->SetText(std::to_string(mine && last ? _place : static_cast<int>(j) + 1));
        if (row->nnplayers) row->nnplayers->SetText(std::to_string(record.exp));
        // A record without a look passes an empty text and the default title, so it can still be
        // given a title while its avatar is hidden.
        auto [avatar, title] = SplitLook(record.profileCustom.value_or(""), defaultTitle);
        if (record.profileCustom) {
            SetSprite(row->ava, avatar);
        } else if (row->ava) {
            row->ava->object()->SetActive(false);
        }
        // The stored level is an index, hence the step up by one.
        if (row->titulLabel) row->titulLabel->SetText(Velk::GPS->GetTitul(title, record.level + 1));
        SetSprite(row->mode, j < std::size(kMedals) ? kMedals[j] : std::string_view());
    }
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) layout->Reposition();
}

void Top10Tab::onItemClick() {
    // The click carries no row, so it is found from the button being pressed, upwards through its
    // parents.
    engine::Ref<engine::Button> pressed = engine::Button::current();
    engine::Ref<Top10Item> row = pressed ? pressed->object()->GetInParents<Top10Item>() : engine::Ref<Top10Item>();
    if (row) OtherProfileMenu::OpenProfile(row->serverId);
}

}  // namespace velk

namespace velk {

void TopClansTab::Describe(engine::Type<TopClansTab>& type) { type.Base<ClansListTab>(); }

void TopPlayersTab::Describe(engine::Type<TopPlayersTab>& type) {
    type.Base<Top10Tab>().Field("timerLabel", &TopPlayersTab::timerLabel);
}

void TopPlayersTab::onCustomData(const engine::Value& answer) {
    if (!answer.isTable() || !answer.Has("reset")) return;
    // An unreadable time keeps the earlier one, so the countdown goes on.
    if (std::optional<double> reset = ParseResetTime(answer["reset"].ToString())) _reset = reset;
}

void TopPlayersTab::Invalidate() {
    // The rows come from the base class; the timer is then refreshed at once instead of at the
    // next update.
    Top10Tab::Invalidate();
    ShowReset();
}

void TopPlayersTab::Update() { ShowReset(); }

void TopPlayersTab::ShowReset() {
    if (!timerLabel) return;
    timerLabel->object()->SetActive(_reset.has_value());
    if (_reset) timerLabel->SetText(TimeLeftText(*_reset - engine::Clock::Unix()));
}

}  // namespace velk
