// A scratch data root mapped as drive C:, and a presenter that records every message box
// instead of showing it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/page_file.h"

namespace zan::test {

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zan_storage_XXXXXX";
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array and not a
    // literal; root_ takes its own copy before the array goes out of scope.
    root_ = mkdtemp(pattern);
    dos::ResetDrives();
    ASSERT_EQ(dos::MapDrive('C', root_), dos::DosError::kOk);
    // The presenter captures `this`, so it must not outlive the fixture; the one it replaces is
    // kept for TearDown to put back.
    previous_ = SetMessageBoxPresenter([this](HWND, const std::string& text, const std::string&,
                                              UINT style) {
      messages_.push_back(text);
      return DefaultMessageBoxAnswer(style);
    });
  }
  void TearDown() override {
    SetMessageBoxPresenter(previous_);
    dos::ResetDrives();
    std::filesystem::remove_all(root_);
  }

  std::string Host(const std::string& name) const { return root_ + "/" + name; }
  std::vector<uint8_t> FileBytes(const std::string& name) const {
    std::ifstream in(Host(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Host(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::string root_;
  std::vector<std::string> messages_;
  MessageBoxPresenter previous_;
};

// Keys of fixed-position fields of a record.
inline pf::KeyExtract FieldKey(uint16_t offset, uint16_t length) {
  // Offset and length are captured by value, so the extractor stays valid after this call.
  // Positions beyond the record's size give zeros: offset 9 and length 31 over a 20-byte record
  // copy bytes 9 to 19 and fill the other 20 key bytes with zeros.
  return [offset, length](const uint8_t* record, uint16_t size, uint8_t* key) {
    for (uint16_t i = 0; i < length; ++i) key[i] = offset + i < size ? record[offset + i] : 0;
  };
}

}  // namespace zan::test
