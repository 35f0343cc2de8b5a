// gromfpad-bench.exe: the Windows program's benchmarks, one section a run; bench/win32/run.sh runs them all.
//
//   gromfpad-bench ROWS NOTES keys [LENGTHS [KEYS [SLOW_KEYS]]]   LENGTHS separated by commas
//   gromfpad-bench ROWS NOTES load [LENGTH [ROUNDS [SLOW_ROUNDS]]]
//   gromfpad-bench ROWS NOTES start-up PROGRAM [RUNS]
//   gromfpad-bench ROWS NOTES memory PROGRAM [KEYS]
//
// Result rows are appended to ROWS; progress, and last "status N" with the exit code, to NOTES. Started by
// Wine's explorer into a virtual desktop, a program's standard output does not reach whoever started it.
#include "KeyCost.hpp"
#include "Launch.hpp"
#include "Report.hpp"

#include "forms/win32/Windows.hpp"

#include <shellapi.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

std::vector<std::size_t> lengthsFrom(const std::wstring& list) {
    std::vector<std::size_t> lengths;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(L',', start);
        if (end == std::wstring::npos) end = list.size();
        if (end > start)
            lengths.push_back(std::wcstoul(list.substr(start, end - start).c_str(), nullptr, 10));
        start = end + 1;
    }
    return lengths;
}

int run(const std::vector<std::wstring>& args, bench::Report& report) {
    auto arg = [&](std::size_t i, const wchar_t* otherwise) { return i < args.size() ? args[i] : otherwise; };
    auto number = [&](std::size_t i, int otherwise) {
        return i < args.size() ? static_cast<int>(std::wcstol(args[i].c_str(), nullptr, 10)) : otherwise;
    };
    const std::wstring section = arg(3, L"");
    if (section == L"keys") {
        bench::KeyCostOptions options;
        options.lengths = lengthsFrom(arg(4, L"0,10000,100000,1000000"));
        options.keys = number(5, options.keys);
        options.slowKeys = number(6, options.slowKeys);
        return bench::measureKeyCosts(options, report);
    }
    if (section == L"load") {
        bench::LoadOptions options;
        options.length = args.size() > 4 ? std::wcstoul(args[4].c_str(), nullptr, 10) : options.length;
        options.rounds = number(5, options.rounds);
        options.slowRounds = number(6, options.slowRounds);
        return bench::measureLoads(options, report);
    }
    if (section == L"start-up" && args.size() > 4)
        return bench::measureStartUp(args[4], number(5, 7), report);
    if (section == L"memory" && args.size() > 4)
        return bench::measureMemory(args[4], number(5, 100000), report);
    report.note("usage: gromfpad-bench ROWS NOTES keys|load|start-up|memory ... (see the top of "
                "bench/win32/Main.cpp)");
    return 2;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv || count < 3) return 2;
    const std::vector<std::wstring> args(argv, argv + count);
    LocalFree(argv);
    try {
        bench::Report report(args[1], args[2]);
        const int status = run(args, report);
        report.note("status %d", status);
        return status;
    } catch (const std::exception&) {
        return 2; // no file to say it in
    }
}
