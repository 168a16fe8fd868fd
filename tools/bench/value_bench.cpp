// What tables cost: building one from JSON text of many keys (a hostile form's value), and the small tables that
// messages, properties and the wire carry every frame.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/base/json.h"
#include "engine/base/value.h"

namespace {

std::string TableText(int keys) {
    std::string text = "{";
    for (int key = 0; key < keys; ++key) text += fmt::format("{}\"skin{}\":1", key ? "," : "", key);
    return text + "}";
}

/// Should grow linearly with the keys.
void BM_ParseJsonTableOfKeys(benchmark::State& state) {
    std::string text = TableText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseJsonTableOfKeys)->RangeMultiplier(4)->Range(16, 40'000)->Complexity();

void BM_WriteJsonTableOfKeys(benchmark::State& state) {
    engine::Value table = *engine::ParseJson(TableText(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(engine::WriteJson(table));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteJsonTableOfKeys)->RangeMultiplier(4)->Range(16, 40'000)->Complexity();

std::vector<engine::Value> Keys(int count) {
    std::vector<engine::Value> keys;
    for (int key = 0; key < count; ++key) keys.emplace_back(fmt::format("key{}", key));
    return keys;
}

/// A table built key by key and each key looked up once: what a room's properties or a message's arguments do.
void BM_TableSetAndFind(benchmark::State& state) {
    std::vector<engine::Value> keys = Keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::Table table;
        for (const engine::Value& key : keys) table.Set(key, 1);
        for (const engine::Value& key : keys) benchmark::DoNotOptimize(table.Find(key));
        benchmark::DoNotOptimize(table);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableSetAndFind)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(1024)->Arg(40'000);

/// Copies of a small table, which the wire and the scene's messages make often.
void BM_TableCopy(benchmark::State& state) {
    engine::Table table;
    for (const engine::Value& key : Keys(static_cast<int>(state.range(0)))) table.Set(key, 1);
    for (auto _ : state) {
        engine::Table copy = table;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_TableCopy)->Arg(4)->Arg(16)->Arg(64);

}  // namespace
