#pragma once

#include "engine/scene/component.h"

namespace velk {

/// A trigger of the demo: whatever enters it switches `target` on.
class DemoSwitch : public engine::Component {
public:
    static void Describe(engine::Type<DemoSwitch>& type);

    engine::Ref<engine::Object> target;

    void OnTriggerEnter();
};

}  // namespace velk
