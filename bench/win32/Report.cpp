// Result rows and notes into their files, the performance counter, and the order statistics.
#include "Report.hpp"

#include "forms/win32/Windows.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <stdexcept>

namespace bench {
namespace {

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
    // The counter's frequency is fixed while the system runs, so it is asked for once, on the
    // first call. At 10,000,000 ticks a second this holds 10,000, and two readings 25,000 ticks
    // apart differ by 2.5 ms.
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
}

// Sorts its own copy, so the caller's sample keeps the order it was measured in. Five values give
// the one at index 2; four give the mean of those at indexes 1 and 2.
double median(std::vector<double> sample) {
    std::sort(sample.begin(), sample.end());
    const std::size_t middle = sample.size() / 2;
    return sample.size() % 2 ? sample[middle] : (sample[middle - 1] + sample[middle]) / 2;
}

double percentile99(std::vector<double> sample) {
    std::sort(sample.begin(), sample.end());
    // Ranks count from 1, hence the index one lower below: 250 values give 247.5, so rank 248 and
    // index 247. With 50 values the rank is 50, which is simply the largest.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sample.size())));
    return sample[std::max<std::size_t>(rank, 1) - 1];
}

std::string milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

Report::Report(const std::wstring& rowsPath, const std::wstring& notesPath)
    : rows_(openForAppending(rowsPath)), notes_(nullptr) {
    // The destructor does not run for an object whose constructor throws, so the rows file,
    // already open here, has to be closed by hand.
    try {
        notes_ = openForAppending(notesPath);
    } catch (...) {
        std::fclose(rows_);
        throw;
    }
}

Report::~Report() {
    std::fclose(rows_);
    std::fclose(notes_);
}

void Report::row(const std::string& figure, const std::string& size, const std::string& gromfpad,
                 const std::string& baseline, const std::string& unit) {
    std::fprintf(rows_, "row\twindows\t%s\t%s\t%s\t%s\t%s\n", figure.c_str(), size.c_str(), gromfpad.c_str(),
                 baseline.c_str(), unit.c_str());
    // Hands the row to the system at once, so that it outlives a later section that ends
    // abnormally.
    std::fflush(rows_);
}

void Report::note(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(notes_, format, arguments);
    va_end(arguments);
    // The line break is added here, so formats are passed without one.
    std::fputc('\n', notes_);
    std::fflush(notes_);
}

} // namespace bench
