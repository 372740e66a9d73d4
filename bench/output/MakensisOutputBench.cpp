// The error-line search of makensis's output, on the output that once made it cost the
// square of its length: many openings "Error in script \"" and one " on line " at the
// end. The time per byte should stay flat as the output doubles.
#include "script/MakensisOutput.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void ErrorLineOfManyOpenings(benchmark::State& state) {
    std::string output;
    while (output.size() < static_cast<size_t>(state.range(0))) {
        output += "Error in script \"";
    }
    output += "/work/setup.nsi\" on line 42 -- aborting creation process\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarix::MakensisErrorLine(output, "/work/setup.nsi"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(output.size()));
}
BENCHMARK(ErrorLineOfManyOpenings)->RangeMultiplier(4)->Range(1 << 12, 1 << 20);

void WarningCountOfALongOutput(benchmark::State& state) {
    std::string output;
    while (output.size() < static_cast<size_t>(state.range(0))) {
        output += "File: \"/work/files/data.bin\" [compress] 1234/5678 bytes\n";
    }
    output += "\n3 warnings:\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarix::MakensisWarningCount(output));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(output.size()));
}
BENCHMARK(WarningCountOfALongOutput)->Range(1 << 12, 1 << 20);

} // namespace
