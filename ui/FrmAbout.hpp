// frmAbout: the credits window over its dark backdrop, closed by its OK button.
#pragma once

#include "forms/core/Forms.hpp"

namespace ui {

class FrmAbout : public forms::Form {
public:
    static const forms::WindowDesign design;

    explicit FrmAbout(forms::Runtime& runtime);

private:
    void command1Click();
};

} // namespace ui
