#pragma once

// Benchmark results as ratios measured in one run: the console table first,
// then each measurement divided by its baseline (memcpy, a peer library, the
// same work done plainly), which holds on a shared, noisy machine where
// absolute times do not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bp::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Row {
        const char* name;
        const char* baseline;
    };

    // With rows, Finalize prints "name baseline ratio" lines under `title`;
    // benchmarks with other tables derive and print their own.
    explicit RatioReporter(const char* title = nullptr, std::vector<Row> rows = {})
        : m_title(title)
        , m_rows(std::move(rows))
    {
    }

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        // With repetitions the mean stands for the benchmark, under its own
        // name (the aggregate's name carries a "_mean" suffix); without, the
        // one run does.
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "mean" && run.aggregate_unit == benchmark::kTime) {
                    m_times[name] = run.GetAdjustedRealTime();
                    m_fromMean[name] = true;
                }
            } else {
                m_repetitions[name].push_back(run.GetAdjustedRealTime());
                if (!m_fromMean[name])
                    m_times[name] = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_rows.empty())
            return;
        std::printf("\n%-28s %-24s %s\n", "measurement", "baseline", m_title ? m_title : "time / baseline");
        for (const Row& row : m_rows)
            if (time(row.name) > 0 && time(row.baseline) > 0)
                std::printf("%-28s %-24s %8.2f%s\n", row.name, row.baseline, ratio(time(row.name), time(row.baseline)),
                            spread(row.name, row.baseline).c_str());
    }

protected:
    // A run's time in the benchmarks' unit (nanoseconds unless set), 0 if it did not run.
    double time(const std::string& name) const
    {
        auto found = m_times.find(name);
        return found == m_times.end() ? 0.0 : found->second;
    }
    static double ratio(double a, double b) { return b > 0 ? a / b : 0.0; }
    // With repetitions, " [lowest–highest]" of the ratios of the two runs'
    // repetitions taken pair by pair (each pair ran close together, so the
    // load of the machine falls on both alike); empty without.
    std::string spread(const std::string& name, const std::string& baseline, const char* form = "%.2f") const
    {
        auto a = m_repetitions.find(name);
        auto b = m_repetitions.find(baseline);
        if (a == m_repetitions.end() || b == m_repetitions.end())
            return {};
        const std::size_t n = std::min(a->second.size(), b->second.size());
        if (n < 2)
            return {};
        double low = 0;
        double high = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double r = ratio(a->second[i], b->second[i]);
            low = i == 0 ? r : std::min(low, r);
            high = i == 0 ? r : std::max(high, r);
        }
        char text[64];
        std::snprintf(text, sizeof text, " [%s–%s]", form, form);
        char out[96];
        std::snprintf(out, sizeof out, text, low, high);
        return out;
    }

private:
    const char* m_title { nullptr };
    std::vector<Row> m_rows {};
    std::map<std::string, double> m_times {};
    std::map<std::string, bool> m_fromMean {};
    std::map<std::string, std::vector<double>> m_repetitions {};
};

// main() of a benchmark program: runs what is registered with the reporter.
inline int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bp::bench
