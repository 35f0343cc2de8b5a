// gromfpad-bench.exe: the Windows program's benchmarks, one section a run; bench/win32/run.sh runs them all.
//
//   gromfpad-bench SAMPLES NOTES keys [LENGTHS [KEYS [LINE_KEYS [ROUNDS [LOAD_LENGTH]]]]]
//   gromfpad-bench SAMPLES NOTES load [LENGTH [ROUNDS]]
//   gromfpad-bench SAMPLES NOTES start-up PROGRAM [ROUNDS]
//   gromfpad-bench SAMPLES NOTES memory PROGRAM [KEYS [PROCESSES]]
//
// LENGTHS and LINE_KEYS are lists separated by commas: LINE_KEYS gives, for each length, the baselines'
// keys on one line. The keys' rounds load each text afresh and time that load too: the loads of
// LOAD_LENGTH characters are the load figure's samples. The load section is those rounds without keys.
//
// Samples are appended to SAMPLES; progress, and last "status N" with the exit code, to NOTES. Started
// by Wine's explorer into a virtual desktop, a program's standard output does not reach whoever started
// it.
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

std::vector<std::size_t> numbersFrom(const std::wstring& list) {
    std::vector<std::size_t> numbers;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(L',', start);
        if (end == std::wstring::npos) end = list.size();
        if (end > start)
            numbers.push_back(std::wcstoul(list.substr(start, end - start).c_str(), nullptr, 10));
        start = end + 1;
    }
    return numbers;
}

int run(const std::vector<std::wstring>& args, bench::Report& report) {
    auto arg = [&](std::size_t i, const wchar_t* otherwise) { return i < args.size() ? args[i] : otherwise; };
    auto number = [&](std::size_t i, int otherwise) {
        return i < args.size() ? static_cast<int>(std::wcstol(args[i].c_str(), nullptr, 10)) : otherwise;
    };
    const std::wstring section = arg(3, L"");
    if (section == L"keys") {
        bench::KeyCostOptions options;
        options.lengths = numbersFrom(arg(4, L"0,10000,100000,1000000"));
        options.keys = number(5, options.keys);
        for (const std::size_t keys : numbersFrom(arg(6, L"")))
            options.lineKeys.push_back(static_cast<int>(keys));
        options.rounds = number(7, options.rounds);
        options.loadLength =
            args.size() > 8 ? std::wcstoul(args[8].c_str(), nullptr, 10) : options.loadLength;
        return bench::measureKeyCosts(options, report);
    }
    if (section == L"load") {
        bench::KeyCostOptions options;
        options.loadLength =
            args.size() > 4 ? std::wcstoul(args[4].c_str(), nullptr, 10) : options.loadLength;
        options.lengths = {options.loadLength};
        options.keys = 0;
        options.rounds = number(5, options.rounds);
        return bench::measureKeyCosts(options, report);
    }
    if (section == L"start-up" && args.size() > 4)
        return bench::measureStartUp(args[4], number(5, 7), report);
    if (section == L"memory" && args.size() > 4)
        return bench::measureMemory(args[4], number(5, 100000), number(6, 3), report);
    report.note("usage: gromfpad-bench SAMPLES NOTES keys|load|start-up|memory ... (see the top of "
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
