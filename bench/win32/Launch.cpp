// Start-up time and memory of gromfpad.exe as its own process, watched from this one in the same desktop.
//
// Ready for keys means: a window of the started process is the desktop's foreground window, shown, with
// the keyboard focus in an EDIT inside it, and the process has gone idle waiting for input. A key typed
// then goes to the text area. The program and notepad are timed the same way, from just before
// CreateProcess to the first poll (every millisecond) that finds them ready.
//
// Memory is the process's peak working set, which Wine reads from the Wine process's VmHWM; each process
// started for it gives one sample, so that the spread from one process to the next shows.
#include "Launch.hpp"

#include "forms/win32/Windows.hpp"

#include <psapi.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <string>

namespace bench {
namespace {

// A started process, ended (if it still runs) when this goes.
class Child {
public:
    Child(const std::wstring& commandLine, const std::string& name) : name_(name) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring line = commandLine;
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &info_))
            throw std::runtime_error("cannot start " + name_ + " (error " + std::to_string(GetLastError()) +
                                     ")");
    }
    ~Child() {
        TerminateProcess(info_.hProcess, 0);
        WaitForSingleObject(info_.hProcess, 10000);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    HANDLE process() const { return info_.hProcess; }
    DWORD id() const { return info_.dwProcessId; }
    const std::string& name() const { return name_; }
    bool ended() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }

private:
    std::string name_;
    PROCESS_INFORMATION info_{};
};

// The text area that keys would go to now, if it is the started process's; null otherwise.
HWND readyTextArea(const Child& child) {
    HWND foreground = GetForegroundWindow();
    if (!foreground || !IsWindowVisible(foreground)) return nullptr;
    DWORD owner = 0;
    const DWORD thread = GetWindowThreadProcessId(foreground, &owner);
    if (owner != child.id()) return nullptr;
    GUITHREADINFO input{};
    input.cbSize = sizeof input;
    if (!GetGUIThreadInfo(thread, &input) || !input.hwndFocus) return nullptr;
    wchar_t className[32] = {};
    GetClassNameW(input.hwndFocus, className, 32);
    // GromfPad's own text box, or notepad's EDIT.
    const bool textBox = _wcsicmp(className, L"GromfPadTextView") == 0 || _wcsicmp(className, L"Edit") == 0;
    if (!textBox || !IsWindowVisible(input.hwndFocus) || GetAncestor(input.hwndFocus, GA_ROOT) != foreground)
        return nullptr;
    return WaitForInputIdle(child.process(), 0) == 0 ? input.hwndFocus : nullptr;
}

HWND waitUntilReady(const Child& child) {
    const double deadline = nowMs() + 30000;
    for (;;) {
        if (HWND textArea = readyTextArea(child)) return textArea;
        if (child.ended()) throw std::runtime_error(child.name() + " ended before it was ready for keys");
        if (nowMs() > deadline) throw std::runtime_error(child.name() + " was not ready for keys in 30 s");
        Sleep(1);
    }
}

double startUpMs(const std::wstring& commandLine, const std::string& name) {
    double took = 0;
    {
        const double start = nowMs();
        Child child(commandLine, name);
        waitUntilReady(child);
        took = nowMs() - start;
    }
    Sleep(500); // the desktop takes back the focus and forgets the window
    return took;
}

std::size_t peakWorkingSet(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        throw std::runtime_error("cannot read the program's memory counters");
    return counters.PeakWorkingSetSize;
}

std::size_t textLength(HWND textArea) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(textArea, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10000, &length))
        throw std::runtime_error("the program does not answer");
    return length;
}

LPARAM keyData(UINT virtualKey, bool up) {
    DWORD data = 1 | (MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) << 16);
    if (up) data |= 0xC0000000;
    return static_cast<LPARAM>(data);
}

} // namespace

int measureStartUp(const std::wstring& program, int rounds, Report& report) {
    const std::wstring gromfpad = L"\"" + program + L"\"";
    try {
        startUpMs(gromfpad, "gromfpad.exe");
        startUpMs(L"notepad.exe", "notepad.exe");
        for (int round = 0; round < rounds; ++round) {
            double took[3] = {};
            for (const Series series : seriesInTurn(round)) {
                const double ms = series == Series::ours ? startUpMs(gromfpad, "gromfpad.exe")
                                                         : startUpMs(L"notepad.exe", "notepad.exe");
                took[static_cast<int>(series)] = ms;
                report.sample("start-up", "-", series, round, ms, "ms");
            }
            report.note("start-up round %d: gromfpad.exe %.1f ms, notepad.exe %.1f and %.1f ms", round + 1,
                        took[0], took[1], took[2]);
        }
    } catch (const std::exception& failure) {
        report.note("failed: %s", failure.what());
        return 1;
    }
    return 0;
}

namespace {

// One process started, typed into and measured: its bytes a character above idle, as one sample.
void measureOneProcess(const std::wstring& program, int keys, int process, Report& report) {
    Child child(L"\"" + program + L"\"", "gromfpad.exe");
    HWND textArea = waitUntilReady(child);
    Sleep(1000);
    const std::size_t idle = peakWorkingSet(child.process());
    // Posted as the keyboard's messages are; the program's loop makes each one a WM_CHAR. The window is
    // hidden meanwhile: shown, every key would redraw the text area's scroll bars at once (some 20 ms
    // under Wine's theme), whatever the queue holds. Shown again at the end, it paints once.
    HWND window = GetAncestor(textArea, GA_ROOT);
    ShowWindow(window, SW_HIDE);
    constexpr int batch = 1000;
    std::size_t length = 0;
    for (int key = 0; key < keys;) {
        for (const int end = std::min(keys, key + batch); key < end; ++key) {
            const UINT virtualKey = key % 80 == 79 ? VK_RETURN : 'Q';
            PostMessageW(textArea, WM_KEYDOWN, virtualKey, keyData(virtualKey, false));
            PostMessageW(textArea, WM_KEYUP, virtualKey, keyData(virtualKey, true));
            length += virtualKey == VK_RETURN ? 2 : 1;
        }
        const double deadline = nowMs() + 60000;
        while (textLength(textArea) != length) {
            if (child.ended()) throw std::runtime_error("gromfpad.exe ended while keys went in");
            if (nowMs() > deadline)
                throw std::runtime_error("gromfpad.exe holds " + std::to_string(textLength(textArea)) +
                                         " characters after " + std::to_string(key) + " keys, not " +
                                         std::to_string(length));
            Sleep(10);
        }
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    WaitForInputIdle(child.process(), 10000);
    Sleep(1000);
    const std::size_t typed = peakWorkingSet(child.process());
    const double perCharacter =
        length ? (static_cast<double>(typed) - static_cast<double>(idle)) / static_cast<double>(length) : 0.0;
    report.note("memory, process %d: peak working set (VmHWM) idle %lu bytes, after %d keys (%lu characters) "
                "%lu bytes: %.1f bytes per character above idle",
                process + 1, static_cast<unsigned long>(idle), keys, static_cast<unsigned long>(length),
                static_cast<unsigned long>(typed), perCharacter);
    report.sample("memory after " + std::to_string(keys) + " keys", std::to_string(length), Series::ours,
                  process, perCharacter, "B/char");
}

} // namespace

int measureMemory(const std::wstring& program, int keys, int processes, Report& report) {
    try {
        for (int process = 0; process < processes; ++process)
            measureOneProcess(program, keys, process, report);
    } catch (const std::exception& failure) {
        report.note("failed: %s", failure.what());
        return 1;
    }
    return 0;
}

} // namespace bench
