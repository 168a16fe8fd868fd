// velk-bench: the benchmarks of this folder. Takes Google Benchmark's options.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
