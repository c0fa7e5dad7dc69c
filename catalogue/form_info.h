// Form file information: the block KELPSERV writes, reading it from a form file into a
// catalogue record, the last-saved time, and showing a catalogue record in a dialog.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/catalogue_layout.h"
#include "platform/platform.h"

namespace catalogue {

// Where the information items of a form file come from.
class ItemSource {
public:
    virtual ~ItemSource() = default;
    // Reads up to n bytes; gives how many were read.
    virtual size_t Read(void *buffer, size_t n) = 0;
    // Skips n bytes; false when that fails.
    virtual bool Skip(size_t n) = 0;
};

// Items held in memory (a block as KELPSERV wrote it, or a file read whole).
class MemoryItemSource : public ItemSource {
public:
    MemoryItemSource(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    size_t Read(void *buffer, size_t n) override;
    bool Skip(size_t n) override;

private:
    const uint8_t *data_;
    size_t size_, at_ = 0;
};

enum class FormInfoResult {
    Complete,     // the items up to the stop tag (or 0x1A1B) were read
    NotFormFile,  // the file does not begin with 0, 2, 0x0410
    Truncated,    // the items ended before the information was complete
    SkipFailed,   // an unknown item could not be skipped
};

// Reads the 6-byte start and the items into `record` (which it fills with blanks first);
// FILENAME, the deletion flag and DISPLAY stay blank.
FormInfoResult ParseFormInfo(ItemSource &source, CatalogueRecord *record);

// Appends the record made from the form file `fileName` (in KelpDir) to the work table: 1, or
// 0 after a reported failure (0x3200 when it is not a form file, the DOS error with the path as
// caption when it cannot be read).
int16_t ReadFormInfo(plat::HWND window, const std::string &fileName, const std::string &workTablePath);

// "MM-DD-YY  H:MMa" of a file's last write, with the year counted from 1900 ("01-05-126  12:05a");
// eight blanks (0x3140 reported) when it cannot be opened.
std::string FormatLastSaved(plat::HWND window, const std::string &path);
std::string FormatDosStamp(uint16_t dosDate, uint16_t dosTime);

// Fills controls 410 to 418 of a dialog from a catalogue record.
void ShowFormRecord(plat::HWND dialog, const CatalogueRecord &record);

inline constexpr const char *kDeletedWarning = "**** Warning: This file has been marked for deletion. ****";

}  // namespace catalogue
