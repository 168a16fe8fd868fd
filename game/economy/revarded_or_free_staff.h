#pragma once

#include <limits>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/items/fast_inventar.h"

namespace engine {
class Label;
class UiTexture;
}  // namespace engine

/// The store's daily gift for a video: the day's gifts of the video rewards' free list, one for each watched video.
/// After the last one it hides until the next day of the server's clock (UTC), when the list starts again: the backend
/// pays one turn of the list on each of its days.
namespace velk {

class RevardedOrFreeStaff : public engine::Component {
public:
    static void Describe(engine::Type<RevardedOrFreeStaff>& type);

    static constexpr std::string_view kBadge = "epicshop_menu/free";

    /// No gift was taken yet on the server's today.
    static bool hasFree();
    /// The UTC day of a Unix time, counted from 1970-01-01, as the backend counts its days.
    static long long ServerDay(double unixSeconds);
    /// The server's Unix time as the backend client keeps it, the device's before there is one.
    static double ServerNow();

    void Wake() override;
    void Enable() override;
    void Update() override;

    void Show(bool rebuild);
    void onVideoClick();
    void onFreeClick();
    void Step();

    engine::Ref<engine::UiTexture> icoTx;
    engine::Ref<engine::Label> countLabel;
    engine::Ref<engine::Object> takeFreeButton;
    engine::Ref<engine::Object> takeVideoButton;
    engine::Ref<engine::Object> comeBackLaterLabel;
    float ItemsTextureWidth = 170;
    float CoinsTextureWidth = 100;

private:
    const FastInventarCnt* CurrentGift() const;
    void Grant();

    int _step = 0;
    int _todayStep = 0;
    double _bonusDay = std::numeric_limits<double>::lowest();
    int _lastSec = 0;
};

/// Asks whether to rate the game in the platform's store; "yes" opens the store's page. The answer is kept in the
/// preference "rateapp", 0 for no and 1 for yes, which the main menu reads too.
class RateappDialog : public engine::Component {
public:
    static void Describe(engine::Type<RateappDialog>& type);

    static constexpr std::string_view kName = "dialog_rateapp";

    void Enable() override;
    void Disable() override;

    /// 0 for the no button, 1 for yes, -1 for any other.
    void onRateClick(int answer);

    engine::Ref<engine::Object> YESbutton;
    engine::Ref<engine::Object> NObutton;

private:
    bool _rateClick = false;
};

}  // namespace velk
