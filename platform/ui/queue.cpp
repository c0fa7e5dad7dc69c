// The message queue: messages sent and posted, peeking, waiting, dispatching, modal loops.
//
// Posted and input messages wait in one queue in the order they came. WM_PAINT is never queued:
// when the queue is empty, a window that needs painting gets it (children before their parent,
// so that what a parent draws over its children in its own painting stays). When there is
// nothing at all, the backend (or the input provider) is asked for input.
#include <algorithm>
#include <cctype>

#include "platform/ui/ui_internal.h"

namespace plat::ui {
namespace {

// Keyboard input goes to the window that has the focus when it is taken from the queue, as the
// user's keys do: a Tab that moves the focus sends the next key to the new place.
struct Queued {
    MSG message;
    bool keyboardInput = false;
};
std::deque<Queued> queue;

void Retarget(Queued &q) {
    if (!q.keyboardInput) return;
    HWND focus = GetFocus();
    q.message.hwnd = focus && IsWindow(focus) ? focus : GetActiveWindow();
}
bool quitPosted = false;
int quitCode = 0;
uint32_t clock = 0;

bool Matches(const MSG &m, HWND window, uint16_t first, uint16_t last) {
    if (window && m.hwnd != window && !IsChild(window, m.hwnd)) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

}  // namespace

int modalDepth = 0;
uint8_t keyState = 0;

bool PeekInternal(MSG *message, HWND window, uint16_t first, uint16_t last, uint16_t remove,
                  bool pollInput) {
    for (int round = 0; round < 2; ++round) {
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            Retarget(*it);
            if (!it->message.hwnd) continue;  // keyboard input with no window to take it
            if (!Matches(it->message, window, first, last)) continue;
            *message = it->message;
            if (remove & PM_REMOVE) {
                queue.erase(it);
                if (message->message >= WM_KEYDOWN && message->message <= WM_SYSCHAR) keyState = message->keyState;
            }
            return true;
        }
        if (quitPosted && (first == 0 || (WM_QUIT >= first && WM_QUIT <= last))) {
            *message = MSG{0, WM_QUIT, static_cast<WPARAM>(quitCode), 0, clock, {}, 0};
            if (remove & PM_REMOVE) quitPosted = false;
            return true;
        }
        if (first == 0 || (WM_PAINT >= first && WM_PAINT <= last)) {
            if (HWND paint = NextWindowToPaint(window)) {
                *message = MSG{paint, WM_PAINT, 0, 0, clock, {}, 0};
                return true;
            }
        }
        if (round == 0 && !(pollInput && PollInput())) break;
    }
    return false;
}

void PostFront(const MSG &message) { queue.push_front(Queued{message, false}); }

void PostKeyboardInput(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    queue.push_back(Queued{MSG{window, message, wParam, lParam, ++clock, {}, keyState}, true});
}

void DropMessagesFor(HWND window) {
    std::erase_if(queue, [window](const Queued &q) { return !q.keyboardInput && q.message.hwnd == window; });
}

bool RunModalLoop(HWND dialog, const bool &ended) {
    ++modalDepth;
    bool ok = true;
    while (!ended && IsWindow(dialog)) {
        MSG m;
        if (PeekInternal(&m, 0, 0, 0, PM_REMOVE, true)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(m.wParam);  // for the loop outside
                ok = false;
                break;
            }
            if (!IsDialogMessage(dialog, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            continue;
        }
        if (!WaitForInput()) {
            ok = false;
            break;
        }
    }
    --modalDepth;
    return ok;
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

LRESULT SendMessage(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *w = Find(window);
    if (!w || !w->procedure) return 0;
    return w->procedure(window, message, wParam, lParam);
}

bool PostMessage(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (window && !Find(window)) return false;
    queue.push_back(Queued{MSG{window, message, wParam, lParam, ++clock, {}, keyState}, false});
    return true;
}

void PostQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

bool PeekMessage(MSG *message, HWND window, uint16_t first, uint16_t last, uint16_t remove) {
    return PeekInternal(message, window, first, last, remove, true);
}

bool GetMessage(MSG *message, HWND window, uint16_t first, uint16_t last) {
    for (;;) {
        if (PeekInternal(message, window, first, last, PM_REMOVE, true))
            return message->message != WM_QUIT;
        if (!WaitForInput()) {
            *message = MSG{0, WM_QUIT, 0, 0, clock, {}, 0};
            return false;
        }
    }
}

bool TranslateMessage(const MSG *message) {
    bool sys = message->message == WM_SYSKEYDOWN;
    if (message->message != WM_KEYDOWN && !sys) return false;
    uint16_t key = message->wParam;
    bool shift = message->keyState & kShift;
    char c = 0;
    if (key >= 'A' && key <= 'Z') c = static_cast<char>(shift ? key : std::tolower(key));
    else if (key >= '0' && key <= '9') c = static_cast<char>(key);
    else if (key == VK_SPACE) c = ' ';
    else if (key == VK_RETURN) c = '\r';
    else if (key == VK_ESCAPE) c = 0x1B;
    else if (key == VK_TAB) c = '\t';
    else if (key == VK_BACK) c = 8;
    if (!c) return false;
    if ((message->keyState & kControl) && std::isalpha(static_cast<unsigned char>(c)))
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    PostFront(MSG{message->hwnd, static_cast<uint16_t>(sys ? WM_SYSCHAR : WM_CHAR),
                  static_cast<WPARAM>(static_cast<unsigned char>(c)), message->lParam, message->time,
                  message->pt, message->keyState});
    return true;
}

LRESULT DispatchMessage(const MSG *message) {
    if (!message->hwnd) return 0;
    LRESULT result = SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
    if (message->message == WM_PAINT) {
        // A procedure that answered WM_PAINT without painting would be asked again forever.
        if (Window *w = Find(message->hwnd); w && NeedsPaint(*w)) ValidateRect(message->hwnd, nullptr);
    }
    return result;
}

void PumpPendingMessages() {
    MSG m;
    for (int guard = 0; guard < 100000 && PeekInternal(&m, 0, 0, 0, PM_REMOVE, false); ++guard) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(m.wParam);
            break;
        }
        HWND active = GetActiveWindow();
        Window *a = Find(active);
        if (a && a->dialog && IsDialogMessage(active, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    PaintEverything();
}

int ModalDepth() { return modalDepth; }

}  // namespace plat
