// velk-bench: the benchmarks of this folder, on content/ and tests/content/. Takes Google Benchmark's options.
#include <benchmark/benchmark.h>

#include "engine/assets/content.h"

int main(int argumentCount, char** arguments) {
    benchmark::Initialize(&argumentCount, arguments);
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments)) return 1;
    engine::IncludeTestContent();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
