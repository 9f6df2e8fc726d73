// The main of every benchmark binary: Google Benchmark with the programs' output silenced.
//
// The word game and the pipes game print in every frame. Their C stdio output goes to
// /dev/null, as it does in the real-window runs, while the benchmark's own report is written to
// the original standard output through a copy of its descriptor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const int reportFd = dup(1);
    if (reportFd < 0 || std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::perror("redirecting standard output");
        return 1;
    }
    // Appending, so that a report that goes to a file does not truncate it.
    std::ofstream report("/proc/self/fd/" + std::to_string(reportFd), std::ios::app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::ConsoleReporter console;
    console.SetOutputStream(&report);
    console.SetErrorStream(&report);
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    return 0;
}
