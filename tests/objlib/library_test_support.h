// Fixtures of the object library tests: a fresh scratch directory as the current directory
// (with its own WIN.INI), the fake dialog, message boxes answered as a test says, and helpers
// that build libraries through the operations themselves.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fake_dialog.h"
#include "objlib/objlib.h"
#include "platform/platform.h"
#include "support/scratch_dir.h"

namespace objlibtest {

using Bytes = std::vector<uint8_t>;

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string &name) const { return dir_.file(name); }
    Bytes ReadBytes(const std::string &name) const;
    void WriteBytes(const std::string &name, const Bytes &bytes) const;
    bool Exists(const std::string &name) const;
    // The names in the scratch directory (but velhost's captured output), to show that an
    // operation left no file behind.
    std::set<std::string> Names() const;
    Bytes Library() const { return ReadBytes(objlib::kLibraryFileName); }

    // A new library through CreateLibrary.
    void Create();
    // Adds an object named `name` with `data` through AddObject, writing the data through the
    // file it hands back, as the host does.
    void Add(const std::string &name, const std::string &data);
    // Lists the library into a fresh dialog.
    void Relist();
    // Selects `text` in the list and runs MarkObject.
    objlib::LibStatus Mark(const std::string &text, objlib::MarkAction action,
                           const std::string &newName = {});

    std::vector<std::string> BoxTexts() const;
    void ClearBoxes() { plat::ClearMessageBoxLog(); }

    FakeDialog dialog_;
    objlib::LibraryPaths paths_;
    int16_t answer_ = plat::kIdNo;  // for Yes/No boxes
    int baseFiles_ = 0, baseBlocks_ = 0;

private:
    veltest::ScratchDir dir_;
};

// A library written byte by byte, for damaged directories: entries are (mark, name,
// dataOffset), then the data bytes.
struct RawEntry {
    char mark;
    std::string name;
    uint32_t dataOffset;
};
Bytes RawLibrary(uint16_t version, uint16_t entryCount, uint16_t slotCount,
                 const std::vector<RawEntry> &entries, const std::string &data);

// An entry as the list shows it, with its data.
struct Object {
    std::string text;
    std::string data;
    bool operator==(const Object &) const = default;
};
// The entries in directory order, each with the bytes up to the next one's data (the last one's
// to the end of the file).
std::vector<Object> Objects(const Bytes &library);

// Reads the 16-bit header field at `offset` and the entry `i` (1-based) of a library image.
uint16_t HeaderField(const Bytes &library, size_t offset);
objlib::LbxEntry EntryOf(const Bytes &library, uint32_t i);

}  // namespace objlibtest
