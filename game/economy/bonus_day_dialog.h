#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/ui/widgets/price_widgets.h"

/// The daily bonus dialog "dialog_bonusday": the five days of the login bonus track, the day that the player may
/// take today marked and enlarged, and each day's silver or gold. Take asks the backend for the day's bonus, which
/// it pays once a UTC day; the bank's button opens the dialog while the day's bonus waits.
namespace velk {

class BonusDayDialog : public engine::Component {
public:
    static void Describe(engine::Type<BonusDayDialog>& type);

    static constexpr std::string_view kName = "dialog_bonusday";
    static constexpr int kDays = 5;

    std::array<engine::Ref<engine::Sprite>, kDays> days;      // day markers
    std::array<engine::Ref<PriceButton>, kDays> bonusbox;     // each day's reward
    std::array<engine::Ref<engine::Label>, kDays> coins;      // each reward's currency icon
    engine::Ref<engine::Sprite> progress;                     // filled along the track
    engine::Ref<engine::Object> take;                         // the Take button

    /// Opens the dialog on the profile's day of the track, when one waits today.
    static void Open();
    void Show(int bonusDay);
    void onTakeClick();
    /// The signed answer "0^1003^silver^gold^day^digest^time": the balances after the take. False, changing
    /// nothing, for a refusal or an answer that cannot be trusted.
    static bool ApplyTake(const std::string& answer);

    int bonusDay() const { return _bonusDay; }

private:
    int _bonusDay = 0;
    bool _asked = false;  // a take waits for its answer
};

/// Shows its object while the day's bonus waits to be taken: the bank's button of the daily bonus.
class BonusDayButton : public engine::Component {
public:
    static void Describe(engine::Type<BonusDayButton>& type);

    void Enable() override { Invalidate(); }
    void EventUpdatePlayerMoney() { Invalidate(); }
    void Invalidate();
    void onClick() { BonusDayDialog::Open(); }

    engine::Ref<engine::Object> button;
};

}  // namespace velk
