#include "game/net/menus/popup_online.h"

#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "game/core/text/localize.h"

namespace velk {

void PopupOnline::Describe(engine::Type<PopupOnline>& type) { type.Field("adviceLabel", &PopupOnline::adviceLabel); }

void PopupOnline::Enable() { nextAdvice = engine::Time::now() + kFirstAdvice; }

void PopupOnline::Update() {
    if (engine::Time::now() < nextAdvice) return;
    nextAdvice = engine::Time::now() + kAdviceEvery;
    NextAdvice();
}

void PopupOnline::NextAdvice() {
    if (!adviceLabel) return;
    const std::vector<std::string>& advices = Localize::TT("advices");
    adviceLabel->object()->SetActive(!advices.empty());
    if (!advices.empty()) adviceLabel->SetText(engine::Rng().Pick(advices));
}

}  // namespace velk
