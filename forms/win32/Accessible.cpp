// The program's own MSAA objects: one COM object per node of a window's tree, answering from the tree.
#include "Accessible.hpp"

#include "forms/core/ScreenReader.hpp"

#include <oleacc.h>

#include <new>
#include <utility>

namespace forms::win32 {
namespace {

// Objects alive, a tally for the testbed only: objects may outlive their tree, so no tree can keep it.
long liveCount = 0;

// Texts go out as BSTRs, made straight from what they are read from: no step on a question's way throws,
// and a null BSTR says there is no such text (or no memory for it).
BSTR copy(const char16_t* text, std::size_t length) {
    // Zero length gives null, not an empty BSTR; text() turns that null into S_FALSE, and value()
    // makes its own empty BSTR where empty is an answer.
    return length ? SysAllocStringLen(reinterpret_cast<const wchar_t*>(text), static_cast<UINT>(length))
                  : nullptr;
}

// A caption as it is shown, and its access key as the system's own objects say it: "Alt+O" for "&OK".
BSTR shownCaption(const std::u16string& caption) {
    const std::u16string shown = readCaption(caption).shown;
    return copy(shown.data(), shown.size());
}

BSTR accessKey(const std::u16string& caption) {
    const Caption read = readCaption(caption);
    // An index at or past the end of the shown text means the caption has no access key; this test
    // also keeps the indexing below in range.
    if (read.accessKeyAt >= read.shown.size()) return nullptr;
    char16_t key = read.shown[read.accessKeyAt];
    // Only a to z are raised, by plain arithmetic and without a locale: 'o' (0x6F) becomes 'O'
    // (0x4F). Digits and other letters go out as they stand.
    if (key >= u'a' && key <= u'z') key = static_cast<char16_t>(key - u'a' + u'A');
    const char16_t text[] = {u'A', u'l', u't', u'+', key};
    return copy(text, 5);
}

BSTR windowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // With a null source, SysAllocStringLen reserves length characters plus a terminator without
    // filling them, so GetWindowTextW below may be told length + 1. A length of 0, for an empty
    // text or a failed call, ends in null.
    BSTR text = length > 0 ? SysAllocStringLen(nullptr, static_cast<UINT>(length)) : nullptr;
    if (!text) return nullptr;
    // The length asked for first may be more than the text, never less.
    const int copied = GetWindowTextW(hwnd, text, length + 1);
    // A BSTR carries its length with it, so a text shorter than announced needs a new one: with 12
    // announced and 9 copied, returning the first buffer would hand out 3 stray characters. If
    // nothing was copied, copy() gives null and the buffer is still freed.
    if (copied >= length) return text;
    BSTR exact = copy(reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(copied));
    SysFreeString(text);
    return exact;
}

RECT onScreen(HWND window, RECT box) {
    // The RECT is passed as its two corner points. Given exactly two points, MapWindowPoints also
    // keeps left and right in order when the window is mirrored.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

} // namespace

// One node of a tree as a COM object. The tree holds one reference and hands out others; once the tree
// has gone, every question is told that the object has disconnected.
class AccessibleObject final : public IAccessible, public IOleWindow {
public:
    // Starts with one reference, which belongs to the tree; give() adds another for every pointer
    // it hands out.
    AccessibleObject(AccessibleTree& tree, std::size_t node) : tree_(&tree), node_(node) { ++liveCount; }
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // Called from the tree's destructor before it lets go of its reference. Clients may hold the
    // object longer, so methods that use the tree test tree_ first.
    void disconnect() { tree_ = nullptr; }
    IAccessible* accessible() { return this; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        // Both base interfaces bring an IUnknown of their own, yet COM tells objects apart by that
        // pointer, so IUnknown must be answered through the same base on every call. IAccessible
        // derives from IDispatch, so one pointer serves all three.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
        } else if (id == __uuidof(IOleWindow)) {
            *object = static_cast<IOleWindow*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The count is a plain integer, not an atomic one, so calls must arrive on a single thread.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because references_ is gone once the object has deleted
        // itself.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: MSAA's clients call IAccessible itself; no type library is offered for scripts.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IOleWindow: the window a node lies in, for WindowFromAccessibleObject.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = nullptr;
        // The out parameter is cleared before this test, so a caller that ignores the error finds
        // null rather than a stale handle. The other methods keep the same order.
        if (!tree_) return RPC_E_DISCONNECTED;
        *window = tree_->windowOf(node_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!tree_) return RPC_E_DISCONNECTED;
        // Every control's parent is node 0, the client area; the tree is just two levels deep.
        if (node_ != 0) return give(0, parent);
        // The client area's parent is the system's object for the whole window, frame and all.
        const Oleacc* api = tree_->context_.oleacc();
        return api ? api->accessibleObjectFromWindow(tree_->window_, static_cast<DWORD>(OBJID_WINDOW),
                                                     __uuidof(IDispatch), reinterpret_cast<void**>(parent))
                   : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        if (!tree_) return RPC_E_DISCONNECTED;
        // A control is a leaf and reports 0 children.
        if (node_ == 0) *count = static_cast<long>(tree_->childCount());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!tree_) return RPC_E_DISCONNECTED;
        std::size_t node = 0;
        // CHILDID_SELF resolves to this very object, which is not its own child, so it is refused.
        // On a control's object that leaves no valid argument at all.
        if (!resolve(child, node) || node == node_) return E_INVALIDARG;
        return give(node, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return text(child, name, [this](std::size_t node) { return tree_->name(node); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return text(child, value, [this](std::size_t node) { return tree_->value(node); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        // BSTR() is null, so a valid child gets S_FALSE, while a bad child or a vanished tree
        // still gets its own error from text().
        return text(child, description, [](std::size_t) { return BSTR(); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return number(child, role, [this](std::size_t node) { return tree_->role(node); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return number(child, state, [this](std::size_t node) { return tree_->state(node); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return text(child, help, [](std::size_t) { return BSTR(); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return text(child, shortcut, [this](std::size_t node) { return tree_->shortcut(node); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        if (!tree_) return RPC_E_DISCONNECTED;
        const std::size_t focused = tree_->focused();
        if (focused == node_) return self(focus);
        // focused() gives nodes_.size() when the focus lies outside the tree, which is past
        // childCount(). A control's object without the focus doesn't speak for its siblings and
        // answers S_FALSE as well.
        if (node_ != 0 || focused > tree_->childCount()) return S_FALSE;
        return give(focused, focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        VariantInit(selection);
        // Nothing here can be selected, so the VARIANT stays VT_EMPTY.
        return tree_ ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return text(child, action, [this](std::size_t node) {
            return tree_->hasDefaultAction(node) ? SysAllocString(L"Press") : nullptr;
        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!tree_) return RPC_E_DISCONNECTED;
        std::size_t node = 0;
        if (!resolve(child, node)) return E_INVALIDARG;
        // Compared as a whole, not as a bit: SELFLAG_TAKEFOCUS combined with a selection flag is
        // refused too, since there is no selection to change.
        if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
        return tree_->takeFocus(node) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        if (!tree_) return RPC_E_DISCONNECTED;
        std::size_t node = 0;
        if (!resolve(child, node)) return E_INVALIDARG;
        // MSAA wants a corner and a size, while the tree gives edges: left 100 and right 180 go
        // out as left 100, width 80.
        const RECT box = tree_->location(node);
        *left = box.left;
        *top = box.top;
        *width = box.right - box.left;
        *height = box.bottom - box.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        if (!tree_) return RPC_E_DISCONNECTED;
        std::size_t from = 0;
        // On a control's own object, CHILDID_SELF resolves to its node, so a client can step from
        // sibling to sibling with the objects it is given.
        if (!resolve(start, from)) return E_INVALIDARG;
        const std::size_t count = tree_->childCount();
        std::size_t to = 0;
        switch (direction) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD:
            if (from != 0 || count == 0) return S_FALSE;
            // Children are numbered from 1 in reading order, so the last one's number equals the
            // count.
            to = direction == NAVDIR_FIRSTCHILD ? 1 : count;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_PREVIOUS:
            // The client area's own siblings (the frame's parts) are the system's to tell.
            if (from == 0) return S_FALSE;
            to = direction == NAVDIR_NEXT ? from + 1 : from - 1;
            // Node 0 is the parent, not a sibling. With three children, NEXT from 2 gives 3, while
            // NEXT from 3 (4) and PREVIOUS from 1 (0) both end in S_FALSE.
            if (to == 0 || to > count) return S_FALSE;
            break;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
        return give(to, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        VariantInit(hit);
        if (!tree_) return RPC_E_DISCONNECTED;
        const POINT point{x, y};
        if (node_ != 0) {
            const RECT box = tree_->location(node_);
            return PtInRect(&box, point) ? self(hit) : S_FALSE;
        }
        // Three kinds of answer come back: 0 for bare client area, a child's number, or
        // nodes_.size() for a point outside the client area, which is caught by the comparison
        // with childCount().
        const std::size_t found = tree_->hitTest(point);
        if (found == 0) return self(hit);
        if (found > tree_->childCount()) return S_FALSE;
        return give(found, hit);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!tree_) return RPC_E_DISCONNECTED;
        std::size_t node = 0;
        if (!resolve(child, node)) return E_INVALIDARG;
        // This test must come first: doDefaultAction() posts its click without looking at the
        // node, and for a label windowOf() would name the whole window.
        if (!tree_->hasDefaultAction(node)) return DISP_E_MEMBERNOTFOUND;
        tree_->doDefaultAction(node);
        // Success means the click was asked for; the button's handler has not run yet.
        return S_OK;
    }
    // Names are the design's, and a locked text box's text changes only through its keys.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

private:
    // Private, so that Release() is the way an object ends and nobody can delete one that clients
    // still refer to.
    ~AccessibleObject() { --liveCount; }

    // The node that child names, seen from this object: itself, or one of the client area's children.
    bool resolve(const VARIANT& child, std::size_t& node) const {
        // An empty VARIANT is taken as CHILDID_SELF. Callers must have checked tree_ before coming
        // here, as childCount() is asked further down.
        if (child.vt == VT_EMPTY || (child.vt == VT_I4 && child.lVal == CHILDID_SELF)) {
            node = node_;
            return true;
        }
        if (child.vt != VT_I4 || node_ != 0 || child.lVal < 1 ||
            static_cast<std::size_t>(child.lVal) > tree_->childCount())
            return false;
        // Child identifiers are node indices as they stand; nameChanged() sends the same numbers
        // with its events.
        node = static_cast<std::size_t>(child.lVal);
        return true;
    }

    HRESULT give(std::size_t node, IDispatch** out) {
        // Objects are made on first demand and kept by the tree. The reference added below belongs
        // to the caller, who releases it.
        AccessibleObject* object = tree_->object(node);
        if (!object) return E_OUTOFMEMORY;
        object->AddRef();
        *out = object->accessible();
        return S_OK;
    }
    HRESULT give(std::size_t node, VARIANT* out) {
        const HRESULT given = give(node, &out->pdispVal);
        // The type is set only after success; on failure the VARIANT stays VT_EMPTY, so clearing
        // it releases nothing.
        if (SUCCEEDED(given)) out->vt = VT_DISPATCH;
        return given;
    }
    static HRESULT self(VARIANT* out) {
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
        return S_OK;
    }

    // The shared path of the text questions: clear the answer, check the tree, resolve the child,
    // then read. The reader therefore runs only with a live tree and a valid node, and the BSTR it
    // returns passes to the client, who frees it.
    template <typename Read> HRESULT text(const VARIANT& child, BSTR* out, Read read) {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!tree_) return RPC_E_DISCONNECTED;
        std::size_t node = 0;
        if (!resolve(child, node)) return E_INVALIDARG;
        *out = read(node);
        return *out ? S_OK : S_FALSE;
    }
    // The counterpart of text() for roles and states, which go out as VT_I4. Every resolved node
    // has such a number, so there is no S_FALSE here.
    template <typename Read> HRESULT number(const VARIANT& child, VARIANT* out, Read read) {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!tree_) return RPC_E_DISCONNECTED;
        std::size_t node = 0;
        if (!resolve(child, node)) return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = read(node);
        return S_OK;
    }

    ULONG references_ = 1;
    // Not owned; null once the tree has gone.
    AccessibleTree* tree_;
    const std::size_t node_;
};

AccessibleTree::AccessibleTree(Context& context, HWND window, const WindowDesign& design,
                               const std::vector<NativeControl>& controls)
    : context_(context), window_(window) {
    // Node 0 is the client area and is marked by its null control. Code that reads a node's
    // control must deal with node 0 first.
    nodes_.push_back({nullptr});
    // Nodes follow the reading order, not the order of the controls. They keep pointers into the
    // caller's vector, so it must not grow, move or go away while the tree lives.
    for (const ControlDesign* read : readingOrder(design))
        for (const NativeControl& control : controls)
            if (control.design == read) nodes_.push_back({&control});
}

AccessibleTree::~AccessibleTree() {
    // The order matters: the object forgets the tree, then COM drops the remote references, and
    // the tree's own reference goes last because releasing it may delete the object. Nodes nobody
    // asked about have no object.
    for (Node& node : nodes_) {
        if (!node.object) continue;
        node.object->disconnect();
        // Drops the references that other processes hold through COM; their next call fails.
        CoDisconnectObject(node.object->accessible(), 0);
        node.object->Release();
    }
}

long AccessibleTree::liveObjects() { return liveCount; }

AccessibleObject* AccessibleTree::object(std::size_t node) {
    // A reference to the node's own slot, so a new object is remembered and later questions get
    // the same one. After a failed allocation the slot stays null and the next call tries again.
    AccessibleObject*& made = nodes_[node].object;
    // Owned by its references, of which the tree holds one.
    if (!made) made = new (std::nothrow) AccessibleObject(*this, node);
    return made;
}

LRESULT AccessibleTree::answer(const NativeControl* control, WPARAM wParam, LPARAM lParam) {
    // Only the low 32 bits of lParam count. OBJID_CLIENT is -4, and in a 64-bit process it may
    // arrive as 0x00000000FFFFFFFC or 0xFFFFFFFFFFFFFFFC; the casts bring both to -4.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return 0;
    const Oleacc* api = context_.oleacc();
    if (!api) return 0;
    std::size_t node = 0;
    // A null control finds node 0, the window's own client area. A control that got no node runs
    // the search to the end and is answered with 0.
    while (node < nodes_.size() && nodes_[node].control != control)
        ++node;
    AccessibleObject* answering = node < nodes_.size() ? object(node) : nullptr;
    if (!answering) return 0;
    // LresultFromObject takes its own reference for the client, so the tree's stays as it was.
    const LRESULT result = api->lresultFromObject(__uuidof(IAccessible), wParam, answering->accessible());
    // A failure code must not go back as the message's result, where the client would take it for
    // an object.
    return FAILED(static_cast<HRESULT>(result)) ? 0 : result;
}

void AccessibleTree::nameChanged(const NativeControl& control) {
    // The event names the window's client object plus a child number, so a listener reaches the
    // node through node 0's object, where resolve() accepts that number. The search starts at 1
    // because node 0 has no control.
    for (std::size_t node = 1; node < nodes_.size(); ++node)
        if (nodes_[node].control == &control)
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, static_cast<LONG>(node));
}

HWND AccessibleTree::windowOf(std::size_t node) const {
    const NativeControl* control = nodes_[node].control;
    // Controls painted by the window have no handle of their own and share the window's, as does
    // node 0.
    return control && control->hwnd ? control->hwnd : window_;
}

long AccessibleTree::role(std::size_t node) const {
    if (node == 0) return ROLE_SYSTEM_CLIENT;
    switch (nodes_[node].control->design->kind) {
    case ControlKind::Label:
        return ROLE_SYSTEM_STATICTEXT;
    case ControlKind::Picture:
        return ROLE_SYSTEM_GRAPHIC;
    case ControlKind::TextBox:
        return ROLE_SYSTEM_TEXT;
    case ControlKind::CommandButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ControlKind::Line:
        break;
    }
    return ROLE_SYSTEM_CLIENT;
}

BSTR AccessibleTree::name(std::size_t node) const {
    if (node == 0) return windowText(window_);
    const NativeControl& control = *nodes_[node].control;
    switch (control.design->kind) {
    case ControlKind::Label:
    case ControlKind::CommandButton:
        return shownCaption(*control.caption);
    case ControlKind::Picture:
    case ControlKind::TextBox: {
        // Neither kind has a caption to be named by: text boxes share one fixed name, and a
        // picture is named by the description of what it shows.
        const std::u16string_view name = control.design->kind == ControlKind::TextBox
                                             ? textBoxName
                                             : pictureDescription(control.design->picture);
        return copy(name.data(), name.size());
    }
    case ControlKind::Line:
        break;
    }
    return nullptr;
}

// What a text box shows, read from it as a screen reader's own look at it would; empty is a value too.
BSTR AccessibleTree::value(std::size_t node) const {
    if (node == 0 || nodes_[node].control->design->kind != ControlKind::TextBox) return nullptr;
    BSTR text = windowText(windowOf(node));
    // windowText() gives null for an empty box, which text() would report as no value; the empty
    // BSTR makes it S_OK with an empty text.
    return text ? text : SysAllocStringLen(nullptr, 0);
}

long AccessibleTree::state(std::size_t node) const {
    long state = IsWindowVisible(window_) ? 0 : STATE_SYSTEM_INVISIBLE;
    HWND focus = GetFocus();
    // The client area counts as focused only when the window itself holds the keyboard focus, not
    // when one of its controls does.
    if (node == 0) return state | STATE_SYSTEM_FOCUSABLE | (focus == window_ ? STATE_SYSTEM_FOCUSED : 0);
    const NativeControl& control = *nodes_[node].control;
    if (!control.hwnd) return state | STATE_SYSTEM_READONLY; // labels and pictures
    if (!IsWindowVisible(control.hwnd)) state |= STATE_SYSTEM_INVISIBLE;
    // A disabled control is reported as unavailable and not as focusable, which agrees with
    // takeFocus() refusing it.
    state |= IsWindowEnabled(control.hwnd) ? STATE_SYSTEM_FOCUSABLE : STATE_SYSTEM_UNAVAILABLE;
    if (focus == control.hwnd) state |= STATE_SYSTEM_FOCUSED;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control.hwnd, GWL_STYLE));
    if (control.design->kind == ControlKind::TextBox) {
        if (style & ES_READONLY) state |= STATE_SYSTEM_READONLY;
    } else {
        // The style, not the design: the default button is the one Enter presses now.
        if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) state |= STATE_SYSTEM_DEFAULT;
        if (SendMessageW(control.hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) state |= STATE_SYSTEM_PRESSED;
    }
    return state;
}

BSTR AccessibleTree::shortcut(std::size_t node) const {
    if (node == 0) return nullptr;
    const NativeControl& control = *nodes_[node].control;
    const ControlKind kind = control.design->kind;
    return kind == ControlKind::Label || kind == ControlKind::CommandButton ? accessKey(*control.caption)
                                                                            : nullptr;
}

bool AccessibleTree::hasDefaultAction(std::size_t node) const {
    return node != 0 && nodes_[node].control->design->kind == ControlKind::CommandButton;
}

// Posted, as a click of the mouse would come: the button's Click may unload the window, which must not
// happen while its object is still answering.
void AccessibleTree::doDefaultAction(std::size_t node) const { PostMessageW(windowOf(node), BM_CLICK, 0, 0); }

bool AccessibleTree::takeFocus(std::size_t node) const {
    if (node != 0 && !nodes_[node].control->hwnd) return false; // labels and pictures take no focus
    HWND target = windowOf(node);
    if (!IsWindowVisible(target) || !IsWindowEnabled(target)) return false;
    SetFocus(target);
    // Asked again rather than assumed, because a window's focus handlers may pass the focus on
    // while SetFocus is still running.
    return GetFocus() == target;
}

RECT AccessibleTree::location(std::size_t node) const {
    RECT box{};
    const NativeControl* control = nodes_[node].control;
    if (!control) {
        GetClientRect(window_, &box);
        return onScreen(window_, box);
    }
    if (control->hwnd) {
        // GetWindowRect answers in screen coordinates already; the client rectangle and a painted
        // control's box are relative to window_ and need onScreen().
        GetWindowRect(control->hwnd, &box);
        return box;
    }
    return onScreen(window_, control->box);
}

std::size_t AccessibleTree::focused() const {
    HWND focus = GetFocus();
    if (focus == window_) return 0;
    // GetFocus gives null when no window of this thread has the focus. Without the test for a
    // handle, that null would match the first label or picture.
    for (std::size_t node = 1; node < nodes_.size(); ++node)
        if (nodes_[node].control->hwnd && nodes_[node].control->hwnd == focus) return node;
    return nodes_.size();
}

std::size_t AccessibleTree::hitTest(POINT screen) const {
    const RECT client = location(0);
    // nodes_.size() stands for outside, since 0 already means the client area itself.
    if (!PtInRect(&client, screen)) return nodes_.size();
    POINT point = screen;
    ScreenToClient(window_, &point);
    // Controls with windows of their own lie over everything the window paints.
    HWND child = ChildWindowFromPointEx(window_, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    // Stays 0 if no control holds the point. Where no child window is hit, ChildWindowFromPointEx
    // returns window_ itself, which matches no control's handle.
    std::size_t found = 0;
    for (std::size_t node = 1; node < nodes_.size(); ++node) {
        const NativeControl& control = *nodes_[node].control;
        if (control.hwnd) {
            // Returned at once, overriding a painted control found earlier in the loop.
            if (control.hwnd == child) return node;
            continue;
        }
        // The frontmost windowless control: identifiers follow the design, from the frontmost on.
        const RECT& box = control.box;
        // Nodes come in reading order, so depth is settled by identifier: if boxes with
        // identifiers 7 and 4 both hold the point, 4 wins whichever is met first.
        if (PtInRect(&box, point) && (found == 0 || control.id < nodes_[found].control->id)) found = node;
    }
    return found;
}

} // namespace forms::win32
