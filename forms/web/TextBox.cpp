// The text area: blocks of lines in an editable element whose every edit is refused, and keys as codes.
#include "TextBox.hpp"

#include "KeyCodes.hpp"

#include <climits>
#include <utility>

namespace forms::web {
namespace {

bool endsWithBreak(const std::u16string& text) {
    return text.empty() || text.back() == u'\r' || text.back() == u'\n';
}

double number(val object, const char* property) { return object[property].as<double>(); }

// Blocks of 10 lines in groups of 32: a key then lays out 10 lines, among 32 blocks, among the groups.
// Measured at 1 000 000 characters in lines: about 0.3 ms a key, against 0.7 ms for blocks of 100 lines
// side by side.
constexpr std::size_t linesPerBlock = 10;
constexpr std::size_t blocksPerGroup = 32;

} // namespace

TextBox::TextBox(val parent, std::u16string name, KeyPressed keyPressed)
    : keyPressed_(std::move(keyPressed)), box_(element("div", "textbox", parent)), end_(element("span")),
      layout_(linesPerBlock), bars_(parent, box_) {
    // Editable, so that the browser gives it a caret that moves and a selection; every edit is refused
    // below, so only the program changes the text.
    setAttribute(box_, "contenteditable", std::string("true"));
    setAttribute(box_, "role", std::string("textbox"));
    setAttribute(box_, "aria-multiline", std::string("true"));
    setAttribute(box_, "aria-readonly", std::string("true"));
    setAttribute(box_, "aria-label", name);
    setAttribute(box_, "spellcheck", std::string("false"));
    setAttribute(box_, "autocapitalize", std::string("off"));
    setAttribute(box_, "autocorrect", std::string("off"));
    setAttribute(box_, "translate", std::string("no"));
    addBlock();

    listeners_.on(box_, "keydown", [this](val event) { keyDown(event); });
    listeners_.on(box_, "beforeinput", [this](val event) { beforeInput(event); });
    listeners_.on(box_, "compositionend", [this](val event) { compositionEnd(event); });
    // Whatever got past beforeinput all the same is undone.
    listeners_.on(box_, "input", [this](val event) {
        if (!event["isComposing"].as<bool>()) showAgain();
    });
    for (const char* refused : {"paste", "cut", "drop"})
        listeners_.on(box_, refused, [](val event) { event.call<void>("preventDefault"); });
}

void TextBox::setText(std::u16string text) {
    layout_.change(text_, text, *this);
    text_ = std::move(text);
    caretToEnd();
}

void TextBox::focus() {
    val options = val::object();
    options.set("preventScroll", true);
    box_.call<void>("focus", options);
    val selection = val::global("getSelection")();
    if (!box_.call<bool>("contains", selection["anchorNode"])) caretToEnd();
}

void TextBox::keyDown(val event) {
    // Keys that belong to an input method's composition come back as its commit.
    if (event["isComposing"].as<bool>() || event["keyCode"].as<int>() == 229) return;
    const KeyDown key{.key = event["key"].as<std::u16string>(),
                      .code = event["code"].as<std::u16string>(),
                      .ctrl = event["ctrlKey"].as<bool>(),
                      .alt = event["altKey"].as<bool>(),
                      .meta = event["metaKey"].as<bool>(),
                      .altGraph = event.call<bool>("getModifierState", std::string("AltGraph"))};
    const std::u16string codes = keyCodes(key);
    // Copying comes first: the code that Ctrl+C also produces changes the text, and the new text moves the
    // caret to the end, which would leave no selection to copy.
    const bool copies = (key.ctrl && !key.alt && codes == u"\x03") || (key.ctrl && key.key == u"Insert");
    if (copies) {
        document().call<bool>("execCommand", std::string("copy"));
        event.call<void>("preventDefault");
    }
    if (codes.empty()) return; // the browser moves the caret or selects as usual
    // Ctrl+A still selects everything after its code, as a desktop text box does; every other key that
    // makes a character would insert it, or is a shortcut of the browser's that the program answers.
    if (codes != u"\x01") event.call<void>("preventDefault");
    raise(codes);
}

void TextBox::beforeInput(val event) {
    const std::string type = event["inputType"].as<std::string>();
    // A composition cannot be stopped; it is undone when it ends, and its commit raised.
    if (type == "insertCompositionText") return;
    event.call<void>("preventDefault");
    // Characters that come without a keydown of their own: a dead key's result, an on-screen keyboard.
    if (type == "insertText" && event["data"].isString()) raise(event["data"].as<std::u16string>());
}

void TextBox::compositionEnd(val event) {
    showAgain();
    if (event["data"].isString()) raise(event["data"].as<std::u16string>());
}

void TextBox::raise(const std::u16string& codes) {
    // The box may go with its window during any of the codes: what the loop needs is its own.
    const KeyPressed keyPressed = keyPressed_;
    for (char16_t code : codes)
        if (!keyPressed(code)) return;
}

void TextBox::showAgain() {
    layout_.rebuild(text_, *this);
    caretToEnd();
}

// The caret after the text's last character, and that place scrolled into view: at the bottom, and at the
// right end of the last line. Finding that end from a mark costs no more than the layout itself; asking the
// text for the place of its last character measures the whole line again.
void TextBox::caretToEnd() {
    box_.set("scrollTop", number(box_, "scrollHeight"));
    if (endsWithBreak(text_)) {
        box_.set("scrollLeft", 0);
    } else {
        const double caret = number(end_.call<val>("getBoundingClientRect"), "left");
        const double left =
            number(box_.call<val>("getBoundingClientRect"), "left") + number(box_, "clientLeft");
        const double width = number(box_, "clientWidth");
        constexpr double margin = 8; // room for the caret itself, and a glimpse of what comes next
        if (caret + margin > left + width)
            box_.set("scrollLeft", number(box_, "scrollLeft") + caret + margin - (left + width));
        else if (caret - margin < left)
            box_.set("scrollLeft", number(box_, "scrollLeft") - (left - caret + margin));
    }
    if (document()["activeElement"] == box_)
        val::global("getSelection")().call<void>("collapse", blocks_.back(), 1);
    bars_.changed();
}

void TextBox::clear() {
    box_.call<void>("replaceChildren");
    blocks_.clear();
    groups_.clear();
}

void TextBox::addBlock() {
    if (blocks_.size() % blocksPerGroup == 0) groups_.push_back(element("div", "group", box_));
    val block = element("div", "block", groups_.back());
    block.call<void>("append", document().call<val>("createTextNode", std::string()), end_);
    blocks_.push_back(block);
}

void TextBox::removeLastBlock() {
    blocks_.back().call<void>("remove");
    blocks_.pop_back();
    if (blocks_.size() % blocksPerGroup == 0) {
        groups_.back().call<void>("remove");
        groups_.pop_back();
    }
    blocks_.back().call<void>("append", end_);
}

void TextBox::appendToLastBlock(std::u16string_view shown) {
    blocks_.back()["firstChild"].call<void>("appendData", std::u16string(shown));
}

void TextBox::truncateLastBlock(std::size_t shownLength) {
    // A count past the end deletes to the end: the text node's length need not be asked for.
    blocks_.back()["firstChild"].call<void>("deleteData", static_cast<int>(shownLength), INT_MAX);
}

} // namespace forms::web
