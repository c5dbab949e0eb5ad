// The position block: the state of one keyed file opened through RECMGR. It is owned by
// the caller (the data-access layer keeps one in a memory block per file handle) and
// read and written by the record manager.
//
// | Field                    | Meaning                                                    |
// |--------------------------|------------------------------------------------------------|
// | file name                | 70 characters, zero-terminated; set before Open and Create |
// | status                   | status code of the last call on this block                 |
// | spec data / spec index   | parts 1 and 2: the file specification and its index        |
// | record data              | part 3: the application's records                          |
// | key indexes              | parts 4.. for keys 0..4                                    |
// | file                     | the physical file; 0 while the block is not open           |
// | key buffer               | the search key of the last keyed get                       |
// | file specification       | 96 bytes; placed here by the caller before Create          |
// | highest key              | number of keys - 1                                         |
// | routines, lengths, flags | per key, derived from the specification at Create and Open |
// | in transaction           | the file takes part in the current transaction             |
// | transaction file number  | its number within the transaction                          |
// | before image             | copy of the last record read, while in a transaction       |
// | step direction           | kept for the data-access layer; unused here                |
//
// Beyond those the block keeps the length of the record last read (the call has no
// returned length; tools and variable-length callers read it here) and a copy of the
// current record, against which an update checks the keys that may not change.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "storage/file_spec.h"
#include "storage/page_file.h"

namespace zan {

constexpr int kFileNameSize = 70;
constexpr int kKeyBufferSize = 129;
constexpr int kKeySlots = 6;

// While a file is open, the open-file table refers to its block by address: a block stays
// where it is (it is neither copied nor moved) from Open to Close.
struct PositionBlock {
  PositionBlock() = default;
  PositionBlock(const PositionBlock&) = delete;
  PositionBlock& operator=(const PositionBlock&) = delete;

  std::array<char, kFileNameSize> file_name{};
  uint16_t status = 0;
  pf::IHandle spec_data = pf::kNilIHandle;
  pf::IHandle spec_index = pf::kNilIHandle;
  pf::IHandle record_data = pf::kNilIHandle;
  std::array<pf::IHandle, kKeySlots> key_index{pf::kNilIHandle, pf::kNilIHandle, pf::kNilIHandle,
                                               pf::kNilIHandle, pf::kNilIHandle, pf::kNilIHandle};
  pf::FHandle file = pf::kNoFile;
  std::array<uint8_t, kKeyBufferSize> key_buffer{};
  FileSpec spec{};
  int16_t highest_key = -1;
  std::array<pf::KeyCompare, kKeySlots> compare;
  std::array<pf::KeyExtract, kKeySlots> extract;
  std::array<uint16_t, kKeySlots> key_length{};
  std::array<uint8_t, kKeySlots> duplicates{};
  std::array<uint8_t, kKeySlots> modifiable{};
  uint8_t in_transaction = 0;
  uint16_t transaction_file_number = 0;
  std::vector<uint8_t> before_image;  // allocated while the file is enlisted
  uint16_t before_image_length = 0;   // length of the copy minus one
  uint8_t step_direction = 0;

  uint16_t data_length = 0;           // stored length of the record last read
  std::vector<uint8_t> current_image; // the current record; empty when there is none
};

// Sets the file name; false (and the name unchanged) when it has 70 characters or more.
[[nodiscard]] bool SetFileName(PositionBlock& block, std::string_view name);
std::string_view FileName(const PositionBlock& block);

}  // namespace zan
