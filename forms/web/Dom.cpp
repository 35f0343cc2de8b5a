// Elements, captions and listeners: the backend's few ways into the page.
#include "Dom.hpp"

#include "forms/core/Design.hpp"
#include "forms/core/Platform.hpp"
#include "forms/core/Utf16.hpp"

#include <emscripten/bind.h>

#include <algorithm>
#include <map>
#include <utility>

namespace forms::web {
namespace {

// By listener: a tree rather than a hash table, smaller in the page's wasm; a look-up among the page's
// listeners is a handful of comparisons.
std::map<int, std::function<void(val)>>& handlers() {
    static std::map<int, std::function<void(val)>> registered;
    return registered;
}

const Platform* entry = nullptr;

// Counts up and is not reset, so a late event for a removed listener cannot reach the handler of a
// newer one.
int nextId = 1;

// Called by the page for every event a listener hears: one native event, through the core's edge. The
// handler runs in place, as its listener goes only once the event is over.
void domEvent(int id, val event) {
    const auto hear = [&] {
        if (auto found = handlers().find(id); found != handlers().end()) found->second(event);
    };
    if (entry)
        entry->handleEvent(hear);
    else
        hear();
}

} // namespace

val document() { return val::global("document"); }

val element(const char* tag, const char* className, val parent) {
    val made = document().call<val>("createElement", std::string(tag));
    if (className) made.set("className", std::string(className));
    if (!parent.isUndefined()) parent.call<void>("append", made);
    return made;
}

void setText(val node, const std::u16string& text) { node.set("textContent", text); }

// The fraction is cut off, not rounded: 12.9 gives "12px".
std::string px(double pixels) { return std::to_string(static_cast<long>(pixels)) + "px"; }

char16_t appendCaption(val parent, const std::u16string& caption) {
    const Caption read = readCaption(caption);
    const std::u16string& shown = read.shown;
    // With "Save as" shown and the key at 5, the parent gets "Save ", an underlined "a" and "s". A
    // position past the end is cut to the length, so the whole caption goes in as plain text and 0
    // comes back.
    const std::size_t at = std::min(read.accessKeyAt, shown.size());
    if (at > 0) parent.call<void>("append", shown.substr(0, at));
    if (at == shown.size()) return 0;
    setText(element("u", nullptr, parent), shown.substr(at, 1));
    if (at + 1 < shown.size()) parent.call<void>("append", shown.substr(at + 1));
    return read.accessKey();
}

void setHidden(val node, bool hidden) { node.set("hidden", hidden); }

void setAttribute(val node, const char* name, const std::string& value) {
    node.call<void>("setAttribute", std::string(name), value);
}

void setAttribute(val node, const char* name, const std::u16string& value) {
    node.call<void>("setAttribute", std::string(name), value);
}

// Through the element's style object, which a page's Content-Security-Policy allows, unlike a style
// attribute.
void setStyle(val node, const char* property, const std::string& value) {
    node["style"].call<void>("setProperty", std::string(property), value);
}

void warnOnConsole(const std::string& text) { val::global("console").call<void>("warn", text); }

Listeners::~Listeners() {
    // Handlers go first, so an event that comes while the page's listeners are being taken off
    // finds no id and is dropped.
    for (int id : ids_)
        handlers().erase(id);
    for (val& remove : removers_)
        remove();
}

void Listeners::on(val target, const char* type, std::function<void(val)> handler, bool capture) {
    const int id = nextId++;
    handlers().emplace(id, std::move(handler));
    ids_.push_back(id);
    // The page's function gives back another that takes the listener off again, which the
    // destructor calls.
    removers_.push_back(val::module_property("listen")(target, std::string(type), id, capture));
}

void Listeners::observeSize(val target, std::function<void(val)> handler) {
    const int id = nextId++;
    // In the table before observing starts, since the first call comes with the start.
    handlers().emplace(id, std::move(handler));
    ids_.push_back(id);
    removers_.push_back(val::module_property("observeSize")(target, id));
}

void enterThrough(const Platform& platform) { entry = &platform; }

EMSCRIPTEN_BINDINGS(forms_dom) { emscripten::function("domEvent", &domEvent); }

} // namespace forms::web
