#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/widgets/widget.h"
#include "game/social/clans/find_clan_menu.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The top lists of the career tab "Top_menuQD": `Top10Tab` asks the backend for one list (request 201, its `mode`),
/// sorts it and shows up to 300 rows (`Top10Item`) with place, avatar, name, title and score; a row opens that
/// player's profile.
namespace velk {

class Top10Tab : public engine::Component {
public:
    static void Describe(engine::Type<Top10Tab>& type);

    struct Top10Record {
        int serverId = 0;
        std::string name;
        int level = 0;  // index
        int exp = 0;    // the list's score
        int kills = 0;
        std::optional<std::string> profileCustom;  // "avatar;title"
    };
    static constexpr std::size_t kShownRows = 300;
    static constexpr std::string_view HIGHLIGHT_SPRITE_NAME = "button_006";  // the own row's background

    /// The records of an answer, and the own place ("p" read by its digits, or the own entry's number).
    static std::vector<Top10Record> ReadAnswer(const engine::Value& answer, int ownId, int& place);
    /// Highest score first, at most 300.
    static std::vector<Top10Record> SortedRows(std::vector<Top10Record> records);
    /// A short score: up to 999 as it is, else in thousands ("K"), millions ("M") or more ("G"), rounded.
    static std::string megaExpString(std::int64_t exp);

    void Enable() override;
    void onItemClick();

    engine::Ref<engine::Object> rowTemplate;  // carries a Top10Item
    engine::Ref<engine::Object> grid;         // the rows' parent, laid out by its grid
    engine::Ref<engine::Object> loading;
    std::string mode = "xp";

protected:
    virtual void onCustomData(const engine::Value&) {}
    virtual void Invalidate();

    std::vector<Top10Record> items;
    int _place = 0;

private:
    void onTopDone(const engine::Value& answer);
};

/// A row; resting the pointer on it tells the player's kills in a tooltip.
class Top10Item : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<Top10Item>& type);

    void OnTooltip(bool show);
    void OnHover(bool over) override { OnTooltip(over); }
    void Disable() override { OnTooltip(false); }

    engine::Ref<engine::Label> title, nnplayers, titulLabel, killsLabel, placeLabel;
    engine::Ref<engine::Sprite> ava, mode, bg;
    int serverId = 0;
    int exp = 0;
    int kills = 0;
};

/// A top list that also tells how long it lasts until the backend resets it ("reset" of its answer, UTC).
class TopPlayersTab : public Top10Tab {
public:
    static void Describe(engine::Type<TopPlayersTab>& type);

    void Update() override;

    engine::Ref<engine::Label> timerLabel;

protected:
    void onCustomData(const engine::Value& answer) override;
    void Invalidate() override;

private:
    void ShowReset();
    // Unknown until the backend names it; the label stays hidden so long, as a time left of zero would not be true.
    std::optional<double> _reset;
};

/// The career's list of clans: the clan finder's list as it stands; with no filter it asks for all clans.
class TopClansTab : public ClansListTab {
public:
    static void Describe(engine::Type<TopClansTab>& type);
};

}  // namespace velk
