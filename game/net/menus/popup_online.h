#pragma once

#include "engine/scene/component.h"

namespace engine {
class Label;
}

/// The wait popup of matchmaking: while it covers the screen it shows a new piece of advice every few seconds.
namespace velk {

class PopupOnline : public engine::Component {
public:
    static void Describe(engine::Type<PopupOnline>& type);
    static constexpr float kFirstAdvice = 1, kAdviceEvery = 5;  // seconds

    void Enable() override;
    void Update() override;

    engine::Ref<engine::Label> adviceLabel;

private:
    void NextAdvice();
    float nextAdvice = 0;
};

}  // namespace velk
