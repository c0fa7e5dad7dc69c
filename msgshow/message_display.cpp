#include "msgshow/msgshow.h"

namespace msgshow {
namespace {

uint16_t lastLength = 0;

// A window's display context, released on every way out.
class WindowContext {
public:
    explicit WindowContext(plat::HWND window) : window_(window), dc_(plat::GetDC(window)) {}
    ~WindowContext() {
        if (dc_) plat::ReleaseDC(window_, dc_);
    }
    WindowContext(const WindowContext &) = delete;
    WindowContext &operator=(const WindowContext &) = delete;
    plat::HDC dc() const { return dc_; }

private:
    plat::HWND window_;
    plat::HDC dc_;
};

}  // namespace

uint16_t DrawMessage(plat::HWND window, uint16_t messageId) {
    // Without a window there is nothing to draw into (a context for handle 0 would be the whole
    // screen's); nothing drawn is not reported as a drawn text.
    if (!plat::IsWindow(window)) return 0;
    WindowContext context(window);
    if (!context.dc()) return 0;
    plat::RECT client;
    plat::GetClientRect(window, &client);
    plat::POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    plat::DPtoLP(context.dc(), corners, 2);
    plat::RECT area{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    std::string_view text = MessageText(messageId);
    lastLength = static_cast<uint16_t>(text.size());
    // The texts are drawn as they stand: no "&" in them marks a mnemonic.
    plat::DrawText(context.dc(), text.data(), static_cast<int>(text.size()), &area,
                   plat::DT_SINGLELINE | plat::DT_CENTER | plat::DT_VCENTER | plat::DT_NOPREFIX);
    return lastLength;
}

uint16_t LastDrawnLength() { return lastLength; }

}  // namespace msgshow
