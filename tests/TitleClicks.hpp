// The testbeds' main window that counts its File title's Click into Text1, so that a test can see it.
// The program binds no handler to mnuFile, so no user of it can tell whether opening the menu raised one.
#pragma once

#include "forms/core/Forms.hpp"
#include "ui/FrmPad.hpp"

#include <memory>
#include <string>

namespace testbed {

// frmPad whose Text1 reads "mnuFile Click N" after the N-th Click of the File title.
class TitleClicksPad final : public ui::FrmPad {
public:
    explicit TitleClicksPad(forms::Runtime& runtime) : FrmPad(runtime) {
        onClick("mnuFile", [this] {
            const std::string count = std::to_string(++clicks_);
            control("Text1").setText(u"mnuFile Click " + std::u16string(count.begin(), count.end()));
        });
    }

private:
    int clicks_ = 0;
};

// Makes frmPad the counting one; after ui::defineWindows, before the program starts.
inline void countTitleClicks(forms::Runtime& runtime) {
    runtime.define("frmPad", [](forms::Runtime& rt) { return std::make_unique<TitleClicksPad>(rt); });
}

} // namespace testbed
