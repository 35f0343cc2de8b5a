// The text area: blocks of lines in an editable element whose every edit is refused, and keys, input events
// and compositions as codes.
#include "TextBox.hpp"

#include "KeyCodes.hpp"
#include "forms/core/Conventions.hpp"

#include <climits>
#include <utility>

namespace forms::web {
namespace {

bool endsWithBreak(const text::Text& text) {
    return text.empty() || text.back() == u'\r' || text.back() == u'\n';
}

double number(val object, const char* property) { return object[property].as<double>(); }

std::u16string dataOf(val event) {
    val data = event["data"];
    return data.isString() ? data.as<std::u16string>() : std::u16string();
}

// Blocks of 10 lines in groups of 32: a key then lays out 10 lines, among 32 blocks, among the groups.
// Measured at 1 000 000 characters in lines: about 0.3 ms a key, against 0.7 ms for blocks of 100 lines
// side by side.
constexpr std::size_t linesPerBlock = 10;
constexpr std::size_t blocksPerGroup = 32;

} // namespace

TextBox::TextBox(val parent, std::u16string name, KeyPressed keyPressed)
    : keyPressed_(std::move(keyPressed)), box_(element("div", "textbox", parent)), end_(element("span")),
      composer_(element("span", "composer")), layout_(linesPerBlock), bars_(parent, box_) {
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
    box_.call<void>("append", composer_);
    addBlock();

    listeners_.on(box_, "keydown", [this](val event) { keyDown(event); });
    for (const char* keyGone : {"keyup", "blur"})
        listeners_.on(box_, keyGone, [this](val) { keyDown_ = false; });
    listeners_.on(box_, "beforeinput", [this](val event) { beforeInput(event); });
    listeners_.on(box_, "compositionstart", [this](val event) { compositionStart(event); });
    // What a change of the composition typed is raised once the browser has put the change in, when its
    // input event comes: the browser places the caret by counting characters from the text's start, and the
    // program's text must not change under that count.
    listeners_.on(box_, "compositionupdate", [this](val event) {
        if (composition_.active()) composed_ += composition_.follow(dataOf(event));
    });
    listeners_.on(box_, "compositionend", [this](val event) { compositionEnd(event); });
    listeners_.on(box_, "input", [this](val event) {
        if (!composition_.active()) {
            if (!event["isComposing"].as<bool>()) showAgain(); // whatever got past beforeinput is undone
            return;
        }
        if (!lastBlockIntact()) layout_.rebuild(text_, *this); // an emptied composition took nodes with it
        raise(std::exchange(composed_, {}));
    });
    for (const char* refused : {"paste", "cut", "drop"})
        listeners_.on(box_, refused, [](val event) { event.call<void>("preventDefault"); });
}

void TextBox::setText(text::Text text) {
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
    // Keys that an input method or an on-screen keyboard takes come back as its composition or its input
    // events. Any other key is answered here, or not at all: its input events (WebKit's Delete of a
    // selection is a deleteContentBackward) are its own.
    keyDown_ = false;
    if (event["isComposing"].as<bool>() || event["keyCode"].as<int>() == 229) return;
    keyDown_ = true;
    const KeyDown key{.key = event["key"].as<std::u16string>(),
                      .code = event["code"].as<std::u16string>(),
                      .shift = event["shiftKey"].as<bool>(),
                      .ctrl = event["ctrlKey"].as<bool>(),
                      .alt = event["altKey"].as<bool>(),
                      .meta = event["metaKey"].as<bool>(),
                      .altGraph = event.call<bool>("getModifierState", std::string("AltGraph"))};
    const KeyEvent pressed = keyEvent(key);
    const std::u16string codes = keyPressCodes(pressed);
    const bool copies =
        copiesFirst(codes) || (key.key == u"Insert" && insertCopies(key.shift, key.ctrl, key.alt));
    if (copies) document().call<bool>("execCommand", std::string("copy"));
    // Neither a copy of the browser's own after ours, nor one of Ctrl+Shift+Insert, which copies nothing.
    if (copies || (key.ctrl && key.key == u"Insert")) event.call<void>("preventDefault");
    if (codes.empty()) return; // the browser moves the caret or selects as usual
    // The browser's own select-all follows Ctrl+A's code where the platform's convention has it; every
    // other key that makes a character would insert it, or is a shortcut of the browser's that the program
    // answers.
    if (!selectsAllAfter(pressed, codes, webConventions)) event.call<void>("preventDefault");
    raise(codes);
}

void TextBox::beforeInput(val event) {
    const std::string type = event["inputType"].as<std::string>();
    if (type == "insertCompositionText") {
        // A composition cannot be stopped. It goes into the composer, out of sight; anything of it that lands
        // in the program's text is put right when it ends.
        val ranges = event.call<val>("getTargetRanges");
        for (int i = 0, count = ranges["length"].as<int>(); i < count; ++i)
            if (!composer_.call<bool>("contains", ranges[i]["startContainer"])) compositionStrayed_ = true;
        return;
    }
    event.call<void>("preventDefault");
    if (keyDown_) return;
    // While a composition lasts, what it reads says what was typed; Safari's commit of it
    // (insertFromComposition) and a keyboard's own insertText of it add nothing more.
    if (composition_.active()) {
        if (type == "insertText") raise(composition_.follow(dataOf(event)));
        return;
    }
    raise(inputCodes(type, dataOf(event)));
}

void TextBox::compositionStart(val event) {
    // The caret goes into the composer, even where the input method took a word of the text back into its
    // composition (an autocorrection): that word stays as the program made it.
    box_["classList"].call<void>("add", std::string("composing"));
    placeComposer();
    val::global("getSelection")().call<void>("collapse", composer_, 0);
    compositionStrayed_ = false;
    composition_.start(dataOf(event));
}

void TextBox::compositionEnd(val event) {
    // WebKit commits a character that its keyboard driver types as a composition it never started.
    const std::u16string codes = std::exchange(composed_, {}) +
                                 (composition_.active() ? composition_.follow(dataOf(event)) : dataOf(event));
    composition_.end();
    box_["classList"].call<void>("remove", std::string("composing"));
    composer_.call<void>("replaceChildren");
    // The text is put right before the last codes change it: a browser may have taken nodes of the last
    // block away with an emptied composition. Only a composition gone astray costs every block again.
    if (compositionStrayed_ || !lastBlockIntact())
        showAgain();
    else
        caretToEnd();
    raise(codes);
}

bool TextBox::lastBlockIntact() const {
    val last = blocks_.back();
    val shown = last["firstChild"];
    return box_.call<bool>("contains", last) && last["childNodes"]["length"].as<int>() == 2 &&
           last["lastChild"] == end_ && shown["nodeType"].as<int>() == 3 &&
           shown["length"].as<std::size_t>() == layout_.lastBlockLength();
}

void TextBox::raise(const std::u16string& codes) {
    for (char16_t code : codes)
        keyPressed_(code);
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
    // The caret stays inside a composition while it lasts: moving it would end the composition. The
    // composer follows the end of the text instead.
    if (composition_.active())
        placeComposer();
    else if (document()["activeElement"] == box_)
        val::global("getSelection")().call<void>("collapse", blocks_.back(), 1);
    bars_.changed();
}

void TextBox::placeComposer() {
    val end = end_.call<val>("getBoundingClientRect"), box = box_.call<val>("getBoundingClientRect");
    setStyle(composer_, "left",
             px(number(end, "left") - number(box, "left") - number(box_, "clientLeft") +
                number(box_, "scrollLeft")));
    setStyle(
        composer_, "top",
        px(number(end, "top") - number(box, "top") - number(box_, "clientTop") + number(box_, "scrollTop")));
    setStyle(composer_, "height", px(number(end, "height"))); // the caret's height, at the end of the text
}

void TextBox::clear() {
    box_.call<void>("replaceChildren", composer_);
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
