// The X11 presenter: one X window a modal dialog, drawn from the renderer's picture.
#include "platform/x11/x11_presenter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/input_messages.h"
#include "platform/render/snapshots.h"
#include "platform/render/window_picture.h"
#include "platform/render/window_renderer.h"
#include "platform/user/presenter.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"
#include "platform/x11/shared_image.h"

// After the platform's headers: Xlib defines names (None, Bool, Status) as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace pellam::platform::x11 {

namespace {

// Compared with the difference between two X event times, which are in milliseconds; the
// comparison is strict, so presses 499 apart pair up and presses 500 apart do not.
constexpr long kDoubleClickMilliseconds = 500;

// Xlib requires an I/O error handler not to return. _Exit ends the process without running static
// destructors or exit handlers, so nothing tries to use the dead connection on the way out.
int onIoError(Display*)
{
    std::fputs("pellam: the X display connection was lost; the waiting dialogs are cancelled\n", stderr);
    std::_Exit(1);
}

// Requests about a window that went away meanwhile (destroyed by another client) fail
// harmlessly; they must not end the process as Xlib's default handler would.
int onError(Display*, XErrorEvent*)
{
    return 0;
}

// What the presenter keeps for one dialog. window is 0 until dialogShown creates it, and again
// once another client has destroyed it; send and dialogClosed test for that. sharedTried records
// that the segment was asked for at the present size, so a refusal is not followed by a new
// attempt at every redraw.
struct Shown {
    explicit Shown(HWND dialog) : picture(dialog) {}
    Window window = 0;
    render::WindowPicture picture;
    std::unique_ptr<SharedImage> shared;  // MIT-SHM where the server offers it
    bool sharedTried = false;
};

// The modal loop's calls meet in supplyInput: windowChanged only marks pictures as stale, and
// supplyInput then draws them, blocks for one X event and passes it to handle. An event that ends
// up as a posted message sets posted_, which ends the wait.
class X11Presenter final : public Presenter {
public:
    // A person sits at this screen.
    bool interactive() const override { return true; }

    // Must succeed before any other method runs, since they all use display_ unchecked. Both error
    // handlers are process-wide in Xlib, not bound to this display.
    bool open()
    {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) {
            const char* name = std::getenv("DISPLAY");
            std::fprintf(stderr, "PELLAM_PRESENTER=x11: cannot open the display \"%s\"\n", name ? name : "");
            return false;
        }
        XSetIOErrorHandler(onIoError);
        XSetErrorHandler(onError);
        deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        return true;
    }

    // The X window holds the whole picture, frame included, so its origin is moved up and left by
    // the client area's offset in the picture: with r.left 100 and g.client.x 4 it is created at x
    // 96, and the client area lands at 100.
    void dialogShown(HWND dialog) override
    {
        render::snapshotDialogShown(dialog);
        const render::FrameGeometry g = render::frameGeometry(dialog);
        RECT r{};
        GetWindowRect(dialog, &r);
        Shown& s = shown_.try_emplace(dialog, dialog).first->second;
        s.window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), r.left - g.client.x, r.top - g.client.y,
                                       static_cast<unsigned>(g.width), static_cast<unsigned>(g.height), 0, 0, 0);
        XStoreName(display_, s.window, windowText(dialog).c_str());
        XSizeHints hints{};
        // Equal minimum and maximum sizes ask the window manager not to let the user resize the
        // window. PPosition says the program chose the position; without it many window managers
        // place the window themselves.
        hints.flags = PPosition | PMinSize | PMaxSize;
        hints.min_width = hints.max_width = g.width;
        hints.min_height = hints.max_height = g.height;
        XSetWMNormalHints(display_, s.window, &hints);
        // With this protocol registered, the close button arrives as a ClientMessage that handle
        // can turn into WM_CLOSE. Without it, window managers commonly cut the client's
        // connection, which would end the whole process through onIoError.
        XSetWMProtocols(display_, s.window, &deleteWindow_, 1);
        // StructureNotifyMask is what brings DestroyNotify; handle depends on it to learn that
        // another client removed the window.
        XSelectInput(display_, s.window,
                     ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
        XMapRaised(display_, s.window);
        XFlush(display_);
    }

    // A window already lost has its field at 0 and is not destroyed twice. Events still queued for
    // this window find no entry in dialogOf afterwards, so handle ignores them.
    void dialogClosed(HWND dialog) override
    {
        render::snapshotDialogClosed(dialog);
        const auto found = shown_.find(dialog);
        if (found == shown_.end()) return;
        if (found->second.window != 0) XDestroyWindow(display_, found->second.window);
        XFlush(display_);
        shown_.erase(found);
        wasActive_.erase(dialog);
    }

    // The change may be in a control, so the entry is looked up by its top-level window. Nothing
    // is drawn here: the next round of supplyInput does that, and several changes before it share
    // one update.
    void windowChanged(HWND window) override
    {
        const auto found = shown_.find(render::topLevelOf(window));
        if (found != shown_.end()) found->second.picture.invalidate(window);
    }

    // Returns once handling an event has posted a message. Every shown dialog is redrawn in each
    // round, not just the waiting one, because the handled events can concern any of them; an
    // event that posts nothing, such as Expose, leads to another round.
    bool supplyInput(HWND dialog) override
    {
        posted_ = false;
        while (!posted_) {
            for (auto& [hwnd, s] : shown_) draw(hwnd, s);
            XFlush(display_);
            XEvent event;
            XNextEvent(display_, &event);  // blocks: no CPU while the dialog waits
            handle(event, dialog);
        }
        return true;
    }

private:
    // Draws what changed in the picture and sends only the changed bands.
    void draw(HWND hwnd, Shown& s)
    {
        // Becoming active or inactive needs a redraw even when no control changed. For a dialog
        // not drawn before, wasActive_[hwnd] creates the entry as false.
        const bool active = hwnd == activeDialog();
        if (!s.picture.needsUpdate() && active == wasActive_[hwnd]) return;
        wasActive_[hwnd] = active;
        send(s, s.picture.update(active));
    }

    // Takes areas in picture coordinates, which are also the X window's, and sends them through
    // the shared segment if there is one, otherwise with XPutImage.
    void send(Shown& s, const std::vector<render::Rect>& areas)
    {
        const render::PixelBuffer& picture = s.picture.picture();
        if (s.window == 0 || areas.empty() || picture.width() <= 0 || picture.height() <= 0) return;
        const GC gc = DefaultGC(display_, DefaultScreen(display_));
        // A segment fits one picture size only. Clearing sharedTried as well lets the code below
        // ask for a segment of the new size.
        if (s.shared != nullptr && (s.shared->width() != picture.width() || s.shared->height() != picture.height()))
            s.shared.reset(), s.sharedTried = false;  // the window changed size
        if (!s.sharedTried) {
            s.sharedTried = true;
            s.shared = SharedImage::create(display_, picture.width(), picture.height());
        }
        if (s.shared != nullptr) return s.shared->put(s.window, gc, picture, areas);
        // The picture's 0xRRGGBB words are a 24-bit TrueColor visual's 32-bit pixels.
        const int screen = DefaultScreen(display_);
        // XCreateImage does not copy the pixels, it only points at them. The last argument, 0, has
        // Xlib work out the row length from the width and the 32-bit padding: with 32-bit pixels,
        // a width of 300 gives rows of 1200 bytes.
        XImage* image = XCreateImage(display_, DefaultVisual(display_, screen),
                                     static_cast<unsigned>(DefaultDepth(display_, screen)), ZPixmap, 0,
                                     reinterpret_cast<char*>(const_cast<uint32_t*>(picture.pixels().data())),
                                     static_cast<unsigned>(picture.width()), static_cast<unsigned>(picture.height()), 32,
                                     0);
        if (image == nullptr) return;
        for (const render::Rect& r : areas)
            XPutImage(display_, s.window, gc, image, r.x, r.y, r.x, r.y,
                      static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
        // XDestroyImage frees the data pointer along with the structure, so it must be cleared
        // first or the picture's own buffer would be freed.
        image->data = nullptr;  // the pixels are the picture's
        XDestroyImage(image);
    }

    // Gives 0 for a window that belongs to no shown dialog, such as one closed while its events
    // were still queued.
    HWND dialogOf(Window window) const
    {
        for (const auto& [hwnd, s] : shown_)
            if (s.window == window) return hwnd;
        return 0;
    }

    // X reports the state as it was just before the event, so pressing Shift itself does not yet
    // show Shift as held. Mod1 is taken as Alt.
    static render::Modifiers modifiers(unsigned state)
    {
        return {(state & ShiftMask) != 0, (state & ControlMask) != 0, (state & Mod1Mask) != 0};
    }

    // Keys and mouse buttons count only for the dialog that is waiting, which keeps the others
    // modal. Exposure, the close button and destruction are handled for any shown dialog.
    void handle(XEvent& event, HWND waiting)
    {
        const HWND dialog = dialogOf(event.xany.window);
        switch (event.type) {
        case Expose:
            if (dialog != 0) {
                Shown& s = shown_.find(dialog)->second;
                s.picture.update(dialog == activeDialog());
                // The exposed rectangle is sent even if the picture did not change, because the
                // server need not have kept what was covered.
                send(s, {{event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height}});
            }
            return;
        case ClientMessage:  // the window manager's close button
            if (dialog != 0 && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) post(dialog, WM_CLOSE);
            return;
        case DestroyNotify:  // another client destroyed the window: the dialog is closed too
            if (dialog != 0 && event.xdestroywindow.window == shown_.find(dialog)->second.window) {
                // Cleared before the close is posted, so that later draws skip this window and
                // dialogClosed does not destroy it again.
                shown_.find(dialog)->second.window = 0;
                post(dialog, WM_CLOSE);
            }
            return;
        case KeyPress:
            if (dialog == waiting) key(event.xkey);
            return;
        case ButtonPress:
        case ButtonRelease:
            if (dialog == waiting && event.xbutton.button == Button1) button(event.xbutton, dialog);
            return;
        default:
            return;
        }
    }

    void post(HWND window, UINT message)
    {
        PostMessage(window, message, 0, 0);
        posted_ = true;
    }

    // Tries the named keys, then F1 to F12, then letters, digits and space as virtual keys, and
    // only then the typed character. Shift+1 on a US layout gives the keysym for "!", which none
    // of the key cases match, so it is posted as a character. Keys matching nothing post nothing
    // and the wait goes on.
    void key(XKeyEvent& event)
    {
        char text[8] = {};
        KeySym sym = 0;
        const int length = XLookupString(&event, text, sizeof text - 1, &sym, nullptr);
        const render::Modifiers m = modifiers(event.state);
        struct Named {
            KeySym sym;
            WPARAM vk;
        };
        // Shift+Tab commonly arrives as XK_ISO_Left_Tab, so it maps to VK_TAB too; the Shift in
        // the modifiers still tells the two apart.
        static const Named kKeys[] = {
            {XK_Up, VK_UP},         {XK_Down, VK_DOWN},     {XK_Left, VK_LEFT},       {XK_Right, VK_RIGHT},
            {XK_Home, VK_HOME},     {XK_End, VK_END},       {XK_Prior, VK_PRIOR},     {XK_Next, VK_NEXT},
            {XK_Delete, VK_DELETE}, {XK_Insert, VK_INSERT}, {XK_BackSpace, VK_BACK},  {XK_Tab, VK_TAB},
            {XK_ISO_Left_Tab, VK_TAB}, {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN}, {XK_Escape, VK_ESCAPE},
        };
        for (const Named& k : kKeys)
            if (k.sym == sym) return keyPosted(k.vk, m);
        if (sym >= XK_F1 && sym <= XK_F12) return keyPosted(VK_F1 + (sym - XK_F1), m);
        // Both cases of a letter give one virtual key: XK_a and XK_A both become 'A' (65), and
        // Shift travels in the modifiers. Digit keysyms already equal their virtual key codes.
        const KeySym lower = sym >= XK_A && sym <= XK_Z ? sym - XK_A + XK_a : sym;
        if ((lower >= XK_a && lower <= XK_z) || (sym >= XK_0 && sym <= XK_9) || sym == XK_space) {
            const WPARAM vk = sym == XK_space ? VK_SPACE : lower >= XK_a && lower <= XK_z ? 'A' + (lower - XK_a) : sym;
            return keyPosted(vk, m);
        }
        // With Ctrl held, XLookupString can give control characters (Ctrl+[ gives 27), which must
        // not be typed as text. The cast keeps Latin-1 characters above 127 positive.
        if (length == 1 && !m.control) {
            render::postCharacter(static_cast<unsigned char>(text[0]));
            posted_ = true;
        }
    }

    void keyPosted(WPARAM vk, render::Modifiers m)
    {
        render::postKey(vk, m);
        posted_ = true;
    }

    // A press goes to the control under the pointer and is remembered in pressed_. The release
    // goes to that same control wherever the pointer is by then, so its coordinates may lie
    // outside: with area.x 120 and a release at 110, x is -10.
    void button(const XButtonEvent& event, HWND dialog)
    {
        const render::FrameGeometry g = render::frameGeometry(dialog);
        const render::Modifiers m = modifiers(event.state);
        if (event.type == ButtonPress && g.closeBox.contains(event.x, event.y)) return post(dialog, WM_CLOSE);
        int x = event.x, y = event.y;
        if (event.type == ButtonRelease) {
            // No control took the press, or it was destroyed since: there is nobody to release.
            if (pressed_ == 0 || !IsWindow(pressed_)) return;
            const render::Rect area = render::pictureRect(dialog, pressed_);
            render::postButton(pressed_, WM_LBUTTONUP, x - area.x, y - area.y, m);
            pressed_ = 0;
            posted_ = true;
            return;
        }
        const HWND target = render::windowAtPicturePoint(dialog, &x, &y);
        if (target == 0 || target == dialog) return;
        const long now = static_cast<long>(event.time);
        const bool twice = target == lastTarget_ && now - lastPress_ < kDoubleClickMilliseconds;
        // Forgetting the target after a double click makes a third press a single one: presses on
        // one control at 1000, 1300 and 1500 give down, double click, down.
        lastTarget_ = twice ? 0 : target;
        lastPress_ = now;
        pressed_ = target;
        render::postButton(target, twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, x, y, m);
        posted_ = true;
    }

    Display* display_ = nullptr;
    Atom deleteWindow_ = 0;
    std::map<HWND, Shown> shown_;
    std::map<HWND, bool> wasActive_;
    bool posted_ = false;
    HWND pressed_ = 0;
    HWND lastTarget_ = 0;
    long lastPress_ = 0;
};

}  // namespace

// The display is opened on the first call only, and the outcome is kept: after a failure, later
// calls return false without trying again.
bool installX11Presenter()
{
    static X11Presenter presenter;
    static bool opened = presenter.open();
    if (!opened) return false;
    // Installed for the life of the process; the token is destroyed before the presenter.
    static PresenterToken token;
    if (!token.installed()) token = installPresenter(presenter);
    return true;
}

}  // namespace pellam::platform::x11
