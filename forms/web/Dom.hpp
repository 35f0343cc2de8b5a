// The page as the backend speaks to it: elements built from C++, and event listeners that call back in.
#pragma once

#include <emscripten/val.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {
class Platform;
}

namespace forms::web {

using emscripten::val;

// A box on the page, in CSS pixels.
struct Rect {
    double left, top, width, height;
    bool operator==(const Rect&) const = default;
};

val document();
// A new element of that tag, with a class where one is given, appended to the parent where one is given.
val element(const char* tag, const char* className = nullptr, val parent = val::undefined());
void setText(val node, const std::u16string& text);
std::string px(double pixels);
// A caption as it reads (forms/core/Design.hpp), its access key underlined; returns that key in lower case (0
// where there is none).
char16_t appendCaption(val parent, const std::u16string& caption);
void setHidden(val node, bool hidden);
void setAttribute(val node, const char* name, const std::string& value);
void setAttribute(val node, const char* name, const std::u16string& value);
void setStyle(val node, const char* property, const std::string& value);
// A line on the browser's console, as a warning: where a developer looks for why the program failed.
void warnOnConsole(const std::string& text);

// Event listeners that call into the program, removed when their owner goes.
class Listeners {
public:
    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;
    ~Listeners();

    void on(val target, const char* type, std::function<void(val event)> handler, bool capture = false);
    // Called with the target whenever a ResizeObserver sees its size change, and once when it starts.
    void observeSize(val target, std::function<void(val target)> handler);

private:
    std::vector<int> ids_;
    std::vector<val> removers_;
};

// The platform whose edge (forms/core/Platform.hpp) every listener's call goes through: a listener is where
// the browser's events enter the program, and nothing above it would catch an exception.
void enterThrough(const Platform& platform);

} // namespace forms::web
