// Per-key cost in the running program and in two bare EDITs beside it, in the same process and desktop.
//
// The program runs as gromfpad.exe runs it: the same backend on the forms runtime, its window built from
// frmPad's design. A key goes in as the keyboard's messages would: WM_KEYDOWN posted to Text1, turned into
// WM_CHAR by TranslateMessage and dispatched through the window procedures, then WM_KEYUP. The baseline
// is an EDIT with Text1's styles, font and size that appends at its end with EM_SETSEL and EM_REPLACESEL;
// a second one, made the same way in a window of its own, is measured as a series of its own, so that the
// spread between two runs of one thing is known. Each key is timed until its paint is done. A load sets
// the whole text of an emptied text area, the program's through its own text assignment and the
// baseline's with WM_SETTEXT, and is timed the same way.
//
// The measuring goes in rounds: in each round every text area gets every text once, loaded afresh, and
// then its share of that round's keys. Loading afresh keeps the rounds alike: each starts from a text just
// loaded, not from whatever the rounds before left in the controls' buffers, so that a round is one more
// draw of the same measurement; and each load is timed, which makes it the load figure's sample for that
// round at no cost of its own (about a second for each bare EDIT at 1 000 000 characters). One text area
// per case and series kept for all rounds instead would still have to reload the program's one Text1.
#include "KeyCost.hpp"

#include "TypedText.hpp"

#include "forms/win32/Win32Platform.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include "forms/win32/Windows.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {
namespace {

constexpr wchar_t baselineClass[] = L"GromfPadBenchBaseline";

const KeyCostOptions* chosen = nullptr;
Report* report = nullptr;

// Whatever is queued, handled as the program's own event loop handles it (frmPad takes no dialog keys).
// A fault in a window procedure has been told by the program already, which then ends its loop.
void pump(forms::Platform&) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            throw std::runtime_error("the program quit in the middle of the benchmark");
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

struct WindowSearch {
    const wchar_t* caption;
    HWND found;
};

BOOL CALLBACK matchCaption(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    wchar_t text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    if (std::wstring(text) != search->caption) return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND ownWindowCaptioned(const wchar_t* caption) {
    WindowSearch search{caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), matchCaption, reinterpret_cast<LPARAM>(&search));
    if (!search.found) throw std::runtime_error("the program's main window is not there");
    return search.found;
}

LPARAM keyData(UINT virtualKey, bool up) {
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    DWORD data = 1 | (scan << 16);
    if (up) data |= 0xC0000000; // previously down, now going up
    return static_cast<LPARAM>(data);
}

// One of the two text areas under measurement, in a top-level window of its own.
class TextArea {
public:
    TextArea(forms::Platform& platform, HWND window, HWND edit)
        : platform_(platform), window_(window), edit_(edit) {}
    virtual ~TextArea() = default;

    virtual void fill(const std::u16string& text) = 0;
    virtual void type() = 0;
    virtual void rubOut() = 0;
    virtual std::size_t length() const = 0;

    // Brings the window to the front with the focus in its text area, everything painted.
    void activate() {
        SetForegroundWindow(window_);
        SetFocus(edit_);
        settle();
    }

protected:
    // The queue worked off and the text area's paint done before the clock stops.
    void settle() {
        pump(platform_);
        UpdateWindow(edit_);
        pump(platform_);
    }

    forms::Platform& platform_;
    HWND window_;
    HWND edit_;
};

class ProgramTextArea final : public TextArea {
public:
    ProgramTextArea(forms::Platform& platform, forms::Runtime& runtime, HWND window, HWND edit)
        : TextArea(platform, window, edit), runtime_(runtime) {}

    void fill(const std::u16string& text) override {
        runtime_.load("frmPad").control("Text1").setText(text);
        settle();
    }
    void type() override { key('Q'); }
    void rubOut() override { key(VK_BACK); }
    // What the program holds, once the EDIT is seen to hold as much: a key measured is one really shown.
    std::size_t length() const override {
        const std::size_t held = runtime_.load("frmPad").control("Text1").text().size();
        const auto shown = static_cast<std::size_t>(SendMessageW(edit_, WM_GETTEXTLENGTH, 0, 0));
        if (shown != held)
            throw std::runtime_error("Text1 holds " + std::to_string(held) + " characters but shows " +
                                     std::to_string(shown));
        return held;
    }

private:
    void key(UINT virtualKey) {
        PostMessageW(edit_, WM_KEYDOWN, virtualKey, keyData(virtualKey, false));
        pump(platform_);
        PostMessageW(edit_, WM_KEYUP, virtualKey, keyData(virtualKey, true));
        settle();
    }

    forms::Runtime& runtime_;
};

class BaselineTextArea final : public TextArea {
public:
    using TextArea::TextArea;
    ~BaselineTextArea() override { DestroyWindow(window_); }

    void fill(const std::u16string& text) override {
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        length_ = text.size();
        SendMessageW(edit_, EM_SETSEL, length_, length_);
        SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
        settle();
    }
    void type() override {
        SendMessageW(edit_, EM_SETSEL, length_, length_);
        SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"g"));
        ++length_;
        settle();
    }
    void rubOut() override {
        SendMessageW(edit_, EM_SETSEL, length_ - 1, length_);
        SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        --length_;
        settle();
    }
    std::size_t length() const override {
        return static_cast<std::size_t>(SendMessageW(edit_, WM_GETTEXTLENGTH, 0, 0));
    }

private:
    std::size_t length_ = 0;
};

// The baseline's window hands the focus to its EDIT and colours it as frmPad colours its locked text box.
LRESULT CALLBACK baselineProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        if (HWND edit = FindWindowExW(hwnd, nullptr, L"Edit", nullptr)) SetFocus(edit);
        return 0;
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void registerBaselineClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = baselineProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = baselineClass;
    if (!RegisterClassExW(&windowClass)) throw std::runtime_error("cannot register the baseline's class");
}

// A top-level window beside frmPad (or over it, where the desktop is too narrow) holding an EDIT made
// like Text1: its styles, its font, its size, and its length limit lifted. Both baselines stand in the
// same place, so that they differ in nothing but being two.
std::unique_ptr<BaselineTextArea> makeBaseline(forms::Platform& platform, HWND frame, HWND text1,
                                               const wchar_t* caption) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RECT outer{}, box{};
    GetWindowRect(frame, &outer);
    GetWindowRect(text1, &box);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&box), 2);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const int left = std::min<int>(outer.right + 8, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    HWND window =
        CreateWindowExW(static_cast<DWORD>(GetWindowLongPtrW(frame, GWL_EXSTYLE)), baselineClass, caption,
                        static_cast<DWORD>(GetWindowLongPtrW(frame, GWL_STYLE)) & ~WS_VISIBLE, left,
                        outer.top, width, height, nullptr, nullptr, instance, nullptr);
    if (!window) throw std::runtime_error("cannot create the baseline's window");
    // The native text box as the program built Text1 before it had a view of its own.
    constexpr DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE |
                                ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_READONLY;
    HWND edit =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", editStyle, box.left, box.top, box.right - box.left,
                        box.bottom - box.top, window, nullptr, instance, nullptr);
    if (!edit) {
        DestroyWindow(window);
        throw std::runtime_error("cannot create the baseline's EDIT");
    }
    SendMessageW(edit, WM_SETFONT, SendMessageW(text1, WM_GETFONT, 0, 0), FALSE);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    ShowWindow(window, SW_SHOWNORMAL);
    return std::make_unique<BaselineTextArea>(platform, window, edit);
}

void expectLength(const TextArea& area, std::size_t expected, Series series) {
    const std::size_t length = area.length();
    if (length != expected)
        throw std::runtime_error(std::string(series == Series::ours ? "Text1" : seriesName(series)) +
                                 " holds " + std::to_string(length) + " characters, not " +
                                 std::to_string(expected));
}

struct Shape {
    bool inLines;
    const char* name;
};
constexpr Shape shapes[] = {{true, "lines"}, {false, "single line"}};

// What one text area's turn in a round measured, in milliseconds.
struct Turn {
    double load = 0;
    std::vector<double> typing, backspaces;
};

// The area brought to the front and emptied, a first pair of keys on the empty text (the first key after a
// change of focus is not like the others, and there it costs little), the text loaded and timed, then
// typing keys and Backspaces in turn, each timed.
Turn takeTurn(TextArea& area, Series series, const std::u16string& text, int keys) {
    Turn turn;
    area.activate();
    area.fill(u"");
    area.type();
    area.rubOut();
    const double loadStart = nowMs();
    area.fill(text);
    turn.load = nowMs() - loadStart;
    expectLength(area, text.size(), series);
    for (int key = 0; key < keys; key += 2) {
        double start = nowMs();
        area.type();
        turn.typing.push_back(nowMs() - start);
        // Outside the clock, after the last pair: each key really changed the text by one character.
        if (key + 2 >= keys) expectLength(area, text.size() + 1, series);
        start = nowMs();
        area.rubOut();
        turn.backspaces.push_back(nowMs() - start);
        if (key + 2 >= keys) expectLength(area, text.size(), series);
    }
    return turn;
}

// Keys per round, in pairs of a typing key and a Backspace: at least one pair where any keys are asked.
int keysPerRound(int keys, int rounds) {
    if (keys <= 0) return 0;
    return std::max(2, keys / std::max(1, rounds) / 2 * 2);
}

// Every series of every case once a round, the series' order turning with the round; samples as they
// come, medians over all rounds in the notes at the end.
void measureRounds(const std::array<TextArea*, 3>& areas) {
    const KeyCostOptions& options = *chosen;
    struct Case {
        Shape shape;
        std::size_t length;
        std::u16string text;
        std::array<int, 3> keys;
        // Every round's samples together, for the notes.
        std::array<std::vector<double>, 3> loads, typing, backspaces;
    };
    std::vector<Case> cases;
    for (const Shape shape : shapes) {
        for (std::size_t i = 0; i < options.lengths.size(); ++i) {
            const std::size_t length = options.lengths[i];
            const int ours = keysPerRound(options.keys, options.rounds);
            const int base = shape.inLines || i >= options.lineKeys.size()
                                 ? ours
                                 : keysPerRound(options.lineKeys[i], options.rounds);
            cases.push_back(
                {shape, length, testbed::typedText(length, shape.inLines), {ours, base, base}, {}, {}, {}});
        }
    }
    const double start = nowMs();
    for (int round = 0; round < options.rounds; ++round) {
        for (Case& one : cases) {
            const std::string size = std::to_string(one.length);
            for (const Series series : seriesInTurn(round)) {
                const auto which = static_cast<std::size_t>(series);
                const Turn turn = takeTurn(*areas[which], series, one.text, one.keys[which]);
                if (one.length == options.loadLength)
                    report->sample(std::string("load ") + one.shape.name, size, series, round, turn.load,
                                   "ms");
                for (const double value : turn.typing)
                    report->sample(std::string("type ") + one.shape.name, size, series, round, value, "ms");
                for (const double value : turn.backspaces)
                    report->sample(std::string("Backspace ") + one.shape.name, size, series, round, value,
                                   "ms");
                one.loads[which].push_back(turn.load);
                one.typing[which].insert(one.typing[which].end(), turn.typing.begin(), turn.typing.end());
                one.backspaces[which].insert(one.backspaces[which].end(), turn.backspaces.begin(),
                                             turn.backspaces.end());
            }
        }
        report->note("round %d of %d done (%.0f s)", round + 1, options.rounds, (nowMs() - start) / 1000);
    }
    for (const Case& one : cases) {
        std::string line;
        for (const Series series : allSeries) {
            if (!line.empty()) line += "; ";
            const auto which = static_cast<std::size_t>(series);
            char part[160];
            std::snprintf(part, sizeof part, "%s median load %.1f ms", seriesName(series),
                          median(one.loads[which]));
            line += part;
            if (one.typing[which].empty()) continue;
            std::snprintf(part, sizeof part, ", %lu keys, median type %.2f Backspace %.2f ms",
                          static_cast<unsigned long>(2 * one.typing[which].size()), median(one.typing[which]),
                          median(one.backspaces[which]));
            line += part;
        }
        report->note("%s %lu: %s", one.shape.name, static_cast<unsigned long>(one.length), line.c_str());
    }
}

// The program's text area and the two baselines beside it, measured as chosen.
void measureAll(forms::Platform& platform, forms::Runtime& runtime) {
    HWND frame = ownWindowCaptioned(L"GromfPad");
    HWND text1 = FindWindowExW(frame, nullptr, L"GromfPadTextView", nullptr);
    if (!text1) throw std::runtime_error("the program's window has no text area");
    ProgramTextArea program(platform, runtime, frame, text1);
    registerBaselineClass();
    {
        std::unique_ptr<BaselineTextArea> base = makeBaseline(platform, frame, text1, L"Baseline");
        std::unique_ptr<BaselineTextArea> base2 = makeBaseline(platform, frame, text1, L"Baseline 2");
        measureRounds({&program, base.get(), base2.get()});
    }
    UnregisterClassW(baselineClass, GetModuleHandleW(nullptr));
}

// The program's start as gromfpad.exe makes it, with the measuring in place of its event loop.
int benchProgram(forms::Platform& platform) {
    try {
        forms::Runtime runtime(platform);
        ui::defineWindows(runtime);
        runtime.start(ui::startupWindow);
        pump(platform);
        measureAll(platform, runtime);
        runtime.unload(ui::startupWindow);
        return 0;
    } catch (const std::exception& failure) {
        report->note("failed: %s", failure.what());
        return 1;
    }
}

} // namespace

int measureKeyCosts(const KeyCostOptions& options, Report& to) {
    chosen = &options;
    report = &to;
    return forms::win32::runApplication(ui::identity, benchProgram);
}

} // namespace bench
