// The cost of a frame's own work: the per-frame lists, routines and timed calls, with no system hooked in.
#include <benchmark/benchmark.h>

#include "engine/scene/component.h"
#include "engine/scene/frame.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

/// Has no per-frame callback, so a frame never visits it.
struct Idle : engine::Component {
    static void Describe(engine::Type<Idle>& type) { type.Base<engine::Component>(); }

    void Wake() override { ++wakes; }

    int wakes = 0;
};

struct Ticking : engine::Component {
    static void Describe(engine::Type<Ticking>& type) { type.Base<engine::Component>(); }

    void Update() override { ++updates; }

    int updates = 0;
};

/// `objects` objects, of which `ticking` have an Update.
void FillWorld(int objects, int ticking) {
    for (int index = 0; index < objects; ++index) {
        engine::Ref<engine::Object> object = engine::Object::Create("object");
        if (index < ticking) {
            object->Add<Ticking>();
        } else {
            object->Add<Idle>();
        }
    }
    engine::RunFrame(kFrameSeconds);  // the starts
}

void FrameOfObjects(benchmark::State& state) {
    FillWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) engine::RunFrame(kFrameSeconds);
    state.counters["objects"] = static_cast<double>(state.range(0));
    engine::ResetWorld();
}

BENCHMARK(FrameOfObjects)
    ->ArgNames({"objects", "updating"})
    ->Args({0, 0})
    ->Args({10'000, 0})
    ->Args({10'000, 1'000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
