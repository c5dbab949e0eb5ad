// Open, Close, Create and Stat of a keyed file.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "storage/key_routines.h"
#include "storage/recmgr_internal.h"

namespace zan::recmgr_detail {

namespace {

// The spec index holds one entry: its key is always 0x20 0x00 and every two keys are
// equal, so its first entry is the specification record.
pf::KeyCompare spec_compare() {
  return [](const uint8_t*, const uint8_t*, uint16_t) { return pf::kKeyEqual; };
}
pf::KeyExtract spec_extract() {
  return [](const uint8_t*, uint16_t, uint8_t* key) {
    key[0] = 0x20;
    key[1] = 0x00;
  };
}

void clear_handles(PositionBlock& block) {
  block.file = pf::kNoFile;
  block.spec_data = block.spec_index = block.record_data = pf::kNilIHandle;
  block.key_index.fill(pf::kNilIHandle);
}

// Puts the keys of `layout` into the block: routines, lengths and flags per key.
void take_keys(PositionBlock& block, const KeyLayout& layout) {
  block.highest_key = static_cast<int16_t>(layout.highest_key());
  for (int k = 0; k < kKeySlots; ++k) {
    if (k < layout.key_count) {
      const KeyDefinition& key = layout.keys[k];
      block.compare[k] = MakeKeyCompare(key);
      block.extract[k] = MakeKeyExtract(key);
      block.key_length[k] = key.length;
      block.duplicates[k] = key.duplicates;
      block.modifiable[k] = key.modifiable;
    } else {
      block.compare[k] = nullptr;
      block.extract[k] = nullptr;
      block.key_length[k] = 0;
      block.duplicates[k] = block.modifiable[k] = 0;
    }
  }
}

uint16_t data_part_length(const KeyLayout& layout) {
  return layout.variable_length ? 0 : layout.record_length;
}

// Opens (or creates) parts 3.. of the file with the block's keys; false on failure.
bool open_record_parts(PositionBlock& block, const KeyLayout& layout, pf::CreateMode create) {
  block.record_data =
      pf::OpenDataPart(block.file, kRecordDataPart, data_part_length(layout), create);
  if (block.record_data == pf::kNilIHandle) return false;
  for (int k = 0; k < layout.key_count; ++k) {
    block.key_index[k] = pf::OpenIndexPart(
        block.file, static_cast<uint16_t>(kFirstKeyPart + k), block.record_data,
        block.compare[k], block.extract[k], block.key_length[k],
        block.duplicates[k] ? pf::Duplicates::kAllowed : pf::Duplicates::kUnique, create);
    if (block.key_index[k] == pf::kNilIHandle) return false;
  }
  return true;
}

bool open_spec_parts(PositionBlock& block, pf::CreateMode create) {
  block.spec_data = pf::OpenDataPart(block.file, kSpecDataPart, kFileSpecSize, create);
  if (block.spec_data == pf::kNilIHandle) return false;
  block.spec_index = pf::OpenIndexPart(block.file, kSpecIndexPart, block.spec_data,
                                       spec_compare(), spec_extract(), kSpecKeyLength,
                                       pf::Duplicates::kUnique, create);
  return block.spec_index != pf::kNilIHandle;
}

// Reads the one record of the spec index into the block's specification.
bool read_spec(PositionBlock& block) {
  pf::ResetPosition(block.spec_index);
  uint16_t length = 0;
  FileSpec spec{};
  if (!pf::GetNext(block.spec_index, pf::LockFlag::kNoLock, spec, &length)) return false;
  if (length != kFileSpecSize) return false;
  block.spec = spec;
  return true;
}

// The directory part of a DOS path, with its separator ("C:\ZAN\ACME\" of
// "C:\ZAN\ACME\CHART.DAT", "C:" of "C:CHART.DAT", "" of "CHART.DAT").
std::string directory_of(std::string_view path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

uint16_t status_of_reason(pf::OpenFileReason reason) {
  switch (reason) {
    case pf::OpenFileReason::kUserRefusedSingleUser: return kStatusSingleUserDeclined;
    case pf::OpenFileReason::kAccessDenied: return kStatusFileInUse;
    case pf::OpenFileReason::kBadHeader: return kStatusNotKeyedFile;
    default: return kStatusFileNotFound;
  }
}

// A failed open leaves the block as closed as it found it, its key routines included.
uint16_t fail_open(PositionBlock& block, uint16_t status) {
  pf::CloseFile(block.file);
  clear_handles(block);
  take_keys(block, KeyLayout{});
  return status;
}

// The status of a part that failed to open: a write that failed on the way (the part's
// fresh stamp) is the disk's failure, to be shown as such; anything else is no keyed file.
uint16_t part_open_status(const PositionBlock& block) {
  for (uint16_t part = kSpecDataPart; part <= kHighestPart; ++part) {
    const pf::FileError e = pf::ErrorOfPart(pf::IHandle{block.file, part});
    if (e == pf::FileError::kIoError || e == pf::FileError::kDiskFull) {
      return TranslateFileLayerError(static_cast<int>(e)).status;
    }
  }
  return kStatusNotKeyedFile;
}

}  // namespace

uint16_t OpenKeyedFile(PositionBlock& block, std::span<const uint8_t> data, int mode) {
  // A block that is open already would lose its file and its table slot.
  if (block.file != pf::kNoFile) return kStatusFileLayerFailure;
  const std::string name(FileName(block));
  if (!block.in_transaction && dos::FileExists(directory_of(name) + kTransactionFileName)) {
    return kStatusTransactionActive;
  }

  const pf::Access access = mode == kOpenReadOnly ? pf::Access::kReadOnly : pf::Access::kReadWrite;
  const bool not_shared = mode == kOpenReadOnly || mode == kOpenExclusive;
  const pf::Sharing sharing = not_shared ? pf::Sharing::kExclusive : pf::Sharing::kShared;
  pf::OpenFileReason reason = pf::OpenFileReason::kNone;
  pf::FHandle file = pf::OpenFile(name, kHighestPart, pf::RecordKind::kFixedOnly, access, sharing,
                                  pf::CreateMode::kOpenExisting, &reason);
  if (file == pf::kNoFile && reason == pf::OpenFileReason::kVariableFlagDiffers) {
    file = pf::OpenFile(name, kHighestPart, pf::RecordKind::kVariableAllowed, access, sharing,
                        pf::CreateMode::kOpenExisting, &reason);
  }
  if (file == pf::kNoFile) return status_of_reason(reason);
  block.file = file;

  if (!open_spec_parts(block, pf::CreateMode::kOpenExisting) || !read_spec(block)) {
    return fail_open(block, part_open_status(block));
  }
  const std::optional<KeyLayout> layout = DeriveKeys(block.spec, SpecCheck::kStored);
  if (!layout) return fail_open(block, kStatusNotKeyedFile);
  take_keys(block, *layout);
  if (!open_record_parts(block, *layout, pf::CreateMode::kOpenExisting)) {
    return fail_open(block, part_open_status(block));
  }

  OpenFileSlot slot;
  slot.file = file.value;
  slot.sharing = not_shared ? SlotSharing::kNotShared : SlotSharing::kShared;
  slot.access = access;
  slot.caller_identity = data.size() >= 2 ? GetLe16(data.data()) : 0;
  slot.block = &block;
  if (OpenFiles().Enter(slot) == 0) return fail_open(block, kStatusOpenTableFull);

  block.step_direction = 0;
  block.data_length = 0;
  block.current_image.clear();
  block.key_buffer.fill(0);
  return kStatusSuccess;
}

uint16_t CloseKeyedFile(PositionBlock& block) {
  if (block.in_transaction) return kStatusTransactionActive;
  OpenFiles().Remove(block.file.value);
  ForgetBlock(block);
  pf::CloseFile(block.file);
  clear_handles(block);
  block.current_image.clear();
  return kStatusSuccess;
}

uint16_t CreateKeyedFile(PositionBlock& block) {
  const std::optional<KeyLayout> layout = DeriveKeys(block.spec, SpecCheck::kNew);
  if (!layout) return kStatusCreateFailed;
  const std::string name(FileName(block));
  // Never over an existing file: a Create that failed half-way would have destroyed it.
  if (name.empty() || dos::FileExists(name)) return kStatusCreateFailed;

  PositionBlock work;  // the caller's block stays closed, as Create leaves the file
  work.spec = block.spec;
  pf::OpenFileReason reason = pf::OpenFileReason::kNone;
  const pf::RecordKind records =
      layout->variable_length ? pf::RecordKind::kVariableAllowed : pf::RecordKind::kFixedOnly;
  work.file = pf::OpenFile(name, kHighestPart, records, pf::Access::kReadWrite,
                           pf::Sharing::kExclusive, pf::CreateMode::kCreate, &reason);
  if (work.file == pf::kNoFile) return kStatusCreateFailed;
  take_keys(work, *layout);
  bool made = open_spec_parts(work, pf::CreateMode::kCreate) &&
              pf::InsertRecord(work.spec_data, work.spec) != 0 &&
              open_record_parts(work, *layout, pf::CreateMode::kCreate);
  pf::CloseFile(work.file);
  if (!made) {
    (void)dos::Delete(name);  // a half-made file is no keyed file; it was ours alone
    return kStatusCreateFailed;
  }
  take_keys(block, *layout);
  return kStatusSuccess;
}

uint16_t StatKeyedFile(PositionBlock& block, std::span<uint8_t> data) {
  if (!read_spec(block)) return kStatusNotKeyedFile;
  PutLe32(block.spec.data() + file_spec::kRecordCount, pf::RecordCount(block.record_data));
  if (!data.empty()) {
    std::memcpy(data.data(), block.spec.data(), std::min<size_t>(data.size(), kFileSpecSize));
  }
  return kStatusSuccess;
}

}  // namespace zan::recmgr_detail
