/*
 * Registers the trigger's handler by name, and does nothing on entry while no target is set.
 */
#include "apps/launcher/demo/demo_switch.h"

namespace velk {

void DemoSwitch::Describe(engine::Type<DemoSwitch>& type) {
    type.Field("target", &DemoSwitch::target).Message("OnTriggerEnter", &DemoSwitch::OnTriggerEnter);
}

void DemoSwitch::OnTriggerEnter() {
    if (target) target->SetActive(true);
}

}  // namespace velk
