// Throughput of the answer reader on the two hostile inputs: a flood of white
// space before an answer, and an answer of ten million digits. Both should
// run at memory speed; a drop shows as fewer bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "dialogue/console.h"
#include "io/string_stream.h"

namespace {

void ReadAll(benchmark::State& state, const std::string& input) {
  for (auto _ : state) {
    zr::StringSource in(input, 64 * 1024);
    zr::StringSink out;
    zr::Console console(in, out);
    float value = 0;
    console.ReadNumber(value);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(input.size()));
}

void BM_WhiteSpaceFlood(benchmark::State& state) {
  ReadAll(state, std::string(64u << 20, ' ') + "5000\n");
}
BENCHMARK(BM_WhiteSpaceFlood)->Unit(benchmark::kMillisecond);

void BM_TenMillionDigits(benchmark::State& state) {
  ReadAll(state, "5000." + std::string(10'000'000, '3') + "\n");
}
BENCHMARK(BM_TenMillionDigits)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
