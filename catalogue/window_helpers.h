// What every catalogue dialog shares: centring, the logo, ampersands in shown texts, and the
// rectangle of a control in its dialog's client pixels.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace catalogue {

// Centred on the screen (other 0) or over `other`, kept on the screen.
void CentreOver(plat::HWND window, plat::HWND other);
// The logo: the control's rectangle inverted and "OBW" in white, then in red shifted up-left.
void DrawLogo(plat::HWND window, uint16_t control);
// Draws the logo when the update rectangle touches the logo box.
void DrawLogoIfTouched(plat::HWND window, const plat::RECT &update, uint16_t control);
// Every "&" doubled, cut to limit - 1 characters; without "&" the text is left as it is. On a
// failed buffer (reported as 0x3034 or 0x3035) the text is left unchanged too.
void DoubleAmpersands(std::string &text, size_t limit);
// Every "&&" made one "&".
std::string SingleAmpersands(std::string_view text);
plat::RECT ControlRectInClient(plat::HWND dialog, uint16_t id);
// A fixed field's text without its trailing blanks.
std::string TrimmedField(const char *field, size_t width);
// The positions of the selected items among the first `count` of a multiple-selection list, in
// list order; false when the list cannot tell an item's state (the caller reports its own code).
bool SelectedItems(plat::HWND dialog, uint16_t list, size_t count, std::vector<size_t> *items);

}  // namespace catalogue
