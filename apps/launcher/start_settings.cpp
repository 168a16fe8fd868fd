/*
 * Registers firstScene under the name that content gives it by.
 */
#include "apps/launcher/start_settings.h"

namespace velk {

void StartSettings::Describe(engine::Type<StartSettings>& type) {
    type.Field("firstScene", &StartSettings::firstScene);
}

}  // namespace velk
