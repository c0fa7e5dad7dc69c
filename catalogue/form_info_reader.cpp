#include <algorithm>
#include <cstring>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/form_info.h"
#include "catalogue/table_access.h"

using namespace plat;

namespace catalogue {

namespace {

struct TextField {
    uint16_t tag;
    size_t offset, width;
};
constexpr TextField kTextFields[] = {
    {kTagTitle, offsetof(CatalogueRecord, title), 50},
    {kTagFormNumber, offsetof(CatalogueRecord, formNumber), 30},
    {kTagCategory, offsetof(CatalogueRecord, category), 30},
    {kTagDepartment, offsetof(CatalogueRecord, department), 30},
    {kTagDesigner, offsetof(CatalogueRecord, designer), 30},
    {kTagDescription, offsetof(CatalogueRecord, description), 120},
};

const TextField *TextFieldOf(uint16_t tag) {
    for (const TextField &f : kTextFields)
        if (f.tag == tag) return &f;
    return nullptr;
}

// Reads an item's data: at most `keep` bytes into `buffer`, the rest skipped, so that the next
// item head is read where it lies. Gives false when the data ends early.
bool ReadData(ItemSource &source, uint16_t length, uint8_t *buffer, size_t keep, size_t *kept) {
    size_t take = std::min<size_t>(length, keep);
    *kept = source.Read(buffer, take);
    if (*kept != take) return false;
    return length == take || source.Skip(length - take);
}

// The date item holds MM/DD/YY; REVDATE gets the century + YY + MM + DD, or blanks. Two digits
// of year name the century only by a window: 50 to 99 are the 1900s, 00 to 49 the 2000s (a
// fixed "19" would read a form revised in 2024 as revised in 1924).
void StoreRevisionDate(const uint8_t *text, size_t n, CatalogueRecord *record) {
    char *date = record->revisionDate;
    if (n == 0 || text[0] == ' ' || text[0] == '\0') {
        std::memset(date, ' ', 8);
        return;
    }
    auto at = [&](size_t i) { return i < n && text[i] != '\0' ? char(text[i]) : ' '; };
    const bool nineteen = at(6) >= '5' || at(6) < '0' || at(6) > '9';
    const char shaped[8] = {nineteen ? '1' : '2', nineteen ? '9' : '0', at(6), at(7),
                            at(0),                at(1),                at(3), at(4)};
    std::memcpy(date, shaped, 8);
}

class FileItems : public ItemSource {
public:
    explicit FileItems(HFILE file) : file_(file) {}
    size_t Read(void *buffer, size_t n) override {
        int32_t got = ReadFile(file_, buffer, uint32_t(n));
        return got > 0 ? size_t(got) : 0;
    }
    bool Skip(size_t n) override { return SeekFile(file_, int64_t(n), SeekFrom::Current) >= 0; }

private:
    HFILE file_;
};

}  // namespace

size_t MemoryItemSource::Read(void *buffer, size_t n) {
    size_t take = std::min(n, size_ - at_);
    if (take) std::memcpy(buffer, data_ + at_, take);
    at_ += take;
    return take;
}

bool MemoryItemSource::Skip(size_t n) {
    if (n > size_ - at_) return false;
    at_ += n;
    return true;
}

FormInfoResult ParseFormInfo(ItemSource &source, CatalogueRecord *record) {
    uint8_t start[6];
    if (source.Read(start, sizeof start) != sizeof start || std::memcmp(start, kFormFileMagic, 6) != 0)
        return FormInfoResult::NotFormFile;
    std::memset(record, ' ', sizeof *record);
    uint16_t stopTag = kTagEnd;
    for (;;) {
        FormInfoItemHead head;
        if (source.Read(&head, sizeof head) != sizeof head) return FormInfoResult::Truncated;
        uint16_t tag = head.tag.get(), length = head.length.get();
        uint8_t data[121];
        size_t kept = 0;
        if (tag == kTagHeader) {
            if (!ReadData(source, length, data, sizeof(FormInfoHeaderData), &kept)) return FormInfoResult::Truncated;
            if (kept >= 8) stopTag = LoadU16(data + offsetof(FormInfoHeaderData, largestTag));
        } else if (const TextField *field = TextFieldOf(tag)) {
            // The text without its NUL, cut to the field; the bytes after it stay blank.
            if (!ReadData(source, length, data, field->width + 1, &kept)) return FormInfoResult::Truncated;
            size_t n = 0;
            while (n < kept && n < field->width && data[n] != '\0') ++n;
            std::memcpy(reinterpret_cast<uint8_t *>(record) + field->offset, data, n);
        } else if (tag == kTagRevision) {
            if (!ReadData(source, length, data, 9, &kept)) return FormInfoResult::Truncated;
            StoreRevisionDate(data, kept, record);
        } else if (length > 0 && !source.Skip(length)) {
            return FormInfoResult::SkipFailed;
        }
        if (tag == stopTag || tag == kTagEnd) return FormInfoResult::Complete;
    }
}

int16_t ReadFormInfo(HWND window, const std::string &fileName, const std::string &workTablePath) {
    if (!OpenTable(kOpenReadWrite, 1, kSeekAppend, 0, workTablePath, kCatalogueLayout)) return 0;
    std::string formPath = State().kelpDir + fileName;
    FileGuard form(plat::OpenFile(formPath, Access::Read, Share::DenyWrite));
    auto reportDos = [&](const std::string &path) {
        errorbox::RecordErrorPath(path.c_str());
        errorbox::ShowCatalogueError(window, uint16_t(CrtLastError()), errorbox::kDosError, 1, 1);
        return int16_t(0);
    };
    if (!form.valid()) return reportDos(formPath);
    ClearLastErrors();
    CatalogueRecord record;
    FileItems items(form.get());
    switch (ParseFormInfo(items, &record)) {
    case FormInfoResult::Complete: break;
    case FormInfoResult::NotFormFile:
        errorbox::ShowCatalogueError(window, kCodeNotFormFile, errorbox::kFailureCode, 1, 1);
        return 0;
    case FormInfoResult::Truncated:
    case FormInfoResult::SkipFailed: return reportDos(formPath);
    }
    // FILENAME: the name up to its dot, at most 8 characters.
    size_t n = 0;
    while (n < fileName.size() && n < sizeof record.fileName && fileName[n] != '.') ++n;
    std::memcpy(record.fileName, fileName.data(), n);
    std::memcpy(OpenTableNow().record, &record, sizeof record);
    // The work table keeps the date it was read with; only the count changes.
    if (!AppendRecord(false)) return reportDos(workTablePath);
    CloseTable();
    return 1;
}

}  // namespace catalogue
