// Per-key cost in the running program and in a bare EDIT beside it, in the same process and desktop.
//
// The program runs as gromfpad.exe runs it: the same backend on the forms runtime, its window built from
// frmPad's design. A key goes in as the keyboard's messages would: WM_KEYDOWN posted to Text1, turned into
// WM_CHAR by TranslateMessage and dispatched through the window procedures, then WM_KEYUP. The baseline
// is an EDIT with Text1's styles, font and size that appends at its end with EM_SETSEL and EM_REPLACESEL.
// Each key is timed until its paint is done. A load sets the whole text of an emptied text area, the
// program's through its own text assignment and the baseline's with WM_SETTEXT, and is timed the same way.
#include "KeyCost.hpp"

#include "TypedText.hpp"

#include "forms/win32/Win32Platform.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include "forms/win32/Windows.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {
namespace {

// Keys in a row on one text area before the other one's turn, so that both meet the same load.
constexpr int keysPerTurn = 20;
constexpr wchar_t baselineClass[] = L"GromfPadBenchBaseline";

const KeyCostOptions* chosenKeys = nullptr;
const LoadOptions* chosenLoad = nullptr;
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

// A top-level window beside frmPad (or over it, where the desktop is too narrow) holding an EDIT made
// like Text1: its styles, its font, its size, and its length limit lifted.
std::unique_ptr<BaselineTextArea> makeBaseline(forms::Platform& platform, HWND frame, HWND text1) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = baselineProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = baselineClass;
    if (!RegisterClassExW(&windowClass)) throw std::runtime_error("cannot register the baseline's class");

    RECT outer{}, box{};
    GetWindowRect(frame, &outer);
    GetWindowRect(text1, &box);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&box), 2);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const int left = std::min<int>(outer.right + 8, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    HWND window =
        CreateWindowExW(static_cast<DWORD>(GetWindowLongPtrW(frame, GWL_EXSTYLE)), baselineClass, L"Baseline",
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

void expectLength(const TextArea& area, std::size_t expected, int which) {
    const std::size_t length = area.length();
    if (length != expected)
        throw std::runtime_error(std::string(which == 0 ? "Text1" : "the baseline") + " holds " +
                                 std::to_string(length) + " characters, not " + std::to_string(expected));
}

// Typing keys and Backspaces in turn, each timed, until each area has its count.
void measureOne(std::array<TextArea*, 2> areas, const std::u16string& text, int keys,
                std::array<std::vector<double>, 2>& samples) {
    for (TextArea* area : areas)
        area->fill(text);
    for (int turn = 0; samples[0].size() < static_cast<std::size_t>(keys) ||
                       samples[1].size() < static_cast<std::size_t>(keys);
         ++turn) {
        const int which = turn % 2;
        TextArea& area = *areas[which];
        std::vector<double>& sample = samples[which];
        area.activate();
        area.type(); // the first key after a change of focus is not like the others
        area.rubOut();
        for (int key = 0; key < keysPerTurn && sample.size() < static_cast<std::size_t>(keys); key += 2) {
            double start = nowMs();
            area.type();
            sample.push_back(nowMs() - start);
            start = nowMs();
            area.rubOut();
            sample.push_back(nowMs() - start);
        }
        // One more pair, untimed, to see that each key really changed the text by one character.
        area.type();
        expectLength(area, text.size() + 1, which);
        area.rubOut();
        expectLength(area, text.size(), which);
    }
}

struct Shape {
    bool inLines;
    const char* name;
};
constexpr Shape shapes[] = {{true, "lines"}, {false, "single line"}};

void measureKeys(std::array<TextArea*, 2> areas) {
    for (const Shape shape : shapes) {
        for (const std::size_t length : chosenKeys->lengths) {
            const int keys =
                std::max(2, !shape.inLines && length >= 1'000'000 ? chosenKeys->slowKeys : chosenKeys->keys);
            const std::u16string text = testbed::typedText(length, shape.inLines);
            std::array<std::vector<double>, 2> samples;
            const double start = nowMs();
            measureOne(areas, text, keys, samples);
            const std::string size = std::to_string(length);
            report->row(std::string("key median ") + shape.name, size, milliseconds(median(samples[0])),
                        milliseconds(median(samples[1])), "ms");
            report->row(std::string("key p99 ") + shape.name, size, milliseconds(percentile99(samples[0])),
                        milliseconds(percentile99(samples[1])), "ms");
            report->note("key %s %lu: %lu keys each, GromfPad median %.2f p99 %.2f ms, baseline median %.2f "
                         "p99 %.2f ms (%.0f s)",
                         shape.name, static_cast<unsigned long>(length),
                         static_cast<unsigned long>(samples[0].size()), median(samples[0]),
                         percentile99(samples[0]), median(samples[1]), percentile99(samples[1]),
                         (nowMs() - start) / 1000);
        }
    }
}

// Rounds of whole-text loads, the two areas in turn: each brought to the front and emptied, untimed and
// painted, then timed from setting the text until it is painted and the queue worked off.
void measureLoads(std::array<TextArea*, 2> areas) {
    const std::size_t length = chosenLoad->length;
    for (const Shape shape : shapes) {
        const int rounds =
            std::max(1, !shape.inLines && length >= 1'000'000 ? chosenLoad->slowRounds : chosenLoad->rounds);
        const std::u16string text = testbed::typedText(length, shape.inLines);
        std::array<std::vector<double>, 2> samples;
        const double start = nowMs();
        for (int round = 0; round < rounds; ++round) {
            for (int which = 0; which < 2; ++which) {
                TextArea& area = *areas[which];
                area.activate();
                area.fill(u"");
                const double loadStart = nowMs();
                area.fill(text);
                samples[which].push_back(nowMs() - loadStart);
                expectLength(area, text.size(), which);
            }
        }
        report->row(std::string("load ") + shape.name, std::to_string(length),
                    milliseconds(median(samples[0])), milliseconds(median(samples[1])), "ms");
        report->note("load %s %lu: %d rounds each, GromfPad median %.2f ms, baseline median %.2f ms (%.0f s)",
                     shape.name, static_cast<unsigned long>(length), rounds, median(samples[0]),
                     median(samples[1]), (nowMs() - start) / 1000);
    }
}

// The program's text area and the baseline beside it, measured as chosen.
void measureAll(forms::Platform& platform, forms::Runtime& runtime) {
    HWND frame = ownWindowCaptioned(L"GromfPad");
    HWND text1 = FindWindowExW(frame, nullptr, L"GromfPadTextView", nullptr);
    if (!text1) throw std::runtime_error("the program's window has no text area");
    ProgramTextArea program(platform, runtime, frame, text1);
    std::unique_ptr<BaselineTextArea> baseline = makeBaseline(platform, frame, text1);
    if (chosenKeys) measureKeys({&program, baseline.get()});
    if (chosenLoad) measureLoads({&program, baseline.get()});
    baseline.reset();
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
    chosenKeys = &options;
    report = &to;
    return forms::win32::runApplication(ui::identity, benchProgram);
}

int measureLoads(const LoadOptions& options, Report& to) {
    chosenLoad = &options;
    report = &to;
    return forms::win32::runApplication(ui::identity, benchProgram);
}

} // namespace bench
