// The terminal presenter: ncurses on /dev/tty.
#include "platform/tty/terminal_presenter.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/render/input_messages.h"
#include "platform/render/snapshots.h"
#include "platform/render/window_renderer.h"
#include "platform/tty/cell_painter.h"
#include "platform/user/presenter.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::tty {

namespace {

// Shows modal dialogs on the controlling terminal with ncurses and turns its keys and clicks into
// the platform's input messages. open() prepares ncurses once and leaves it suspended; after that,
// notifications from the dialog code mark the picture dirty, and supplyInput redraws if needed,
// waits for one key and passes it to handle(), which posts a key, character or click. The saved
// terminal modes and the active flag are globals because the signal handlers and the exit handler
// need them without a presenter object. Once reading fails, lost_ stays set and supplyInput
// returns false from then on.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// Key codes of our own for sequences ncurses has no name for.
constexpr int kCtrlHome = KEY_MAX + 1;
constexpr int kCtrlEnd = KEY_MAX + 2;

// What the signal handlers restore: the terminal's modes before ncurses took it.
int g_ttyFd = -1;
struct termios g_savedModes;
bool g_modesSaved = false;
// Whether ncurses holds the terminal now (a dialog shows); only then is there anything to restore.
volatile std::sig_atomic_t g_cursesActive = 0;

// Goes straight to write() without stdio buffers, because restoreRaw calls it inside signal
// handlers.
void writeAll(const char* text)
{
    if (g_ttyFd < 0) return;
    ssize_t ignored = ::write(g_ttyFd, text, std::strlen(text));
    (void)ignored;
}

// Async-signal-safe: the saved modes back, the normal screen, the cursor, no mouse reports.
void restoreRaw()
{
    if (!g_cursesActive) return;
    g_cursesActive = 0;
    writeAll("\033[?1000l\033[?1002l\033[?1006l\033[?25h\033[?1049l");
    if (g_modesSaved) tcsetattr(g_ttyFd, TCSANOW, &g_savedModes);
}

// Restores the terminal before printing, so that the message lands on the normal screen, then
// raises the signal again with its default action so that the parent process sees death by that
// signal.
void onSignal(int signal)
{
    restoreRaw();
    const char* what = signal == SIGHUP ? "pellam: the terminal hung up\n"
                       : signal == SIGINT ? "pellam: interrupted\n" : "pellam: terminated\n";
    ssize_t ignored = ::write(STDERR_FILENO, what, std::strlen(what));
    (void)ignored;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class TerminalPresenter final : public Presenter {
public:
    // A person sits at this screen.
    bool interactive() const override { return true; }

    bool open()
    {
        g_ttyFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (g_ttyFd < 0) {
            std::fprintf(stderr, "PELLAM_PRESENTER=tty: cannot open /dev/tty: %s\n", std::strerror(errno));
            return false;
        }
        // Read before newterm, which changes the modes; afterwards the earlier ones could not be
        // recovered.
        g_modesSaved = tcgetattr(g_ttyFd, &g_savedModes) == 0;
        // Duplicates, so that the streams have descriptors of their own and g_ttyFd stays free for
        // the raw writes of the signal handlers.
        in_ = fdopen(dup(g_ttyFd), "r");
        out_ = fdopen(dup(g_ttyFd), "w");
        // The locale's character set decides how line-drawing characters are sent (UTF-8 or the
        // terminal's alternate set).
        std::setlocale(LC_CTYPE, "");
        const char* term = std::getenv("TERM");
        if (in_ == nullptr || out_ == nullptr ||
            (screen_ = newterm(term != nullptr && *term != '\0' ? term : "vt100", out_, in_)) == nullptr) {
            std::fprintf(stderr, "PELLAM_PRESENTER=tty: the terminal \"%s\" cannot be used\n", term ? term : "");
            return false;
        }
        // After newterm, because ncurses installs its own SIGINT and SIGTERM handlers there and
        // these must replace them.
        for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, onSignal);
        std::atexit([] { restoreRaw(); });
        // Milliseconds ncurses waits after an Escape byte for the rest of a key sequence; a long
        // wait would make a lone Escape feel slow.
        set_escdelay(25);
        // cbreak delivers keys without waiting for a whole line but, unlike raw, still lets Ctrl+C
        // raise SIGINT, which onSignal handles.
        cbreak();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED, nullptr);
        define_key("\033[1;5H", kCtrlHome);
        define_key("\033[1;5F", kCtrlEnd);
        startColours();
        endwin();  // curses mode starts with the first dialog
        return true;
    }

    void dialogShown(HWND dialog) override
    {
        render::snapshotDialogShown(dialog);
        dirty_ = true;
    }

    void dialogClosed(HWND dialog) override
    {
        render::snapshotDialogClosed(dialog);
        dirty_ = true;
        const auto dialogs = modalDialogs();
        // The closing dialog may or may not still be in the list, so both an empty list and one
        // holding just this dialog count as the last.
        const bool last = dialogs.empty() || (dialogs.size() == 1 && dialogs.front() == dialog);
        if (last && !lost_ && g_cursesActive) {
            clear();
            refresh();
            endwin();  // back to the shell's screen until another dialog shows
            g_cursesActive = 0;
        }
    }

    void windowChanged(HWND) override { dirty_ = true; }

    bool supplyInput(HWND dialog) override
    {
        if (lost_) return false;
        if (dirty_) draw();
        const int key = wgetch(stdscr);
        if (key == ERR) {
            if (errno == EINTR) return true;
            lose("the terminal can no longer be read");
            return false;
        }
        handle(key, dialog);
        return true;
    }

private:
    void lose(const char* why)
    {
        lost_ = true;
        restoreRaw();
        std::fprintf(stderr, "pellam: %s; the waiting dialogs are cancelled\n", why);
    }

    void draw()
    {
        dirty_ = false;
        g_cursesActive = 1;  // the first refresh after endwin takes the terminal again
        erase();
        CaretCell caret;
        const auto dialogs = modalDialogs();
        int rows = 0, columns = 0;
        for (HWND d : dialogs) {
            if (!IsWindowVisible(d)) continue;
            const CellPlace place = placeOnScreen(d, LINES, COLS);
            const bool active = d == dialogs.back();
            const CaretCell c = paintWindow(stdscr, d, place, active);
            if (active) {
                caret = c;
                rows = place.rows + 2;
                columns = place.columns + 2;
            }
        }
        // The sizes include the frame, one cell on each side: a client area of 78 by 24 cells
        // needs 80 by 26, so on an 80 by 24 screen the note ends in "80x26".
        if (rows > LINES || columns > COLS) {
            // Short, so that a narrow terminal still shows it whole.
            const std::string note =
                "terminal too small for the dialog " + std::to_string(columns) + "x" + std::to_string(rows);
            mvaddnstr(LINES - 1, 0, note.c_str(), COLS);
            clrtoeol();
        }
        if (caret.row >= 0) {
            curs_set(1);
            move(caret.row, caret.column);
        } else {
            curs_set(0);
        }
        refresh();
    }

    // The order of the tests matters: the table takes 8, 9, 10 and 13 as Backspace, Tab and Enter
    // before the Ctrl+letter rule could read them as Ctrl+H, I, J and M.
    void handle(int key, HWND dialog)
    {
        using render::Modifiers;
        struct Named {
            int key;
            WPARAM vk;
            Modifiers modifiers;
        };
        static const Named kKeys[] = {
            {KEY_UP, VK_UP, {}},          {KEY_DOWN, VK_DOWN, {}},        {KEY_LEFT, VK_LEFT, {}},
            {KEY_RIGHT, VK_RIGHT, {}},    {KEY_HOME, VK_HOME, {}},        {KEY_END, VK_END, {}},
            {KEY_PPAGE, VK_PRIOR, {}},    {KEY_NPAGE, VK_NEXT, {}},       {KEY_DC, VK_DELETE, {}},
            {KEY_IC, VK_INSERT, {}},      {KEY_BACKSPACE, VK_BACK, {}},   {127, VK_BACK, {}},
            {8, VK_BACK, {}},             {'\t', VK_TAB, {}},             {KEY_BTAB, VK_TAB, {true}},
            {'\r', VK_RETURN, {}},        {'\n', VK_RETURN, {}},          {KEY_ENTER, VK_RETURN, {}},
            {KEY_SLEFT, VK_LEFT, {true}}, {KEY_SRIGHT, VK_RIGHT, {true}}, {KEY_SHOME, VK_HOME, {true}},
            {KEY_SEND, VK_END, {true}},   {kCtrlHome, VK_HOME, {false, true}}, {kCtrlEnd, VK_END, {false, true}},
        };
        for (const Named& k : kKeys)
            if (k.key == key) return render::postKey(k.vk, k.modifiers);
        if (key >= KEY_F(1) && key <= KEY_F(12)) return render::postKey(VK_F1 + (key - KEY_F(1)), {});
        if (key == KEY_MOUSE) return mouse(dialog);
        if (key == KEY_RESIZE) {
            dirty_ = true;
            return;
        }
        if (key == 27) {  // Escape, or Alt with the key after it
            // In no-delay mode a lone Escape gives ERR at once instead of blocking until the next
            // key.
            nodelay(stdscr, TRUE);
            const int next = wgetch(stdscr);
            nodelay(stdscr, FALSE);
            if (next == ERR) return render::postKey(VK_ESCAPE, {});
            if (next >= 0x20 && next < 0x7F) return render::postTypedCharacter(static_cast<unsigned char>(next), true);
            return handle(next, dialog);
        }
        // Code 19 gives 'A' + 18, so Ctrl+S.
        if (key >= 1 && key <= 26) return render::postKey('A' + key - 1, {false, true});
        if (key >= 0x20 && key <= 0xFF) render::postTypedCharacter(static_cast<unsigned char>(key), false);
    }

    void mouse(HWND dialog)
    {
        MEVENT event{};
        if (getmouse(&event) != OK || dialog == 0 || !IsWindow(dialog)) return;
        const CellPlace place = placeOnScreen(dialog, LINES, COLS);
        // The frame's top line lies one row above the client cells, and the close box takes the
        // first three columns over them.
        if (event.y == place.row - 1 && event.x >= place.column && event.x < place.column + 3 &&
            (windowStyle(dialog) & WS_SYSMENU)) {
            PostMessage(dialog, WM_CLOSE, 0, 0);
            return;
        }
        const render::Rect client = render::pictureRect(dialog, dialog);
        // Aims at the middle of the cell: column 5, row 2 of the client area gives 5 * 8 + 4 = 44
        // and 2 * 16 + 8 = 40 pixels from its corner.
        int x = client.x + (event.x - place.column) * kCellWidth + kCellWidth / 2;
        int y = client.y + (event.y - place.row) * kCellHeight + kCellHeight / 2;
        const HWND target = render::windowAtPicturePoint(dialog, &x, &y);
        // Clicks on the dialog's own background are dropped; just its controls get them.
        if (target == 0 || target == dialog) return;
        const bool twice = (event.bstate & BUTTON1_DOUBLE_CLICKED) != 0;
        render::postClick(target, x, y, {}, twice);
    }

    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    SCREEN* screen_ = nullptr;
    bool dirty_ = true;
    bool lost_ = false;
};

}  // namespace

bool hasControllingTerminal()
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool installTerminalPresenter()
{
    static TerminalPresenter presenter;  // lives as long as the process: the terminal is its
    // Runs open() once per process; a failure is remembered, so later calls return false without
    // trying again.
    static bool opened = presenter.open();
    if (!opened) return false;
    // Installed for the life of the process; the token is destroyed before the presenter.
    static PresenterToken token;
    if (!token.installed()) token = installPresenter(presenter);
    return true;
}

}  // namespace pellam::platform::tty
