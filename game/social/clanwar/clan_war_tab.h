#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/social/clans.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The war history page of a clan page: one row a war, with both clans' names, the score, each clan's rating after
/// the war and who won.
namespace velk {

class ClanWarItem : public engine::Component {
public:
    static void Describe(engine::Type<ClanWarItem>& type);

    /// Fills the row from the war, seen from `clan`'s side.
    void Show(const data::ClanInfo& clan, const data::ClanWar& war);
    /// Opens the rival's clan page.
    void onClanVizitClick();

    engine::Ref<engine::Label> scoreLabel, nameLabel1, nameLabel2, ratingLabel1, ratingLabel2;
    engine::Ref<engine::Sprite> winLoseSprite1, winLoseSprite2;
    engine::Color winColor{0.3f, 0.85f, 0.48f, 1};
    engine::Color loseColor{1, 0.32f, 0.32f, 1};
    data::ClanWar info;
};

class ClanWarTab : public engine::Component {
public:
    static void Describe(engine::Type<ClanWarTab>& type);

    static constexpr float kRowGap = 5;

    void SetItems(std::shared_ptr<data::ClanInfo> shown, std::vector<data::ClanWar> wars);
    const std::vector<data::ClanWar>& items() const { return _items; }

    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> itemTemplate;  // carries a ClanWarItem
    engine::Ref<engine::Object> empty;         // shown while the clan has no war
    bool onlyPopup = false;
    std::shared_ptr<data::ClanInfo> clan;

private:
    void Redraw();

    std::vector<data::ClanWar> _items;
    std::map<int, engine::Ref<engine::Object>> _hash;
};

}  // namespace velk
