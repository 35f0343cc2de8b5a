// The forms core: window lifetime, event dispatch and property access, the same on every backend.
#include "Forms.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace forms {
namespace {

[[noreturn]] void unknownName(std::string_view what, std::string_view name) {
    throw std::logic_error(std::string(what) + " \"" + std::string(name) + "\" does not exist");
}

} // namespace

Twips Control::width() const { return form_.controls_[index_].width; }

Twips Control::height() const { return form_.controls_[index_].height; }

void Control::setWidth(Twips width) { resize(std::max(width, Twips{0}), height()); }

void Control::setHeight(Twips height) { resize(width(), std::max(height, Twips{0})); }

bool Control::isTextBox() const { return form_.design_.controls[index_].kind == ControlKind::TextBox; }

// The core keeps the size the control took, which the screen's pixels may have rounded.
void Control::resize(Twips width, Twips height) {
    const ControlSize taken = form_.native_->setControlSize(index_, width, height);
    Form::ControlProperties& state = form_.controls_[index_];
    state.width = taken.width;
    state.height = taken.height;
}

// A caption's text is made when first asked for: a window that only shows its labels keeps no second copy.
const text::Text& Control::text() const {
    Form::ControlProperties& state = form_.controls_[index_];
    if (state.boxText) return *state.boxText;
    if (!isTextBox() && state.text.size() != state.caption.size()) state.text = text::Text(state.caption);
    return state.text;
}

// A text box keeps its text itself, as it shows it from there: a second copy of a long text would cost
// memory, and time on every key.
void Control::setText(text::Text text) {
    Form::ControlProperties& state = form_.controls_[index_];
    if (isTextBox()) {
        state.text = {};
        state.boxText = &form_.native_->setTextBoxText(index_, std::move(text));
        return;
    }
    state.caption = text.str();
    state.text = std::move(text);
    form_.native_->setControlCaption(index_, state.caption);
}

namespace {

std::unique_ptr<NativeWindow> createWindow(Platform& platform, const WindowDesign& design,
                                           WindowEvents& events) {
    requireBuildable(design);
    return platform.createWindow(design, events);
}

} // namespace

Form::Form(Runtime& runtime, const WindowDesign& design)
    : runtime_(runtime), design_(design), controls_(propertiesOf(design)),
      native_(createWindow(runtime.platform(), design, *this)), keyPress_(design.controls.size()) {}

// The native window goes first, while everything it may still report to is whole; it raises nothing now.
Form::~Form() {
    unloaded_ = true;
    native_.reset();
}

// As the window is built: at the designed size, with the designed text.
std::vector<Form::ControlProperties> Form::propertiesOf(const WindowDesign& design) {
    std::vector<ControlProperties> states;
    states.reserve(design.controls.size());
    for (const ControlDesign& control : design.controls) {
        const bool textBox = control.kind == ControlKind::TextBox;
        states.push_back({control.width, control.height, textBox ? std::u16string() : control.text,
                          textBox ? text::Text(control.text) : text::Text(), nullptr});
    }
    return states;
}

Control Form::control(std::string_view name) {
    const std::size_t index = controlIndex(design_, name);
    if (index == noControl) unknownName("control", design_.name + "." + std::string(name));
    return Control(*this, index);
}

void Form::onKeyPress(std::string_view control, std::function<void(char16_t)> handler) {
    const std::size_t index = controlIndex(design_, control);
    if (index == noControl) unknownName("control", control);
    keyPress_[index] = std::move(handler);
}

void Form::onClick(std::string_view item, std::function<void()> handler) {
    if (!findControl(design_, item) && !findMenuItem(design_, item))
        unknownName("control or menu item", item);
    click_.insert_or_assign(std::string(item), std::move(handler));
}

void Form::raiseLoad() {
    if (load_) runtime_.dispatch(load_);
}

void Form::raiseResize() {
    if (resize_) runtime_.dispatch(resize_);
}

void Form::show() {
    native_->show();
    if (!shown_) {
        shown_ = true;
        raiseResize();
    }
}

// Sizes change while the native window is being built, before it is ours to read: Resize starts with Show.
void Form::resized() {
    if (shown_ && !unloaded_) raiseResize();
}

// The codes of one key that follow the one whose handler unloaded the window have nowhere to go.
void Form::keyPress(std::size_t control, char16_t code) {
    if (!unloaded_ && control < keyPress_.size() && keyPress_[control])
        runtime_.dispatch([&] { keyPress_[control](code); });
}

void Form::click(std::string_view item) {
    if (unloaded_) return;
    if (auto handler = click_.find(item); handler != click_.end()) runtime_.dispatch(handler->second);
}

void Form::closeRequested() {
    if (!unloaded_) runtime_.dispatch([this] { runtime_.unload(design_.name); });
}

// One event under way, native or the core's own. The outermost one, as it ends, settles what happened in
// all of them: events raised meanwhile (by the windows going) nest inside it.
class Runtime::Event {
public:
    explicit Event(Runtime& runtime) : runtime_(runtime) { ++runtime_.eventDepth_; }
    ~Event() {
        if (runtime_.eventDepth_ == 1) runtime_.eventsOver();
        --runtime_.eventDepth_;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

private:
    Runtime& runtime_;
};

Runtime::Runtime(Platform& platform) : platform_(platform) { platform_.connect(this); }

// Nothing of the program runs while the windows go, and the platform's events no longer reach the core.
Runtime::~Runtime() {
    ended_ = true;
    ++eventDepth_;
    destroyAll();
    platform_.connect(nullptr);
}

void Runtime::define(std::string name, Factory factory) {
    factories_.insert_or_assign(std::move(name), std::move(factory));
}

Form& Runtime::load(std::string_view name) {
    if (auto loaded = loaded_.find(name); loaded != loaded_.end()) return *loaded->second;
    auto factory = factories_.find(name);
    if (factory == factories_.end()) unknownName("window", name);
    try {
        Form& built = *loaded_.emplace(std::string(name), factory->second(*this)).first->second;
        built.raiseLoad();
        return built;
    } catch (...) {
        discard(name, true);
        throw;
    }
}

bool Runtime::isLoaded(std::string_view name) const { return loaded_.find(name) != loaded_.end(); }

// The first showing raises the first Resize, which lays the window out: until then it is not whole.
void Runtime::show(std::string_view name) {
    Form& shown = load(name);
    if (shown.shown_) return shown.show();
    try {
        shown.show();
    } catch (...) {
        discard(name, true);
        throw;
    }
}

// An unload outside any event is an event of its own: the window goes as it returns.
void Runtime::unload(std::string_view name) {
    Event event(*this);
    if (discard(name) && loaded_.empty()) lastUnloaded_ = true;
}

bool Runtime::discard(std::string_view name, bool halfBuilt) {
    auto loaded = loaded_.find(name);
    if (loaded == loaded_.end()) return false;
    std::unique_ptr<Form> form = std::move(loaded->second);
    loaded_.erase(loaded);
    form->unloaded_ = true;
    if (!halfBuilt && eventDepth_ > 0) unloadedDuringEvent_.push_back(std::move(form));
    return true;
}

// Destroying a window may raise events that unload more: each round takes the list out first, so that no
// window is destroyed twice and none is added to a list being emptied.
void Runtime::destroyUnloaded() {
    while (!unloadedDuringEvent_.empty())
        std::exchange(unloadedDuringEvent_, {}).clear();
}

void Runtime::destroyAll() {
    while (!loaded_.empty() || !unloadedDuringEvent_.empty()) {
        for (auto& [name, form] : loaded_)
            form->unloaded_ = true;
        std::exchange(loaded_, {}).clear();
        destroyUnloaded();
    }
}

void Runtime::eventsOver() {
    destroyUnloaded();
    if (failure_) {
        try {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        } catch (const std::exception& failure) {
            fail(failure, looping_);
        }
        return;
    }
    // Only now, with the window destroyed: a window loaded again meanwhile keeps the program going.
    if (std::exchange(lastUnloaded_, false) && loaded_.empty()) platform_.quit();
}

void Runtime::handle(const std::function<void()>& nativeEvent) noexcept {
    Event event(*this);
    try {
        nativeEvent();
    } catch (const std::exception&) {
        if (!failure_) failure_ = std::current_exception();
    } catch (...) {
        if (!failure_)
            failure_ = std::make_exception_ptr(std::runtime_error("an event ended in an unknown exception"));
    }
}

void Runtime::start(std::string_view startupWindow) {
    Event event(*this);
    platform_.prepare();
    show(startupWindow);
}

int Runtime::run(std::string_view startupWindow) {
    try {
        start(startupWindow);
    } catch (const std::exception& failure) {
        return fail(failure);
    }
    return runLoop();
}

int Runtime::runLoop() {
    looping_ = !loaded_.empty() && !ended_;
    try {
        if (looping_ && platform_.runLoop()) looping_ = false;
        return exitCode_;
    } catch (const std::exception& failure) {
        looping_ = false;
        return fail(failure);
    }
}

int Runtime::fail(const std::exception& failure, bool loopRuns) {
    if (ended_) return 1;
    ended_ = true;
    exitCode_ = 1;
    looping_ = false;
    // Every window goes before the report, none half-built or half-painted behind it, and nothing of the
    // program runs any more. Only then does the loop end: a quit pending would close the report at once.
    ++eventDepth_;
    destroyAll();
    --eventDepth_;
    platform_.reportFailure(failure.what(), true);
    if (loopRuns) platform_.quit();
    return 1;
}

void Runtime::dispatch(const std::function<void()>& handler) {
    if (failure_ || ended_) return; // the program is ending: nothing more of it runs
    struct Handling {
        int& depth;
        explicit Handling(int& d) : depth(++d) {}
        ~Handling() { --depth; }
    };
    const bool fromTheUser = looping_ && handlerDepth_ == 0;
    try {
        Event event(*this);
        Handling handling(handlerDepth_);
        handler();
    } catch (const std::runtime_error& failure) {
        // By now a window half-built in the event is destroyed.
        if (!fromTheUser) throw;
        platform_.reportFailure(failure.what(), false);
    }
}

} // namespace forms
