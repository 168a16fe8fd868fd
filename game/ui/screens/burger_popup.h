#pragma once

#include "engine/scene/component.h"

/// "burger_popup", which the top bar's burger button opens over the home view: a short list of the screens that have
/// no button of their own there. A click beside the list closes it.
namespace velk {

class BurgerPopup : public engine::Component {
public:
    static void Describe(engine::Type<BurgerPopup>& type);

    void onRatingClick();
    void onClansClick();
    void onStatisticClick();
    void onFriendsClick();
    void onSettingsClick();
    void onCloseClick();

private:
    /// Every entry leaves the popup behind it.
    void OpenTab(std::string_view name);
};

}  // namespace velk
