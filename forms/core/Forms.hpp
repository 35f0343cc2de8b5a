// The forms core: loaded windows reached by name, their lifetime, event dispatch and property access.
#pragma once

#include "Design.hpp"
#include "Platform.hpp"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Runtime;
class Form;

// A control of a loaded window, found by name once: its properties are then read and assigned in place.
class Control {
public:
    Twips width() const;
    Twips height() const;
    void setWidth(Twips width);   // a negative width becomes 0
    void setHeight(Twips height); // a negative height becomes 0
    // Exactly what was last assigned, a lone CR included; valid until the next setText.
    const text::Text& text() const;
    void setText(text::Text text);

private:
    friend class Form;
    Control(Form& form, std::size_t index) : form_(form), index_(index) {}
    void resize(Twips width, Twips height);
    bool isTextBox() const;

    Form& form_;
    std::size_t index_; // in the design's controls
};

// One loaded window: its design, its native window and the handlers bound to its events.
// A window class derives from it and binds its handlers in its constructor.
class Form : private WindowEvents {
public:
    Form(Runtime& runtime, const WindowDesign& design);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const WindowDesign& design() const { return design_; }
    Runtime& runtime() const { return runtime_; }

    // The whole window with its frame, title bar and menu bar.
    Twips width() const { return native_->outerWidth(); }
    Twips height() const { return native_->outerHeight(); }
    Control control(std::string_view name);

protected:
    void onLoad(std::function<void()> handler) { load_ = std::move(handler); }
    void onResize(std::function<void()> handler) { resize_ = std::move(handler); }
    void onKeyPress(std::string_view control, std::function<void(char16_t)> handler);
    void onClick(std::string_view item, std::function<void()> handler);

private:
    friend class Runtime;
    friend class Control;

    // What the core keeps of each control, in the design's order.
    struct ControlProperties {
        Twips width, height;    // as the control took them
        std::u16string caption; // the text of any control but a text box, which the window shows
        text::Text text;        // that caption once asked for, or a text box's designed text until assigned
        const text::Text* boxText; // a text box's assigned text, which the box keeps; null before
    };
    static std::vector<ControlProperties> propertiesOf(const WindowDesign& design);

    void raiseLoad();
    void raiseResize();
    void show();

    void resized() override;
    void keyPress(std::size_t control, char16_t code) override;
    void click(std::string_view item) override;
    void closeRequested() override;

    Runtime& runtime_;
    const WindowDesign& design_;
    // Outlives the native window, which may show the captions from here.
    std::vector<ControlProperties> controls_;
    std::unique_ptr<NativeWindow> native_;
    bool shown_ = false;
    bool unloaded_ = false; // from then on its events raise nothing
    std::function<void()> load_, resize_;
    std::vector<std::function<void(char16_t)>> keyPress_; // by control
    std::map<std::string, std::function<void()>, std::less<>> click_;
};

// The program's windows: each name has at most one loaded instance, created on first use from its
// factory and destroyed by unloading. The event loop ends once no window is loaded.
//
// A window is built whole or not at all: when its construction, its Load or its first showing fails, it
// is unloaded and destroyed again before the error goes on.
//
// The runtime is the platform's edge (EventEdge): its events come through it, and a window unloaded in
// one is destroyed once the outermost of them returns.
class Runtime final : private EventEdge {
public:
    using Factory = std::function<std::unique_ptr<Form>(Runtime&)>;

    explicit Runtime(Platform& platform);
    ~Runtime();

    void define(std::string name, Factory factory);

    // The loaded instance of a window, loading it (and raising its Load) on first use.
    Form& load(std::string_view name);
    bool isLoaded(std::string_view name) const;
    std::size_t loadedCount() const { return loaded_.size(); }

    // Loads the window if needed and shows it modeless, without an owner; an open window comes forward.
    void show(std::string_view name);
    // Closes the window and destroys its instance, once the event it is unloaded in is over; the next use
    // builds it anew. The last window unloaded ends the program.
    void unload(std::string_view name);

    // Prepares the platform and shows the startup window, without running the event loop (for tests). Its
    // events are held together as one: a window unloaded in them goes as it returns.
    void start(std::string_view startupWindow);
    // Starts, then keeps the event loop going until no window is loaded; returns the exit code. When the
    // start fails, or the loop meets an error, every window goes, the platform reports it, and the exit
    // code is 1. While the loop runs, a std::runtime_error in an event of the user's (a window that could
    // not be built) is reported and ends only that event: the windows already open carry on.
    //
    // On a platform whose loop cannot block (a page's), it returns 0 as soon as the program runs, and the
    // caller keeps the runtime alive for as long as the page.
    int run(std::string_view startupWindow);
    // The second half of run(), for a start of a test's own: keeps the loop going after start().
    int runLoop();

    Platform& platform() const { return platform_; }

private:
    friend class Form;
    class Event;

    // Events nest (a native event raises the core's; a handler's property change can raise Resize): each
    // is one level of Event, and an instance unloaded inside one is destroyed only when the outermost
    // returns, so neither a handler nor a backend runs on a destroyed window.
    void handle(const std::function<void()>& nativeEvent) noexcept override;
    void dispatch(const std::function<void()>& handler);
    // The outermost event is over: the windows unloaded in it are destroyed, then a failure kept at the
    // edge ends the program, or the program ends for want of windows.
    void eventsOver();
    // Unloads without ending the loop: a failure is still to be reported, and a quit pending would close
    // a message box at once. A window unloaded in an event waits for its end, unless it is `halfBuilt`: its
    // own events are not under way, and it must be gone before its failure is told. False where the window
    // was not loaded.
    bool discard(std::string_view name, bool halfBuilt = false);
    void destroyUnloaded();
    void destroyAll();
    // Every window goes, the platform reports the error, and the program ends, with quit() where the loop
    // still runs; returns the exit code, 1.
    int fail(const std::exception& failure, bool loopRuns = false);

    Platform& platform_;
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, std::unique_ptr<Form>, std::less<>> loaded_;
    std::vector<std::unique_ptr<Form>> unloadedDuringEvent_;
    int eventDepth_ = 0;         // events under way, native ones and the core's
    int handlerDepth_ = 0;       // handlers under way
    std::exception_ptr failure_; // kept at the edge, until the outermost event is over
    bool looping_ = false;
    bool lastUnloaded_ = false; // the program ends once the event is over, unless a window is loaded again
    bool ended_ = false;        // by a failure, or the runtime going: nothing of the program runs any more
    int exitCode_ = 0;
};

} // namespace forms
