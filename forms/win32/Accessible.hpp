// What a screen reader reads of a window: the program's own MSAA objects for its client area and for each
// of its controls, windowless ones included, answered through WM_GETOBJECT in the design's tab order.
#pragma once

#include "Context.hpp"
#include "Controls.hpp"
#include "Windows.hpp"

#include <oaidl.h>

#include <cstddef>
#include <vector>

namespace forms::win32 {

class AccessibleObject;

// One window's tree: its client area, whose children are the controls a sighted user reads (lines and
// pictures that tell nothing are decoration and left out), each as an object of its own. Every object asks
// the tree afresh, so that it always tells the window as it is now.
class AccessibleTree {
public:
    // The controls stay where they are for the tree's life; each control's window is made already.
    AccessibleTree(Context& context, HWND window, const WindowDesign& design,
                   const std::vector<NativeControl>& controls);
    // Disconnects every object it handed out, from this process's holders and from other processes':
    // none outlives the window, however long a screen reader holds on to it.
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    // The answer to WM_GETOBJECT sent to the window (control null) or to one of its controls' windows;
    // 0 where the system answers (other objects than the client area, or no oleacc.dll).
    LRESULT answer(const NativeControl* control, WPARAM wParam, LPARAM lParam);

    // Tells screen readers that a windowless control's caption changed.
    void nameChanged(const NativeControl& control);

    // The objects alive in the process, for the testbed's count of what is left behind.
    static long liveObjects();

private:
    friend class AccessibleObject;

    struct Node {
        const NativeControl* control; // null for the client area
        AccessibleObject* object = nullptr;
    };

    std::size_t childCount() const { return nodes_.size() - 1; }
    // Node 0 is the client area, nodes 1 on its children; the objects are made on first use.
    AccessibleObject* object(std::size_t node); // null where there is no memory for it
    HWND windowOf(std::size_t node) const;      // the control's own window, or the window's for the others

    // Texts as the caller's to free; null where there is none.
    long role(std::size_t node) const;
    BSTR name(std::size_t node) const;
    BSTR value(std::size_t node) const;
    long state(std::size_t node) const;
    BSTR shortcut(std::size_t node) const;
    bool hasDefaultAction(std::size_t node) const;
    void doDefaultAction(std::size_t node) const;
    bool takeFocus(std::size_t node) const;
    RECT location(std::size_t node) const;   // on the screen
    std::size_t focused() const;             // the node with the keyboard focus, or nodes_.size()
    std::size_t hitTest(POINT screen) const; // likewise, for the frontmost node at a point of the client area

    Context& context_;
    HWND window_;
    std::vector<Node> nodes_;
};

} // namespace forms::win32
