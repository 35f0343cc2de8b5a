// A window of the page's desktop built from a window design: its frame, title bar, menu bar and controls.
// Moved by its title bar, sized by its edges, maximised, minimised to the task bar and restored; kept
// wholly where the user sees the desktop, however small the screen.
#pragma once

#include "Dom.hpp"
#include "MenuBar.hpp"
#include "TextBox.hpp"
#include "forms/core/Platform.hpp"
#include "forms/core/Scale.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace forms::web {

class WebPlatform;

class WebWindow final : public NativeWindow {
public:
    // Built hidden; throws std::runtime_error naming what cannot be built.
    WebWindow(WebPlatform& platform, const WindowDesign& design, WindowEvents& events);
    ~WebWindow() override;

    void show() override;
    Twips outerWidth() const override;
    Twips outerHeight() const override;
    ControlSize setControlSize(std::size_t control, Twips width, Twips height) override;
    void setControlCaption(std::size_t control, const std::u16string& caption) override;
    const text::Text& setTextBoxText(std::size_t textBox, text::Text text) override;

    // For the platform.
    void setActive(bool active);
    void setLayer(int layer);
    bool isShown() const { return shown_ && !minimised_; }
    void desktopResized();

private:
    struct Control {
        const ControlDesign* design;
        val element;
        std::unique_ptr<TextBox> textBox;
    };
    struct Drag {
        double x, y; // where the pointer went down
        Rect from;
        int edges; // what the drag moves: the whole window, or some of its edges
    };
    // A press that sizes the window only once it moves.
    struct Pressed {
        int pointer;
        double x, y;
        int edges;
    };

    void buildTitleBar();
    void buildControls();
    void buildGrips();
    val buildControl(Control& control);
    void place(const Control& control, const PixelBox& box);
    void applyRect();
    void setRect(Rect rect);
    void framePressed(val event);
    void pointerMoved(val event);
    void startDrag(val event, int edges);
    void drag(val event);
    double reach() const;
    Rect keptOnDesktop(Rect rect) const;
    void fitShrink();
    void maximise();
    void minimise();
    void restore();
    void toggleMaximised();
    void fromTaskbar();
    void keyDown(val event);
    void keyUp(val event);
    void focusFirst();
    void moveFocus(val event);
    Rect frameAllowance() const;

    WebPlatform& platform_;
    const WindowDesign& design_;
    WindowEvents& events_;
    const Scale scale_{96}; // CSS pixels: 15 twips to the pixel
    val frame_, titleBar_, client_ = val::null(), maximiseButton_ = val::null(), taskButton_ = val::null();
    std::unique_ptr<MenuBar> menuBar_;
    std::vector<Control> controls_;                 // in the design's order
    std::vector<std::pair<val, char16_t>> buttons_; // push buttons and their access letters
    val lastFocus_ = val::null();
    Rect rect_{}, restored_{};
    double shrink_ = 1; // a window of a fixed size is drawn smaller where the desktop cannot hold it
    bool shown_ = false, maximised_ = false, minimised_ = false, altAlone_ = false;
    std::optional<Drag> drag_;
    std::optional<Pressed> pressed_;
    Listeners listeners_;
};

} // namespace forms::web
