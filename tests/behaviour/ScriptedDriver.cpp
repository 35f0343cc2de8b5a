// The table of behaviour on the scripted backend: every case of cases.json, in-process, in a second or two.
#include "forms/core/Conventions.hpp"
#include "forms/core/Design.hpp"
#include "forms/core/Keys.hpp"
#include "forms/core/ScreenReader.hpp"
#include "forms/core/Utf16.hpp"
#include "forms/scripted/ScriptedPlatform.hpp"
#include "forms/text/LineBreaks.hpp"
#include "ui/Program.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using forms::utf8;
using nlohmann::json;
using scripted::ScriptedPlatform;
using scripted::ScriptedWindow;
using scripted::Twips;

// The scripted backend follows the Windows program's conventions: that is the program the others are
// measured against.
constexpr const char* platformName = "windows";
// Looked up in a case's "not" object to decide whether to skip it, and put in front of each
// failure message.
constexpr const char* runName = "scripted";

json readJson(const char* path) {
    std::ifstream in(path);
    // Checked first so that a wrong path is named in the error; parsing the unopened stream would
    // only report a syntax error.
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    return json::parse(in);
}

// Read at the first call and kept for the whole run, so the references handed out by this function
// and by conventions() stay valid.
const json& table() {
    static const json read = readJson(GROMFPAD_BEHAVIOUR_CASES);
    return read;
}

const json& conventions() {
    static const json read = readJson(GROMFPAD_CONVENTIONS).at("platforms").at(platformName);
    return read;
}

// Decodes well-formed UTF-8 without checking it; strings out of the JSON parser meet that, as it
// rejects bad sequences.
std::u16string utf16(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The number of bytes that follow the lead byte; it also sets the mask, 0x1F, 0x0F or
        // 0x07. For C3 A9: 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            point = point << 6 | (utf8[i + k] & 0x3F);
        i += extra + 1;
        if (point < 0x10000) {
            out += char16_t(point);
        } else {
            // Beyond the BMP a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, whose
            // upper ten bits give D83D and lower ten DE00.
            out += char16_t(0xD800 + ((point - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// What an expectation asks for here: a rule's "then" or "else" by this platform's convention, or the value.
const json& resolved(const json& value) {
    if (!value.is_object() || !value.contains("rule")) return value;
    // at() throws for a rule that the conventions do not have, so a misspelt name fails the case
    // instead of quietly choosing "else".
    return conventions().at(value["rule"].get<std::string>()).get<bool>() ? value.at("then")
                                                                          : value.at("else");
}

// The keys of a US keyboard that Shift makes type another character, unshifted and shifted, place by place.
constexpr std::u16string_view usUnshifted = u"1234567890-=[]\\;',./`", usShifted = u"!@#$%^&*()_+{}|:\"<>?~";

// What the key that types `unit` types with Shift held.
char16_t withShift(char16_t unit) {
    if (unit >= u'a' && unit <= u'z') return char16_t(unit - u'a' + u'A');
    // The two strings are matched by position, so they must keep the same length and order. Units
    // found in neither way, a space for example, come back unchanged.
    const std::size_t at = usUnshifted.find(unit);
    return at == std::u16string_view::npos ? unit : usShifted[at];
}

// The Latin letter a key stands for, 0 where it is none.
char16_t letterOf(char16_t unit) {
    const char16_t lower = forms::asciiLower(unit);
    return lower >= u'a' && lower <= u'z' ? lower : 0;
}

// A key of the table by its name ("Ctrl+Shift+Home", "Numpad+", "Shift+1") as a US keyboard reports it.
struct Key {
    forms::KeyEvent event;
    // Set for the keys in keyNamed's table that have a box key, such as the arrows, Home and F10;
    // empty for the rest. press() hands it over beside the event.
    std::optional<forms::BoxKey> boxKey;
};

// Strips the modifiers from the front, then tries the named keys, then the function keys, and
// takes what is left as a single character, possibly on the numeric pad.
Key keyNamed(std::string_view name) {
    using Name = forms::KeyEvent::Name;
    Key key;
    forms::KeyEvent& event = key.event;
    // The search starts at the second character, so a name that is just "+" survives: "Ctrl++"
    // becomes Ctrl and "+". In "Ctrl+Numpad+" the second round finds "Numpad", which is no
    // modifier, and stops.
    for (std::size_t plus; name.size() > 1 && (plus = name.find('+', 1)) != std::string_view::npos;) {
        const std::string_view modifier = name.substr(0, plus);
        if (modifier == "Ctrl")
            event.ctrl = true;
        else if (modifier == "Shift")
            event.shift = true;
        else if (modifier == "Alt")
            event.alt = true;
        else
            break; // "Numpad+"
        name.remove_prefix(plus + 1);
    }
    struct Named {
        std::string_view name;
        Name kind;
        std::optional<forms::BoxKey> boxKey;
    };
    static constexpr Named named[] = {
        {"Enter", Name::Enter, {}},
        {"Backspace", Name::Backspace, {}},
        {"Tab", Name::Tab, {}},
        {"Escape", Name::Escape, {}},
        {"Delete", Name::Other, {}},
        {"Insert", Name::Other, forms::BoxKey::Insert},
        {"Home", Name::Other, forms::BoxKey::Home},
        {"End", Name::Other, forms::BoxKey::End},
        {"PageUp", Name::Other, forms::BoxKey::PageUp},
        {"PageDown", Name::Other, forms::BoxKey::PageDown},
        {"ArrowLeft", Name::Other, forms::BoxKey::Left},
        {"ArrowRight", Name::Other, forms::BoxKey::Right},
        {"ArrowUp", Name::Other, forms::BoxKey::Up},
        {"ArrowDown", Name::Other, forms::BoxKey::Down},
        {"F10", Name::Other, forms::BoxKey::F10},
        {"Shift", Name::Other, {}},
        {"Ctrl", Name::Other, {}},
    };
    for (const Named& each : named)
        if (each.name == name) {
            event.name = each.kind;
            key.boxKey = each.boxKey;
            return key;
        }
    // Reached after the table, so F10 has already been given its box key. The length test lets a
    // plain "F" go on as a letter.
    if (name.size() > 1 && name[0] == 'F') {
        event.name = Name::Other; // the other function keys
        return key;
    }
    // Turned into its character so that it passes the one-character test below and is typed like
    // any other.
    if (name == "Space") name = " ";
    if (name.starts_with("Numpad")) {
        event.keypad = true;
        name.remove_prefix(6);
    }
    if (name.size() != 1) throw std::invalid_argument("no key named " + std::string(name));
    // Shift changes the character on the main keys only: "Shift+1" types "!", while
    // "Shift+Numpad1" still types "1".
    const char16_t typed = event.shift && !event.keypad ? withShift(char16_t(name[0])) : char16_t(name[0]);
    event.text = std::u16string(1, typed);
    event.letter = letterOf(typed);
    return key;
}

// A character as typed on a US keyboard: with Shift where it takes one.
Key keyTyping(char16_t unit) {
    Key key;
    key.event.text = std::u16string(1, unit);
    // Characters the US keyboard does not have count as unshifted, so typing them still sends a
    // key with their text.
    key.event.shift = (unit >= u'A' && unit <= u'Z') || usShifted.find(unit) != std::u16string_view::npos;
    key.event.letter = letterOf(unit);
    return key;
}

// The menu item found by the captions on its path, as they are shown ("File", "About").
const forms::MenuDesign& menuItem(const forms::WindowDesign& design, const json& path) {
    // Goes down one level for each caption, from the menu bar to the items of the last match. The
    // path needs at least one caption, since `found` is set only in the loop. The result points
    // into `design`, which must outlive it.
    const std::vector<forms::MenuDesign>* items = &design.menu;
    const forms::MenuDesign* found = nullptr;
    for (const json& caption : path) {
        auto match = std::find_if(items->begin(), items->end(), [&](const forms::MenuDesign& item) {
            return forms::readCaption(item.caption).shown == utf16(caption.get<std::string>());
        });
        if (match == items->end()) throw std::invalid_argument("no menu item " + path.dump());
        found = &*match;
        items = &match->items;
    }
    return *found;
}

// One program for one case, started in the constructor on a scripted platform of its own, so
// nothing carries over between cases. act() changes it from outside as a user would, and check()
// only reads.
class Driver {
public:
    Driver() {
        // The windows have to be defined before start() can be asked for one by name.
        ui::defineWindows(runtime_);
        runtime_.start(ui::startupWindow);
    }

    // The first key recognised decides what the action is; "by" only refines "menu" and "press",
    // with the mouse as default.
    void act(const json& action) {
        if (action.contains("type")) {
            // One key press for each UTF-16 unit, so a character outside the BMP arrives as two.
            for (char16_t unit : utf16(action["type"].get<std::string>()))
                press(keyTyping(unit));
        } else if (action.contains("keys")) {
            for (const json& name : action["keys"])
                press(keyNamed(name.get<std::string>()));
        } else if (action.contains("menu")) {
            chooseFromMenu(action["menu"], action.value("by", "mouse"));
        } else if (action.contains("press")) {
            pressButton(action["press"].get<std::string>(), action.value("by", "mouse"));
        } else if (action.contains("activate")) {
            platform_.activate(window(action["activate"]));
        } else if (action.contains("close")) {
            window(action["close"]).close(); // the close button, and Alt+F4, ask the window to close
        } else if (action.contains("resize")) {
            window("GromfPad").resizeOuter(twips(action["resize"][0]), twips(action["resize"][1]));
        } else if (action.contains("maximise")) {
            // Stands for a screen of 1024 by 768 pixels, which is 15360 by 11520 twips.
            window(action["maximise"]).maximise(twips(1024), twips(768));
        } else if (action.contains("minimise")) {
            window(action["minimise"]).minimise();
        } else if (action.contains("restore")) {
            window(action["restore"]).restore();
        } else if (action.contains("clipboard")) {
            platform_.setClipboard(utf16(action["clipboard"].get<std::string>()));
        } else {
            // An unknown action throws, so a misspelt one cannot pass as a step that did nothing.
            throw std::invalid_argument("no such action: " + action.dump());
        }
    }

    // Every expectation that does not hold, with what was expected and what was found.
    std::vector<std::string> check(const json& expect) const {
        std::vector<std::string> wrong;
        for (const auto& [what, value] : expect.items()) {
            // Only "copied" is rewritten: the table gives it with the program's line breaks, while
            // the clipboard holds the platform's.
            const json want = what == "copied" ? asCopied(resolved(value)) : resolved(value);
            const json got = read(what, want);
            // Mismatches are gathered instead of stopping at the first, so one run shows all that
            // is wrong after a step.
            if (got != want) wrong.push_back(what + ": expected " + want.dump() + ", got " + got.dump());
        }
        return wrong;
    }

private:
    // A twip is 1/1440 inch, so 15 of them make a pixel at 96 pixels to the inch.
    static Twips twips(const json& pixels) { return pixels.get<Twips>() * 15; }
    // The program's text as other programs read it from the clipboard: with the platform's line breaks.
    static json asCopied(const json& text) {
        const std::u16string lineBreak = utf16(conventions().at("clipboardLineBreak").get<std::string>());
        return utf8(forms::withLineBreaks(utf16(text.get<std::string>()), lineBreak));
    }

    // Where the window asked about is missing the answer is null, which a case can expect like any
    // value. `want` is passed on only for "windows", whose order is not compared.
    json read(const std::string& what, const json& want) const {
        ScriptedWindow* active = platform_.active();
        if (what == "text") return pad() ? json(utf8(pad()->state("Text1").text)) : json(nullptr);
        if (what == "windows") return shownCaptions(want);
        if (what == "active") return active ? json(utf8(active->design().caption)) : json(nullptr);
        if (what == "focus") return active ? focusName(*active) : json(nullptr);
        if (what == "copied") return utf8(platform_.clipboard());
        if (what == "menuOpen")
            return active && active->openedMenu()
                       ? json(utf8(forms::readCaption(active->openedMenu()->caption).shown))
                       : json(nullptr);
        // Both parts are needed: a quit request while a window is still loaded does not count as
        // ended.
        if (what == "ended") return platform_.quitRequested() && runtime_.loadedCount() == 0;
        if (what == "textArea") return fits() ? "fits" : "does not fit";
        if (what == "outerSize")
            return pad() ? json::array({pad()->outerWidth() / 15, pad()->outerHeight() / 15}) : json(nullptr);
        throw std::invalid_argument("no such expectation: " + what);
    }

    void press(const Key& key) {
        // Asked again for every key, because the one before may have opened or closed a window.
        ScriptedWindow* active = platform_.active();
        if (!active) throw std::logic_error("a key with no window to take it");
        active->key(key.event, key.boxKey);
    }

    void chooseFromMenu(const json& path, const std::string& by) {
        ScriptedWindow* active = platform_.active();
        if (!active) throw std::logic_error("a menu with no window");
        // A path of one caption is a menu title and opens it; a longer one ends at an item, which
        // is clicked.
        if (by == "mouse" && path.size() == 1) return active->openMenu(menuItem(active->design(), path).name);
        if (by == "mouse") return active->clickMenu(menuItem(active->design(), path).name);
        // Alt with the title's access key, then the item's.
        for (std::size_t depth = 0; depth < path.size(); ++depth) {
            // The path as far as this depth: for ["File", "About"] first ["File"], then both, so
            // that each level's own caption supplies its access key.
            const json prefix(path.begin(), path.begin() + std::ptrdiff_t(depth) + 1);
            const forms::Caption caption = forms::readCaption(menuItem(active->design(), prefix).caption);
            Key key = keyTyping(caption.accessKey());
            // Alt is held for the title only; once the menu is open the item's letter is pressed
            // alone.
            key.event.alt = depth == 0;
            press(key);
        }
    }

    void pressButton(const std::string& caption, const std::string& by) {
        ScriptedWindow* active = platform_.active();
        if (!active) throw std::logic_error("a button with no window");
        // For Enter and Space the caption is not looked at: the key goes to the active window, so
        // the case must have brought the focus to where the button will answer.
        if (by == "Enter") return press(keyNamed("Enter"));
        if (by == "Space") return press(keyNamed("Space"));
        for (const forms::ControlDesign& control : active->design().controls)
            if (control.kind == forms::ControlKind::CommandButton &&
                forms::readCaption(control.text).shown == utf16(caption))
                return active->clickButton(control.name);
        throw std::invalid_argument("no button " + caption);
    }

    ScriptedWindow* pad() const { return platform_.window("frmPad"); }

    ScriptedWindow& window(const json& caption) const {
        // Captions are compared with these two windows only; another window has to be added here
        // and in shownCaptions.
        for (const char* name : {"frmPad", "frmAbout"})
            if (ScriptedWindow* found = platform_.window(name);
                found && utf8(found->design().caption) == caption.get<std::string>())
                return *found;
        throw std::invalid_argument("no window captioned " + caption.dump());
    }

    // In the order the table lists them, where the same windows are open.
    json shownCaptions(const json& want) const {
        json shown = json::array();
        for (const char* name : {"frmPad", "frmAbout"})
            if (ScriptedWindow* found = platform_.window(name); found && found->visible())
                shown.push_back(utf8(found->design().caption));
        // When the same captions are open in another order, `want` itself is returned and compares
        // equal. Otherwise the true list goes back and appears in the message.
        if (want.is_array() && std::is_permutation(shown.begin(), shown.end(), want.begin(), want.end()))
            return want;
        return shown;
    }

    static json focusName(const ScriptedWindow& window) {
        if (window.focus() == forms::noControl) return nullptr;
        const forms::ControlDesign& focused = window.design().controls[window.focus()];
        // A text box has no caption to go by, so the name forms::textBoxName stands for it.
        if (focused.kind == forms::ControlKind::TextBox) return utf8(forms::textBoxName);
        return utf8(forms::readCaption(focused.text).shown);
    }

    // Text1 must be the window's outer size less fixed margins, never below zero. With an outer
    // width of 300 pixels, 4500 twips, and an "across" of 20, it has to be 4200 twips wide. It
    // reads the main window without a null test, so "textArea" belongs in steps where that window
    // is loaded.
    bool fits() const {
        const json& rule = table().at("textAreaFits");
        const ScriptedWindow::ControlState& text1 = pad()->state("Text1");
        return text1.width == std::max<Twips>(0, pad()->outerWidth() - rule.at("across").get<Twips>() * 15) &&
               text1.height == std::max<Twips>(0, pad()->outerHeight() - rule.at("down").get<Twips>() * 15);
    }

    // Declared before runtime_, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the platform outlives the runtime.
    ScriptedPlatform platform_;
    forms::Runtime runtime_{platform_};
};

class Behaviour : public testing::TestWithParam<std::size_t> {};

TEST_P(Behaviour, Case) {
    const json& testCase = table().at("cases").at(GetParam());
    const std::string name = testCase.at("name");
    // "not" maps a run's name to the reason for leaving the case out, which is printed with the
    // skip.
    if (testCase.contains("not") && testCase["not"].contains(runName))
        GTEST_SKIP() << "not run on " << runName << ": " << testCase["not"][runName].get<std::string>();
    Driver driver;
    int stepNumber = 0;
    for (const json& step : testCase.at("steps")) {
        ++stepNumber;
        // "do" and "expect" may each be missing: a step can only act or only check.
        for (const json& action : step.value("do", json::array()))
            driver.act(action);
        // ADD_FAILURE does not end the test, so later steps still run and may report failures that
        // follow from this one.
        for (const std::string& wrong : driver.check(step.value("expect", json::object())))
            ADD_FAILURE() << runName << ": \"" << name << "\", step " << stepNumber << ": " << wrong;
    }
}

std::string caseName(const testing::TestParamInfo<std::size_t>& info) {
    std::string name = table().at("cases").at(info.param).at("name");
    // Test names may hold only letters, digits and underscores. The number in front keeps names
    // apart that become equal by this replacement or by the cut to 80 characters.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return std::to_string(info.param + 1) + "_" + name.substr(0, 80);
}

// The range comes from the table's size, so a case added to the JSON file runs without a change
// here.
INSTANTIATE_TEST_SUITE_P(Table, Behaviour, testing::Range<std::size_t>(0, table().at("cases").size()),
                         caseName);

} // namespace
