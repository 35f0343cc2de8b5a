// The page's desktop: its windows' order and activation, the end of the program, and its start.
#include "WebPlatform.hpp"

#include "WebWindow.hpp"
#include "forms/core/FailureText.hpp"
#include "forms/core/Utf16.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace forms::web {
namespace {

val byId(const char* id) { return document().call<val>("getElementById", std::string(id)); }

std::u16string widened(const char* text) {
    // The program's messages are ASCII; anything else would show as it is, unit by unit.
    std::u16string wide;
    for (const char* at = text; *at; ++at)
        wide += char16_t(static_cast<unsigned char>(*at));
    return wide;
}

} // namespace

WebPlatform::WebPlatform(const Identity& program)
    : program_(program), desktop_(byId("desktop")), taskbar_(byId("taskbar")) {
    if (desktop_.isNull() || taskbar_.isNull())
        throw std::runtime_error("the page has no desktop (#desktop) or task bar (#taskbar)");
    enterThrough(*this);
    listeners_.on(val::global("window"), "resize", [this](val) { desktopResized(); });
    // A phone's keyboard or browser bar may cover part of the page without resizing it.
    val viewport = val::global("visualViewport");
    if (!viewport.isUndefined() && !viewport.isNull()) {
        listeners_.on(viewport, "resize", [this](val) { desktopResized(); });
        listeners_.on(viewport, "scroll", [this](val) { desktopResized(); });
    }
}

Rect WebPlatform::visibleArea() const {
    const double width = desktop_["clientWidth"].as<double>(), height = desktop_["clientHeight"].as<double>();
    val viewport = val::global("visualViewport");
    // A pinch zoom shows less of the page on purpose: the windows stay as they are under it.
    if (viewport.isUndefined() || viewport.isNull() || std::abs(viewport["scale"].as<double>() - 1) > 0.01)
        return {0, 0, width, height};
    val box = desktop_.call<val>("getBoundingClientRect");
    const double left = viewport["offsetLeft"].as<double>() - box["left"].as<double>();
    const double top = viewport["offsetTop"].as<double>() - box["top"].as<double>();
    const double right = std::min(width, std::floor(left + viewport["width"].as<double>()));
    const double bottom = std::min(height, std::floor(top + viewport["height"].as<double>()));
    const double shownLeft = std::clamp(std::ceil(left), 0.0, width);
    const double shownTop = std::clamp(std::ceil(top), 0.0, height);
    return {shownLeft, shownTop, std::max(0.0, right - shownLeft), std::max(0.0, bottom - shownTop)};
}

void WebPlatform::prepare() {}

std::unique_ptr<NativeWindow> WebPlatform::createWindow(const WindowDesign& design, WindowEvents& events) {
    auto window = std::make_unique<WebWindow>(*this, design, events);
    windows_.insert(windows_.begin(), window.get());
    return window;
}

void WebPlatform::activate(WebWindow& window) {
    if (active_ == &window && windows_.back() == &window) return;
    std::erase(windows_, &window);
    windows_.push_back(&window);
    for (std::size_t i = 0; i < windows_.size(); ++i)
        windows_[i]->setLayer(int(i) + 1);
    if (active_) active_->setActive(false);
    active_ = &window;
    window.setActive(true);
}

void WebPlatform::deactivate(WebWindow& window) {
    if (active_ != &window) return;
    window.setActive(false);
    active_ = nullptr;
    for (auto next = windows_.rbegin(); next != windows_.rend(); ++next) {
        if (*next == &window || !(*next)->isShown()) continue;
        (*next)->show(); // comes to the front with the focus where it was
        return;
    }
}

void WebPlatform::forget(WebWindow& window) {
    deactivate(window);
    std::erase(windows_, &window);
}

void WebPlatform::desktopResized() {
    // A window's Resize may open another or bring one forward, which changes the list: it is walked from a
    // copy. None of them goes before the event is over.
    const std::vector<WebWindow*> windows = windows_;
    for (WebWindow* window : windows)
        window->desktopResized();
}

void WebPlatform::reportFailure(const char* what, bool programEnds) {
    warnOnConsole(failureText(program_.fileName, what, programEnds));
    const std::u16string told = widened(failureText(utf8(program_.name), what, programEnds).c_str());
    if (programEnds) return showEnded(told);

    val box = element("div", "message", desktop_);
    setAttribute(box, "role", std::string("alertdialog"));
    setAttribute(box, "aria-label", program_.name);
    setText(element("p", nullptr, box), told);
    val ok = element("button", "button", box);
    setText(ok, u"OK");
    // Such a message is rare (a window that could not be built): its listener stays with the platform's.
    listeners_.on(ok, "click", [box](val) { box.call<void>("remove"); });
    ok.call<void>("focus");
}

void WebPlatform::quit() { showEnded(u""); }

// The page outlives the program: it says so, and a new start is a fresh page, as a new process would be.
void WebPlatform::showEnded(const std::u16string& why) {
    if (!byId("ended").isNull()) return;
    val ended = element("div", "ended", desktop_);
    setAttribute(ended, "id", std::string("ended"));
    setAttribute(ended, "role", std::string("status"));
    setText(element("p", nullptr, ended), program_.name + u" has ended.");
    if (!why.empty()) setText(element("p", nullptr, ended), why);
    val again = element("button", "button", ended);
    setAttribute(again, "type", std::string("button"));
    setText(again, u"Start " + program_.name + u" again");
    listeners_.on(again, "click", [](val) { val::global("location").call<void>("reload"); });
    again.call<void>("focus");
}

bool WebPlatform::runLoop() { return false; }

} // namespace forms::web
