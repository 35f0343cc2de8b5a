// What the benchmark hands back: raw samples and progress notes in two files, and the clock and the
// median the samples and notes are made with.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Milliseconds since an arbitrary start, from the performance counter.
double nowMs();

// The median of a non-empty sample, for the progress notes.
double median(std::vector<double> sample);

// The three series of a figure that has a baseline: the program, the baseline, and the baseline measured
// a second time as a second instance, which tells how far two runs of one thing differ.
enum class Series {
    ours,
    base,
    base2
};
constexpr Series allSeries[] = {Series::ours, Series::base, Series::base2};
const char* seriesName(Series series);
// The series in the order round ROUND measures them: each round starts one further on, so that none is
// always first.
std::vector<Series> seriesInTurn(int round);

class Report {
public:
    // Opens both files for appending; throws std::runtime_error naming one that cannot be opened.
    Report(const std::wstring& samplesPath, const std::wstring& notesPath);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // One tab-separated measurement: figure, size (text length or "-"), series, round, value, unit.
    void sample(const std::string& figure, const std::string& size, Series series, int round, double value,
                const std::string& unit);
    // A line of progress, written at once so that a watcher sees it while the benchmark runs.
    void note(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::FILE* samples_;
    std::FILE* notes_;
};

} // namespace bench
