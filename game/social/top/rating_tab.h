#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Label;
class Sprite;
class UiTexture;
}  // namespace engine

/// The rating career "career_menu" (`RatingTab`): a card (`RatingCard`) for every rank of the season, with its
/// reward and the rating from which it may be taken, and a line that the player's rating fills. The cards are taken in
/// their order, one take button at a time, and the backend pays them (request 1701).
namespace velk {

class RatingCard : public engine::Component {
public:
    static void Describe(engine::Type<RatingCard>& type);

    void onClickTakeButton();

    engine::Ref<engine::Label> ratingLabel, rewardLabel, nameLabel;
    engine::Ref<engine::UiTexture> rankIc;
    engine::Ref<engine::Object> activeSprite, takePrizeButton, complete;
    int rating = 0;  // the threshold
    bool hofCard = false;
};

/// What each card shows, from the thresholds of the cards and the player's rating state.
struct RatingCardState {
    bool take = false;
    bool rewardShown = false;
    bool complete = false;
};
struct RatingReach {
    int bonus = 0;   // the threshold of the last card taken
    int normal = 0;  // the rating up to 1500, or the highest reached when more
    int highest = 0;
};
std::vector<RatingCardState> RatingCardStates(const std::vector<std::pair<int, bool>>& thresholdAndHof,
                                              const RatingReach& reach);

class RatingTab : public engine::Component {
public:
    static void Describe(engine::Type<RatingTab>& type);

    void Start() override;
    void Enable() override;
    void onItemClick(RatingCard& card);

    engine::Ref<engine::Object> cardTemplate;  // carries a RatingCard
    engine::Ref<engine::Object> grid;
    engine::Ref<engine::Sprite> lineSprite;
    engine::Ref<engine::Label> ratingMarkerLabel;
    std::vector<engine::Ref<RatingCard>> card;

private:
    void MakeCards();
    void ValidateButtons();
};

}  // namespace velk
