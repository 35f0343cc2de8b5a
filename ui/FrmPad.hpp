// frmPad: the main window, a plain-looking text pad whose text area answers every key with the letter cycle.
#pragma once

#include "forms/core/Forms.hpp"

namespace ui {

class FrmPad : public forms::Form {
public:
    static const forms::WindowDesign design;

    explicit FrmPad(forms::Runtime& runtime);

private:
    void formLoad();
    void formResize();
    void text1KeyPress(char16_t code);
    void mnuFileAboutClick();
    void mnuFileExitClick();
};

} // namespace ui
