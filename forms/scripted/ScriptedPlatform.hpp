// The scripted backend, the model a new backend reads first: the whole platform interface without a display,
// plain state for every window and control and the same events a real backend raises, so that tests can run
// the program as a user would and read its state back.
#pragma once

#include "forms/core/Conventions.hpp"
#include "forms/core/Keys.hpp"
#include "forms/core/Platform.hpp"
#include "forms/text/TextBoxController.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scripted {

using forms::Twips;

class ScriptedPlatform;

// The one thing a test makes the platform fail at, every time it is tried.
struct Failure {
    enum class At {
        Nothing,
        Preparation, // the platform's own preparation
        Window,      // creating the window named `window`
        Control,     // creating its control or picture named `control`, once the window and the controls
                     //   in front of it exist
        Loop,        // the event loop, before the user does anything: as a window procedure's error
                     //   ends a real one
    };
    At at = At::Nothing;
    std::string window{}, control{};
};

// One failure the platform told the user about, with what was on the screen as it did.
struct Report {
    std::string what;
    bool programEnds;
    std::vector<std::string> windowsOpen; // every native window that existed then, shown or not
    bool quitRequested;                   // whether the program had already asked the loop to end
};

class ScriptedTextBox;

class ScriptedWindow final : public forms::NativeWindow {
public:
    ScriptedWindow(ScriptedPlatform& platform, const forms::WindowDesign& design,
                   forms::WindowEvents& events);
    ~ScriptedWindow() override;

    // What the user does. Each call is one event of the platform's, handed to the core's edge whole, as a
    // real backend hands on a native event: the window may be unloaded in it, but goes only once it is over.
    // Each unit as the key that makes it (Enter for "\r", Ctrl+A for "\x01"), taken through the key rules
    // that the page and the Linux program use, the whole run in one event; into the control of that name,
    // or else the first text box.
    void type(std::u16string_view keys, std::string_view control = {});
    void press(const forms::KeyEvent& key, std::string_view control = {});
    // A key as the platform reports it, to whatever has the keyboard: an open menu, the menu bar, or the
    // focused control. `boxKey` is the text box's own key it is, if any (Home, the arrows, Insert).
    void key(const forms::KeyEvent& key, std::optional<forms::BoxKey> boxKey = std::nullopt);
    void clickMenu(std::string_view item);
    void openMenu(std::string_view title); // a click on a menu title
    void clickButton(std::string_view button);
    void close();
    void resizeOuter(Twips width, Twips height);
    void minimise();
    void maximise(Twips screenWidth, Twips screenHeight);
    void restore();

    // What the user sees.
    const forms::WindowDesign& design() const { return design_; }
    bool visible() const { return visible_; }
    int timesShown() const { return timesShown_; }
    struct ControlState {
        Twips width, height;
        std::u16string text;
    };
    const ControlState& state(std::string_view control) const { return controls_[index(control)]; }
    // The control that has the keyboard in this window (its place in the design), or noControl.
    std::size_t focus() const { return focus_; }
    // The menu title whose menu is open, and whether the menu bar has the keyboard with no menu open.
    const forms::MenuDesign* openedMenu() const { return openMenu_; }
    bool menuBarChosen() const { return menuBarChosen_; }

    // forms::NativeWindow
    void show() override;
    Twips outerWidth() const override { return outerWidth_; }
    Twips outerHeight() const override { return outerHeight_; }
    forms::ControlSize setControlSize(std::size_t control, Twips width, Twips height) override;
    void setControlCaption(std::size_t control, const std::u16string& caption) override;
    const text::Text& setTextBoxText(std::size_t textBox, text::Text text) override;

private:
    std::size_t index(std::string_view control) const;
    std::size_t textBoxNamed(std::string_view control) const;
    void pressKey(const forms::KeyEvent& key, std::size_t control);
    void typeInto(std::size_t control, const forms::KeyEvent& key, std::optional<forms::BoxKey> boxKey);
    bool menuKey(const forms::KeyEvent& key, std::optional<forms::BoxKey> boxKey);
    void menuOpened(const forms::MenuDesign* title);

    ScriptedPlatform& platform_;
    const forms::WindowDesign& design_;
    forms::WindowEvents& events_;
    std::vector<ControlState> controls_;                  // in the design's order
    std::vector<std::unique_ptr<ScriptedTextBox>> boxes_; // a text box's view and controller, by control
    std::size_t focus_;
    const forms::MenuDesign* openMenu_ = nullptr;
    bool menuBarChosen_ = false;
    std::size_t highlighted_ = 0; // the open menu's item that Enter chooses
    Twips outerWidth_, outerHeight_;
    Twips restoredWidth_ = 0, restoredHeight_ = 0;
    bool visible_ = false;
    int timesShown_ = 0;
};

class ScriptedPlatform final : public forms::Platform {
public:
    // Its text boxes follow one platform's conventions: the Windows program's unless told otherwise.
    explicit ScriptedPlatform(Failure failure = {},
                              const forms::Conventions& conventions = forms::windowsConventions)
        : failure_(std::move(failure)), conventions_(conventions) {}

    // What the user does while the event loop runs; without it the loop returns at once.
    void whileLooping(std::function<void(ScriptedPlatform&)> user) { user_ = std::move(user); }

    // The open window of that name, or null.
    ScriptedWindow* window(std::string_view name) const;
    // What the user does on the screen as a whole: brings a window forward as a click into it does, and
    // puts a text on the clipboard as another program would.
    void activate(ScriptedWindow& window);
    void setClipboard(std::u16string text) { clipboard_ = std::move(text); }
    // The window in front, which has the keyboard: the one shown or activated last. Null when none is.
    ScriptedWindow* active() const;
    // What other programs read from the clipboard, with the platform's line breaks.
    const std::u16string& clipboard() const { return clipboard_; }
    std::size_t windowCount() const { return windows_.size(); }
    int windowsAskedFor() const { return windowsAskedFor_; } // createWindow's calls, failed ones too
    bool quitRequested() const { return quitRequested_; }
    bool loopRan() const { return loopRan_; }
    const std::vector<Report>& reports() const { return reports_; }
    // Every size any control was ever given, to check that none was negative.
    const std::vector<Twips>& sizesGiven() const { return sizesGiven_; }

    void prepare() override;
    std::unique_ptr<forms::NativeWindow> createWindow(const forms::WindowDesign& design,
                                                      forms::WindowEvents& events) override;
    void reportFailure(const char* what, bool programEnds) override;
    bool runLoop() override;
    void quit() override { quitRequested_ = true; }

private:
    friend class ScriptedWindow;
    friend class ScriptedTextBox;
    void toFront(ScriptedWindow* window);

    Failure failure_;
    forms::Conventions conventions_;
    std::function<void(ScriptedPlatform&)> user_;
    std::vector<ScriptedWindow*> windows_; // from the rearmost to the frontmost
    std::u16string clipboard_;
    std::vector<Twips> sizesGiven_;
    std::vector<Report> reports_;
    int windowsAskedFor_ = 0;
    bool quitRequested_ = false;
    bool loopRan_ = false;
};

} // namespace scripted
