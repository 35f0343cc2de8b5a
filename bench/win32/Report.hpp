// What the benchmark hands back: result rows and progress notes in two files, and the statistics and
// clock the rows are made with.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Milliseconds since an arbitrary start, from the performance counter.
double nowMs();

// The median, and the 99th percentile by nearest rank, of a non-empty sample.
double median(std::vector<double> sample);
double percentile99(std::vector<double> sample);

class Report {
public:
    // Opens both files for appending; throws std::runtime_error naming one that cannot be opened.
    Report(const std::wstring& rowsPath, const std::wstring& notesPath);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // One tab-separated row: figure, size (text length or "-"), GromfPad, baseline ("-" for none), unit.
    void row(const std::string& figure, const std::string& size, const std::string& gromfpad,
             const std::string& baseline, const std::string& unit);
    // A line of progress, written at once so that a watcher sees it while the benchmark runs.
    void note(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::FILE* rows_;
    std::FILE* notes_;
};

std::string milliseconds(double value);

} // namespace bench
