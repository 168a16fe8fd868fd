/*
 * Declares a component that reports its callbacks through Note, which writes to the journal and
 * then calls Act, or through Act alone, which just runs the hook. Its fields cover plain values,
 * references, lists and shared settings.
 */
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/signal.h"

enum class ProbeMode { Idle, FullSpeed = 7 };

struct ProbeSettings {
    static void Describe(engine::Type<ProbeSettings>& type);
    // Makes the type polymorphic, so `settings` can point to a WideProbeSettings and keep its real
    // type, whereas `rows` stores plain ProbeSettings by value.
    virtual ~ProbeSettings() = default;

    int count = 0;
    engine::Ref<engine::Object> marker;
};

struct WideProbeSettings : ProbeSettings {
    static void Describe(engine::Type<WideProbeSettings>& type);

    float width = 0;
};

/// A component that writes down what happens to it, and can be told to act at any of those moments.
struct Probe : engine::Component {
    static void Describe(engine::Type<Probe>& type);

    void Wake() override { Note("Wake"); }
    void Enable() override { Note("Enable"); }
    void Start() override { Note("Start"); }
    // Reaches the hook but not the journal, as does LateUpdate, so exact journal checks need not
    // list them.
    void PhysicsStep() override { Act("PhysicsStep"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Act("LateUpdate"); }
    void Disable() override { Note("Disable"); }
    void Destroy() override { Note("Destroy"); }

    void Hear(int number, const std::string& word) { Note(fmt::format("Hear {} {}", number, word)); }
    void Configure(const ProbeSettings& given) { Note(fmt::format("Configure {}", given.count)); }
    engine::Routine Count(int steps);
    void Note(const std::string& event);
    void Act(const std::string& event);

    static inline std::vector<std::string> journal;
    // Shared by all probes, so a hook meant for one must check which probe called.
    static inline std::function<void(Probe&, const std::string&)> action;

    float speed = 1;
    ProbeMode mode = ProbeMode::Idle;
    engine::Color color;
    engine::Ref<Probe> partner;
    engine::Ref<engine::Object> spawns;
    std::vector<ProbeSettings> rows;
    std::shared_ptr<ProbeSettings> settings;
    engine::Signal<> fired;
};
