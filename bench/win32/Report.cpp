// Samples and notes into their files, the performance counter, the median, and the series' turns.
#include "Report.hpp"

#include "bench/InTurn.hpp"

#include "forms/win32/Windows.hpp"

#include <algorithm>
#include <cstdarg>
#include <stdexcept>

namespace bench {
namespace {

// Turns measurements into lines of text: callers subtract two nowMs readings, pass results to
// Report::sample as tab-separated rows, and send progress and medians through Report::note. A
// Report holds both files open from construction to destruction, and opening them in append mode
// lets successive runs add to the same files.
std::FILE* openForAppending(const std::wstring& path) {
    std::FILE* file = _wfopen(path.c_str(), L"ab");
    if (!file) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string name(static_cast<std::size_t>(std::max(length, 1)), '\0');
        WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, name.data(), length, nullptr, nullptr);
        throw std::runtime_error("cannot open " + name + " for writing");
    }
    return file;
}

} // namespace

double nowMs() {
    // The counter's frequency is fixed while the system runs, so it is asked for once; 10,000,000
    // ticks a second would give 10,000 ticks per millisecond.
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
}

// Takes a copy, so sorting leaves the caller's samples in order. The sample must not be empty; 4,
// 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> sample) {
    std::sort(sample.begin(), sample.end());
    const std::size_t middle = sample.size() / 2;
    return sample.size() % 2 ? sample[middle] : (sample[middle - 1] + sample[middle]) / 2;
}

const char* seriesName(Series series) {
    switch (series) {
    case Series::ours:
        return "ours";
    case Series::base:
        return "base";
    case Series::base2:
        return "base2";
    }
    return "?";
}

std::vector<Series> seriesInTurn(int round) { return bench::inTurn(allSeries, round); }

Report::Report(const std::wstring& samplesPath, const std::wstring& notesPath)
    : samples_(openForAppending(samplesPath)), notes_(nullptr) {
    // A constructor that throws never gets its destructor run, so samples_ has to be closed here
    // if the second file fails to open.
    try {
        notes_ = openForAppending(notesPath);
    } catch (...) {
        std::fclose(samples_);
        throw;
    }
}

Report::~Report() {
    std::fclose(samples_);
    std::fclose(notes_);
}

void Report::sample(const std::string& figure, const std::string& size, Series series, int round,
                    double value, const std::string& unit) {
    std::fprintf(samples_, "sample\twindows\t%s\t%s\t%s\t%d\t%.4f\t%s\n", figure.c_str(), size.c_str(),
                 seriesName(series), round, value, unit.c_str());
    // Flushed row by row, so that rows already measured are in the file if a later step ends the
    // process.
    std::fflush(samples_);
}

// The arguments follow printf's rules: their types must match the format, and a std::string goes
// in through c_str().
void Report::note(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(notes_, format, arguments);
    va_end(arguments);
    std::fputc('\n', notes_);
    std::fflush(notes_);
}

} // namespace bench
