#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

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
    engine::Ref<engine::UiTexture> rewardTx;  // the reward's item, or money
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

/// How far a row's content moves along one axis so that a card shows in its window: centred, except the first and
/// the last card, which move only as far as to lie wholly inside. Positions and sizes are along that axis.
float SpringOffset(float viewStart, float viewSize, float cardStart, float cardSize, bool endCard);

class RatingTab : public engine::Component {
public:
    static void Describe(engine::Type<RatingTab>& type);

    void Start() override;
    void Enable() override;
    void Update() override;
    void onItemClick(RatingCard& card);

    engine::Ref<engine::Object> cardTemplate;  // carries a RatingCard
    engine::Ref<engine::Object> grid;
    engine::Ref<engine::Sprite> lineSprite, lineBgSprite;  // the progress line, whose width follows, and its background
    engine::Ref<engine::Label> ratingMarkerLabel, resetRatingInfoLabel;
    std::vector<engine::Ref<RatingCard>> card;

private:
    void MakeCards();
    void ValidateButtons();
    /// Once the cards are laid out, springs the row to the card.
    engine::Routine SpringTo(int index);

    // Unknown until the backend names it; the label stays hidden so long, as a time left of zero would not be true.
    std::optional<double> _reset;
    engine::RoutineHandle springing;
};

}  // namespace velk
