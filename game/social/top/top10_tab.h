#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/component.h"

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
    static constexpr std::string_view HIGHLIGHT_SPRITE_NAME = "outline";  // the own row's background

    /// The records of an answer, and the own place ("p" read by its digits, or the own entry's number).
    static std::vector<Top10Record> ReadAnswer(const engine::Value& answer, int ownId, int& place);
    /// Highest score first, at most 300.
    static std::vector<Top10Record> SortedRows(std::vector<Top10Record> records);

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

class Top10Item : public engine::Component {
public:
    static void Describe(engine::Type<Top10Item>& type);

    engine::Ref<engine::Label> title, nnplayers, titulLabel, placeLabel;
    engine::Ref<engine::Sprite> ava, mode, bg;
    int serverId = 0;
    int exp = 0;
};

}  // namespace velk
