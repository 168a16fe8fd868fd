#pragma once

#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The level-up dialog "dialog_levelup": the new level, the league emblem of the player's rating and the gold that a
/// level-up gives; continuing posts the level to the social wall.
namespace velk {

class PriceButton;

class NewLevelDialog : public engine::Component {
public:
    static void Describe(engine::Type<NewLevelDialog>& type);

    void onContinueClick();

    engine::Ref<engine::Label> level;
    engine::Ref<engine::Label> rank;        // the league's emblem in the icon font, until its picture is there
    engine::Ref<engine::UiTexture> rankTx;  // the league's picture
    engine::Ref<PriceButton> gift;
    int newlevel = 0;  // level index
    engine::Signal<> onContinue;

    void Enable() override;
};

}  // namespace velk
