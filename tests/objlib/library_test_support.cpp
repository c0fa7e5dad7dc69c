/*
 * Fixture code shared by the object library tests. SetUp puts the simulated platform into a known
 * state, and the helpers then drive the library operations through the fake dialog and read the
 * resulting file. Create, Add, Relist and Mark all pass the paths_ that SetUp builds, so they only
 * work after it. Relist swaps in a new dialog, and Mark selects from whatever list the current
 * dialog holds. RawLibrary and Objects work in opposite directions on one layout: the first writes
 * an image byte by byte, the second reads an image back as text and data.
 */
#include "library_test_support.h"

#include <cstring>
#include <filesystem>

namespace objlibtest {

void LibraryTest::SetUp() {
    plat::fault::Reset();
    plat::ClearMessageBoxLog();
    // The handler reads answer_ when a box is shown, so a test may change it at any point after
    // SetUp.
    plat::SetMessageBoxHandler([this](const plat::ShownMessageBox &box) -> int16_t {
        return (box.style & plat::kMbButtonMask) == plat::kMbYesNo ? answer_ : int16_t(plat::kIdOk);
    });
    plat::SetFixedClock({1994, 5, 17, 2}, {13, 45, 30, 0});
    paths_ = objlib::BuildLibraryPaths();
    // Counts taken before the test body runs, for a test to compare with when it looks for files
    // or blocks left open.
    baseFiles_ = plat::OpenFileCount();
    baseBlocks_ = plat::GlobalBlockCount();
}

void LibraryTest::TearDown() {
    plat::fault::Reset();
    plat::ClearFixedClock();
    // The handler captured this, so it must not outlive the fixture object.
    plat::SetMessageBoxHandler(nullptr);
}

Bytes LibraryTest::ReadBytes(const std::string &name) const { return veltest::ReadBytes(Path(name)); }

void LibraryTest::WriteBytes(const std::string &name, const Bytes &bytes) const {
    veltest::WriteBytes(Path(name), bytes);
}

bool LibraryTest::Exists(const std::string &name) const {
    return veltest::HostExists(Path(name));
}

std::set<std::string> LibraryTest::Names() const {
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir_.path()))
        if (entry.path().filename() != ".out") names.insert(entry.path().filename().string());
    return names;
}

void LibraryTest::Create() {
    ASSERT_TRUE(objlib::CreateLibrary(dialog_, paths_).ok());
}

void LibraryTest::Add(const std::string &name, const std::string &data) {
    dialog_.name = name;
    plat::FileGuard file;
    ASSERT_TRUE(objlib::AddObject(dialog_, paths_, &file).ok()) << name;
    ASSERT_EQ(plat::WriteFile(file.get(), data.data(), uint32_t(data.size())), int32_t(data.size()));
}

void LibraryTest::Relist() {
    dialog_ = FakeDialog();
    ASSERT_TRUE(objlib::ListObjects(dialog_, paths_).ok());
}

objlib::LibStatus LibraryTest::Mark(const std::string &text, objlib::MarkAction action,
                                    const std::string &newName) {
    // A text that is not in the list records a failure, but MarkObject still runs and its status
    // is returned.
    EXPECT_TRUE(dialog_.SelectText(text)) << text;
    return objlib::MarkObject(dialog_, paths_, action, newName);
}

std::vector<std::string> LibraryTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const plat::ShownMessageBox &box : plat::MessageBoxLog()) texts.push_back(box.text);
    return texts;
}

Bytes RawLibrary(uint16_t version, uint16_t entryCount, uint16_t slotCount,
                 const std::vector<RawEntry> &entries, const std::string &data) {
    // The directory takes room for slotCount entries however few are given; unused slots stay
    // zero.
    Bytes b(objlib::DataStart(slotCount), 0);
    plat::StoreU16(&b[0], 1);
    plat::StoreU16(&b[2], version);
    plat::StoreU16(&b[6], 0xFFFF);
    // entryCount is stored as given, without a check against entries, so a header can disagree
    // with its directory.
    plat::StoreU16(&b[8], entryCount);
    plat::StoreU16(&b[10], slotCount);
    plat::StoreU16(&b[12], 32);
    plat::StoreU16(&b[14], uint16_t(slotCount * 66));
    for (size_t i = 0; i < entries.size() && i < slotCount; ++i) {
        objlib::LbxEntry e;
        std::memset(&e, 0, sizeof e);
        e.mark = entries[i].mark;
        std::strncpy(e.name, entries[i].name.c_str(), 40);
        unsigned sum = 0;
        for (unsigned char c : entries[i].name) sum += c;
        // Only the low 8 bits of the sum are kept: "ABCD" adds up to 266 and is stored as 10.
        e.nameSum = uint8_t(sum);
        e.dataOffset.set(entries[i].dataOffset);
        if (e.mark == '*') e.flags = 1;
        std::memcpy(&b[32 + 66 * i], &e, sizeof e);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

uint16_t HeaderField(const Bytes &library, size_t offset) {
    return plat::LoadU16(library.data() + offset);
}

objlib::LbxEntry EntryOf(const Bytes &library, uint32_t i) {
    objlib::LbxEntry e;
    std::memcpy(&e, library.data() + objlib::EntryOffset(i), sizeof e);
    return e;
}

std::vector<Object> Objects(const Bytes &library) {
    std::vector<Object> objects;
    if (library.size() < objlib::kHeaderSize) return objects;
    const uint16_t count = HeaderField(library, 8);
    for (uint32_t i = 1; i <= count; ++i) {
        objlib::LbxEntry e = EntryOf(library, i);
        uint32_t from = e.dataOffset.get();
        uint32_t to = i < count ? EntryOf(library, i + 1).dataOffset.get() : uint32_t(library.size());
        std::string text(1, e.mark);
        text += plat::FieldText(e.name);
        std::string data;
        // Offsets that run backwards or past the end of the image leave the data empty, but the
        // entry is still listed.
        if (from <= to && to <= library.size()) data.assign(library.begin() + from, library.begin() + to);
        objects.push_back({text, data});
    }
    return objects;
}

}  // namespace objlibtest
