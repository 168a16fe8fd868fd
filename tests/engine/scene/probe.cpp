/*
 * Registers the probe's fields and messages by name and carries its events to the journal and the
 * hook.
 */
#include "tests/engine/scene/probe.h"

void ProbeSettings::Describe(engine::Type<ProbeSettings>& type) {
    type.Field("count", &ProbeSettings::count).Field("marker", &ProbeSettings::marker);
}

void WideProbeSettings::Describe(engine::Type<WideProbeSettings>& type) {
    type.Base<ProbeSettings>().Field("width", &WideProbeSettings::width);
}

void Probe::Describe(engine::Type<Probe>& type) {
    type.Field("speed", &Probe::speed)
        .Field("mode", &Probe::mode)
        .Field("color", &Probe::color)
        .Field("partner", &Probe::partner)
        .Field("spawns", &Probe::spawns)
        .Field("rows", &Probe::rows)
        .Field("settings", &Probe::settings)
        .Field("fired", &Probe::fired)
        .Message("Hear", &Probe::Hear)
        .Message("Configure", &Probe::Configure)
        .Message("Count", &Probe::Count);
}

// Count(3) notes a step at 0, 1 and 2 seconds, and ends after a last wait at 3.
engine::Routine Probe::Count(int steps) {
    for (int step = 0; step < steps; ++step) {
        Note("Step");
        co_await engine::Seconds(1);
    }
}

void Probe::Note(const std::string& event) {
    // Recorded before the hook runs, so an event stays in the journal even if the hook throws.
    journal.push_back(object()->name() + " " + event);
    Act(event);
}

void Probe::Act(const std::string& event) {
    if (action) action(*this, event);
}
