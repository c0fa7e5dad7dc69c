// The information block of a form, as the catalogue's entry dialog writes it into a host's
// buffer, and as the host stores it into the form file.
//
// An item is a 16-bit tag, a 16-bit length L and L bytes of data, little-endian. Tags are 0x1A
// followed by a letter:
//
//   tag     letter  data                                  field
//   0x501A  P       12 bytes: 256, count of text items,   (the block's head)
//                   smallest tag, largest (stop) tag,
//                   4 bytes not set
//   0x511A  Q       text and NUL                          TITLE
//   0x521A  R       text and NUL                          FORMNUM
//   0x531A  S       text and NUL                          CATEGORY
//   0x541A  T       text and NUL                          REVDATE
//   0x551A  U       text and NUL                          DEPARTMENT
//   0x561A  V       text and NUL                          DESIGNER
//   0x571A  W       text and NUL                          DESCRIPT
//   0x1A1B          none                                  end of the information
//
// The dialog writes the P item at 0 and the text items from 16 in the order of its entry fields
// (Q S R T V U W), the revision date as YYYYMMDD.
//
// A form file starts with the 16-bit words 0, 2 and 0x0410; its information items follow from
// byte 6 (other items may be mixed in) and end after the item with the stop tag or at 0x1A1B;
// the form itself follows. A reader of the file stops after the stop tag and reads a date item
// as MM/DD/YY. So the host stores the items in the order of their tags, the date as MM/DD/YY,
// and an end item 0x1A1B after them, keeping every other byte of the file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velhost {

struct FormInfoItem {
    uint16_t tag = 0;
    std::vector<uint8_t> data;
    std::string Text() const;  // the data up to its NUL
};

struct FormInfoBlock {
    uint16_t version = 0, count = 0, smallest = 0, largest = 0;
    std::vector<FormInfoItem> texts;  // in the order written
};

inline constexpr uint16_t kHeadTag = 0x501A, kEndTag = 0x1A1B;
inline constexpr size_t kFormInfoBuffer = 16 + 7 * 258;  // 1822: the most the dialog writes

// The catalogue field a text tag fills ("TITLE", ...), or "" for another tag.
const char *FormInfoField(uint16_t tag);

// Reads the block the dialog wrote; nothing (with *error) when its head or an item is damaged or
// runs past the buffer.
std::optional<FormInfoBlock> ParseFormInfoBlock(const std::vector<uint8_t> &buffer, std::string *error);

// Stores the block's items into the form file at `path` (created when missing) as described
// above; false (with *error) when the file is not a form file, is read-only (a locked form), or
// cannot be read or written. The
// file is written to a new file beside it that then takes its name, so that a failure leaves it
// as it was.
bool StoreFormInfo(const std::string &path, const FormInfoBlock &block, std::string *error);

}  // namespace velhost
