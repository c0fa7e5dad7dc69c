// The screen backend: one SDL2 window shows the virtual screen; its mouse and keyboard are the
// user's input.
#include <SDL.h>

#include <string>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Shows the virtual screen in an SDL window and turns SDL events into injected input. Wait and
// Poll fetch events and give each to Handle, which calls the Inject functions or posts a close,
// while Present copies the screen in memory through a texture into the window. Keys and typed text
// arrive as separate events, so Handle has to choose one of them for each character.
// MakeScreenBackend hands ownership to its caller and keeps a plain pointer through which
// ApplyCursor reaches the window.
uint16_t VirtualKey(SDL_Keycode key) {
    // SDL codes letters in lower case and virtual keys use capitals: SDLK_c is 'A' + 2, which is
    // 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>('0' + (key - SDLK_0));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_DELETE: return VK_DELETE;
    // Zero means that the key has no counterpart, and Handle then drops it.
    default: return 0;
    }
}

uint8_t Modifiers(uint16_t mod) {
    return static_cast<uint8_t>(((mod & KMOD_SHIFT) ? kShift : 0) | ((mod & KMOD_CTRL) ? kControl : 0) |
                                ((mod & KMOD_ALT) ? kAlt : 0));
}

class ScreenBackend : public Backend {
public:
    // Goes from the texture back to the window, because destroying a renderer also frees its
    // textures. The null checks let this clean up after an Open that stopped halfway.
    ~ScreenBackend() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (cursorArrow_) SDL_FreeCursor(cursorArrow_);
        if (cursorWait_) SDL_FreeCursor(cursorWait_);
        SDL_Quit();
    }

    // False with SDL's reason in *why; the caller decides what the user is told.
    bool Open(const char *title, std::string *why) {
        // Nothing of the desktop session is needed: no D-Bus left behind, no input method.
        SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
        // SDL holds the screen saver off unless this hint allows it.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failed(why);
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth(),
                                   ScreenHeight(), 0);
        if (!window_) return Failed(why);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return Failed(why);
        // This format has the same 32-bit layout as cairo's RGB24, so Present can hand over the
        // pixels without converting them.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     ScreenWidth(), ScreenHeight());
        // A missing cursor does not make Open fail, since SDL_SetCursor accepts null.
        cursorArrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        cursorWait_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        if (!texture_) return Failed(why);
        SDL_StartTextInput();
        return true;
    }

    bool Wait() override {
        for (;;) {
            // The provider comes before the user's events in every round, so scripted input goes
            // first.
            if (AskProvider(true)) return true;
            if (quit_) return false;
            Present();
            SDL_Event e;
            // The timeout brings the loop round about 20 times a second even when the user does
            // nothing, so the provider is asked again and changes on the screen are shown.
            if (!SDL_WaitEventTimeout(&e, 50)) continue;
            Handle(e);
            while (SDL_PollEvent(&e)) Handle(e);
            // True means that events were handled, not that they gave input: a press of the middle
            // button also ends the wait. The caller has to look again.
            return true;
        }
    }

    bool Poll() override {
        SDL_Event e;
        bool any = false;
        while (SDL_PollEvent(&e)) {
            Handle(e);
            any = true;
        }
        // The provider is asked only when the user did nothing, the reverse of the order in Wait.
        if (any) return true;
        return AskProvider(false);
    }

    void Present() override {
        // TakeScreenChanged stands first so that it is called even when shown_ is false and the
        // frame is drawn anyway.
        if (!TakeScreenChanged() && shown_) return;
        shown_ = true;
        cairo_surface_t *s = ScreenSurface();
        cairo_surface_flush(s);
        SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s));
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // Reads back what the window shows.
    bool SaveShown(const char *path) override {
        // Makes Present draw even if nothing changed, so the pixels read back belong to a fresh
        // frame.
        shown_ = false;
        Present();
        int w = ScreenWidth(), h = ScreenHeight();
        cairo_surface_t *shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_surface_flush(shot);
        int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                      cairo_image_surface_get_data(shot), cairo_image_surface_get_stride(shot));
        // Cairo must be told that its pixels were written from outside, just as the flush is
        // needed before such writing.
        cairo_surface_mark_dirty(shot);
        bool ok = rc == 0 && cairo_surface_write_to_png(shot, path) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(shot);
        return ok;
    }

    void SetCursorShape(HCURSOR cursor) {
        // Every cursor other than the wait cursor is shown as the arrow.
        SDL_SetCursor(cursor == IDC_WAIT ? cursorWait_ : cursorArrow_);
    }

private:
    static bool Failed(std::string *why) {
        *why = SDL_GetError();
        return false;
    }

    void Handle(const SDL_Event &e) {
        switch (e.type) {
        case SDL_QUIT:
            // Closing the screen window closes the active window as its Close would.
            if (HWND active = GetActiveWindow()) PostMessage(active, WM_CLOSE, 0, 0);
            else quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                POINT p{static_cast<int16_t>(e.button.x), static_cast<int16_t>(e.button.y)};
                // SDL counts the presses of a quick series, so the second and any later one take
                // this path.
                if (e.button.clicks >= 2) {
                    InjectSecondDown(p);
                } else {
                    InjectMouseDown(p);
                }
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                InjectMouseUp({static_cast<int16_t>(e.button.x), static_cast<int16_t>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            InjectMouseMove({static_cast<int16_t>(e.motion.x), static_cast<int16_t>(e.motion.y)});
            break;
        case SDL_KEYDOWN: {
            uint16_t vk = VirtualKey(e.key.keysym.sym);
            if (!vk) break;
            uint8_t mods = Modifiers(e.key.keysym.mod);
            // Characters come as text (below), so that every character of the keyboard can be
            // typed; here only the keys without one, and keys with Ctrl or Alt.
            bool character = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE;
            // Without this, a plain letter would be entered twice, as a key and again as text.
            // Ctrl+A passes and goes in as a key.
            if (character && !(mods & (kControl | kAlt))) break;
            InjectKey(vk, mods);
            break;
        }
        case SDL_TEXTINPUT: {
            // UTF-8 to the system's Latin-1; what has no Latin-1 form is dropped.
            const unsigned char *t = reinterpret_cast<const unsigned char *>(e.text.text);
            // Lead bytes up to 0xC3 cover the codes up to 0xFF: C3 A9 gives (3 << 6) | 0x29, which
            // is 0xE9. Of longer or higher characters, neither the lead byte nor the bytes after
            // it match a branch, so they are skipped.
            for (size_t i = 0; t[i]; ++i) {
                if (t[i] < 0x80) InjectChar(static_cast<char>(t[i]));
                else if ((t[i] & 0xE0) == 0xC0 && t[i + 1] && (t[i] & 0x1F) <= 0x03)
                    InjectChar(static_cast<char>(((t[i] & 0x1F) << 6) | (t[i + 1] & 0x3F))), ++i;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                // An exposed window may have lost its picture although the virtual screen did not
                // change.
                shown_ = false;
                Present();
            }
            break;
        default: break;
        }
    }

    SDL_Window *window_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *texture_ = nullptr;
    SDL_Cursor *cursorArrow_ = nullptr, *cursorWait_ = nullptr;
    // Set when the SDL window is closed while no window is active. Wait then returns false as soon
    // as the provider has nothing more.
    bool quit_ = false;
    // False until the first frame and whenever the next Present must draw regardless of changes.
    bool shown_ = false;
};

// Does not own the backend; the slot in screen.cpp does.
ScreenBackend *current = nullptr;

}  // namespace

std::unique_ptr<Backend> MakeScreenBackend(const char *title, std::string *why) {
    auto backend = std::make_unique<ScreenBackend>();
    // On failure the half-opened backend is destroyed here, which also shuts SDL down.
    if (!backend->Open(title, why)) return nullptr;
    current = backend.get();
    return backend;
}

void ApplyCursor(HCURSOR cursor) {
    // The pointer is not cleared when the headless backend takes over and the object is destroyed,
    // so ScreenBackendActive must be tested before it is used.
    if (current && ScreenBackendActive()) current->SetCursorShape(cursor);
}

}  // namespace plat::ui
