// Creating, opening and closing the parts of a physical file.
#include <cstring>

#include "storage/btree.h"
#include "storage/btree_node.h"
#include "storage/page_access.h"
#include "storage/page_alloc.h"
#include "storage/page_lock.h"

namespace zan::pf {
namespace {

// The number of path entries to allow for a tree height: 10 up to height 12, then 16 for 13, 18
// for 14 and so on. The fixed 10 also keeps the unsigned subtraction from wrapping, which it would
// do for heights below 5.
size_t PathCapacity(uint16_t height) { return height < 13 ? 10 : 2 * size_t{height} - 10; }

// The slot rules shared by data and index parts. Answers the file or null (error set).
FileControl* CheckSlot(FHandle file, uint16_t part, uint8_t kind, CreateMode create) {
  // Until the file and the slot are known there is no part to keep an error in, so these two
  // checks report through ShowFileError and the later ones through the part.
  FileControl* f = FindFile(file);
  if (f == nullptr) {
    ShowFileError(FileError::kNotFHandle);
    return nullptr;
  }
  if (part > f->highest_part) {
    ShowFileError(FileError::kNoSlot);
    return nullptr;
  }
  PartState& p = f->parts[part];
  // Clears what an earlier attempt on this slot left behind, so the error found afterwards belongs
  // to this call.
  p.error = 0;
  uint8_t stored = Descriptor(*f, part)[format::kDescKind];
  if (p.open) {
    SetError(p, FileError::kNoSlot, Show::kYes);
    return nullptr;
  }
  if (create == CreateMode::kCreate) {
    // Part 0 comes with the file itself, whatever its sharing.
    if ((!f->no_locking && part != 0) || f->read_only) {
      SetError(p, FileError::kBadCreateParameters, Show::kYes);
      return nullptr;
    }
    if (stored != format::kFreeKind) {
      SetError(p, FileError::kNoSlot, Show::kYes);
      return nullptr;
    }
    return f;
  }
  if (stored == format::kFreeKind) {
    SetError(p, FileError::kNoSlot, Show::kYes);
    return nullptr;
  }
  // The error names the kind the caller wanted, not the kind that was found.
  if (stored != kind) {
    SetError(p, kind == format::kDataKind ? FileError::kNotDataPart : FileError::kNotIndexPart,
             Show::kYes);
    return nullptr;
  }
  return f;
}

// Wipes the whole descriptor, so callers must put in their own fields afterwards. The zeros are
// meaningful: for a data part, first, last and count of 0 describe an empty record chain.
void CommonDescriptor(FileControl& f, uint16_t part, uint8_t kind) {
  uint8_t* d = Descriptor(f, part);
  std::memset(d, 0, format::kDescriptorSize);
  format::Put32(d + format::kDescCurrent, format::kNone);
  format::Put32(d + format::kDescOwnPosition, format::DescriptorOffset(part));
  d[format::kDescKind] = kind;
}

FileError WriteDescriptor(FileControl& f, uint16_t part) {
  return WriteBytes(f, format::DescriptorOffset(part), Descriptor(f, part), format::kDescriptorSize);
}

// A stamp that cannot be written fails the open: other copies would not see that the
// part's pages may have changed.
FileError WriteFreshStamp(FileControl& f, uint16_t part) {
  uint8_t* d = Descriptor(f, part);
  uint32_t stamp = dos::GetTimeStamp();
  if (stamp == format::Get32(d + format::kDataStamp)) ++stamp;
  format::Put32(d + format::kDataStamp, stamp);
  if (f.read_only) return FileError::kNone;
  return WriteBytes(f, format::DescriptorOffset(part) + format::kDataStamp, d + format::kDataStamp, 4);
}

// The order matters: the write-back and the release of record locks need the kind and the changed
// flag, which the reset then clears. The error is carried over the reset so that it can still be
// asked for, and the lock item gets its position again for the next open.
void CloseOne(FileControl& f, uint16_t part) {
  PartState& p = f.parts[part];
  if (!p.open) return;
  (void)WriteBackPart(f, part);
  if (p.kind == format::kIndexKind) ReleaseRecordLocksOwnedBy(f, part);
  DropPartPages(f, part);
  uint8_t error = p.error;
  p = PartState{};
  p.lock = LockItem{format::DescriptorOffset(part), 0, 0, 0xFFFF};
  p.error = error;
}

}  // namespace

IHandle OpenDataPart(FHandle file, uint16_t part, uint16_t record_length, CreateMode create) {
  FileControl* f = CheckSlot(file, part, format::kDataKind, create);
  if (f == nullptr) return kNilIHandle;
  PartState& p = f->parts[part];
  if (record_length == 0 && !f->variable) {
    SetError(p, FileError::kIllegalRecordSize, Show::kYes);
    return kNilIHandle;
  }
  if (record_length + format::kFixedOverhead >= format::kBlockTooLarge) {
    SetError(p, FileError::kIllegalRecordSize, Show::kYes);
    return kNilIHandle;
  }
  uint8_t* d = Descriptor(*f, part);
  if (create == CreateMode::kCreate) {
    CommonDescriptor(*f, part, format::kDataKind);
    format::Put16(d + format::kDataRecordLength, record_length);
    format::Put32(d + format::kDataStep, format::kNone);
    format::Put32(d + format::kDataStamp, dos::GetTimeStamp());
    OperationScope scope(*f);
    FileError e = WriteDescriptor(*f, part);
    if (e != FileError::kNone) {
      d[format::kDescKind] = format::kFreeKind;
      SetError(p, e, Show::kNo);
      return kNilIHandle;
    }
  } else if (format::Get16(d + format::kDataRecordLength) != record_length) {
    SetError(p, FileError::kIllegalRecordSize, Show::kYes);
    return kNilIHandle;
  }
  p.open = true;
  p.kind = format::kDataKind;
  p.record_length = record_length;
  p.step = format::kNone;
  p.current = format::kNone;
  p.first_index = 0xFFFF;
  p.lock = LockItem{format::DescriptorOffset(part), 0, 0, 0xFFFF};
  if (const FileError e = WriteFreshStamp(*f, part); e != FileError::kNone) {
    p.open = false;
    SetError(p, e, Show::kNo);
    return kNilIHandle;
  }
  return IHandle{file, part};
}

// Opens an index either attached to a data part or on its own. It is attached only when both a
// data handle and an extract function are given; then inserting, deleting and updating records
// take it into account. Otherwise its entries are entered through IndexInsert and IndexDelete.
IHandle OpenIndexPart(FHandle file, uint16_t part, IHandle data, KeyCompare compare,
                      KeyExtract extract, uint16_t key_length, Duplicates duplicates,
                      CreateMode create) {
  FileControl* f = CheckSlot(file, part, format::kIndexKind, create);
  if (f == nullptr) return kNilIHandle;
  PartState& p = f->parts[part];
  if (!compare) {
    SetError(p, FileError::kNullPointer, Show::kNo);
    return kNilIHandle;
  }
  PartState* owner = nullptr;
  if (data != kNilIHandle) {
    // The part number is checked against the highest part before it is used to reach into the
    // parts.
    if (data.file != file || data.part > f->highest_part || !f->parts[data.part].open) {
      SetError(p, FileError::kNotIHandle, Show::kYes);
      return kNilIHandle;
    }
    if (f->parts[data.part].kind != format::kDataKind) {
      SetError(p, FileError::kNotDataPart, Show::kYes);
      return kNilIHandle;
    }
    if (extract) owner = &f->parts[data.part];
  }
  if (key_length == 0) {
    SetError(p, FileError::kBadCreateParameters, Show::kYes);
    return kNilIHandle;
  }
  // A capacity of 0 marks a key that is too long. Creation reports it as such, while opening
  // treats it as a damaged index.
  uint16_t capacity = key_length > format::kMaxKey ? 0 : format::NodeCapacity(key_length);
  uint8_t* d = Descriptor(*f, part);
  bool dups = duplicates == Duplicates::kAllowed;
  if (create == CreateMode::kCreate) {
    if (capacity == 0) {
      SetError(p, FileError::kKeyTooLarge, Show::kYes);
      return kNilIHandle;
    }
    // The tree's state must exist before the root page can be allocated.
    p.capacity = capacity;
    p.key_length = key_length;
    OperationScope scope(*f);
    // A new tree is a single empty node. Its page is written before the descriptor that points to
    // it, so a failure here leaves no descriptor in the file with a root that was not written.
    uint32_t root;
    FileError e = AllocatePage(*f, &root);
    btree::Node empty;
    empty.key_length = key_length;
    empty.set_count(0);
    empty.set_child(0, format::kNone);
    if (e == FileError::kNone) e = WritePage(*f, part, root, empty.bytes.data());
    if (e == FileError::kNone) {
      // Must come before the fields below, since it zeroes the descriptor.
      CommonDescriptor(*f, part, format::kIndexKind);
      format::Put32(d + format::kIdxRoot, root);
      format::Put16(d + format::kIdxHeight, 1);
      format::Put16(d + format::kIdxKeyLength, key_length);
      format::Put16(d + format::kIdxCapacity, capacity);
      // Rounded down: a capacity of 5 gives 2.
      format::Put16(d + format::kIdxHalf, capacity / 2);
      d[format::kIdxDuplicates] = dups ? 1 : 0;
      format::Put32(d + format::kIdxSavedPosition, format::kNone);
      e = WriteDescriptor(*f, part);
      // Allocating the root may have changed the header's allocation fields, so they are written
      // along with the new descriptor.
      if (e == FileError::kNone) e = WriteBackHeader(*f);
    }
    if (e != FileError::kNone) {
      d[format::kDescKind] = format::kFreeKind;
      SetError(p, e, Show::kNo);
      return kNilIHandle;
    }
  } else {
    // Key length and duplicates rule must be those the index was created with, since the stored
    // entries were built with them.
    if (format::Get16(d + format::kIdxKeyLength) != key_length ||
        (d[format::kIdxDuplicates] != 0) != dups) {
      SetError(p, FileError::kIndexCorrupted, Show::kYes);
      return kNilIHandle;
    }
    uint16_t height = format::Get16(d + format::kIdxHeight);
    uint32_t root = format::Get32(d + format::kIdxRoot);
    // Checks the stored values before the tree is used: the capacity must follow from the key
    // length, the height must lie between 1 and the maximum, and the root page must lie wholly
    // inside the file's space.
    if (capacity == 0 || format::Get16(d + format::kIdxCapacity) != capacity || height == 0 ||
        height > format::kMaxHeight || !InsideSpace(*f, root, format::kPageSize)) {
      SetError(p, FileError::kIndexCorrupted, Show::kNo);
      return kNilIHandle;
    }
  }
  p.open = true;
  p.kind = format::kIndexKind;
  p.key_length = key_length;
  p.capacity = capacity;
  p.duplicates = dups;
  p.compare = std::move(compare);
  p.extract = owner ? std::move(extract) : KeyExtract();
  p.path.clear();
  p.path_capacity = PathCapacity(format::Get16(d + format::kIdxHeight));
  p.saved_valid = false;
  p.current = format::kNone;
  p.lock = LockItem{format::DescriptorOffset(part), 0, 0, 0xFFFF};
  // The index goes to the front of the chain, so opening 1, 2 and 3 in that order gives 3, 2, 1.
  // UpdateRecord numbers its key errors by this order.
  if (owner) {
    p.data_part = data.part;
    p.next_index = owner->first_index;
    owner->first_index = part;
  }
  return IHandle{file, part};
}

void ClosePart(IHandle h) {
  FileControl* f = FindFile(h.file);
  if (f == nullptr) {
    ShowFileError(FileError::kNotFHandle);
    return;
  }
  // Part 0 is left open without an error.
  if (h.part > f->highest_part || !f->parts[h.part].open || h.part == 0) {
    if (h.part != 0) ShowFileError(FileError::kNotIHandle);
    return;
  }
  PartState& p = f->parts[h.part];
  if (p.kind == format::kDataKind) {
    // Closing a data part closes its attached indexes first. The next link is read before
    // CloseOne, which resets it.
    for (uint16_t i = p.first_index; i != 0xFFFF;) {
      uint16_t next = f->parts[i].next_index;
      CloseOne(*f, i);
      i = next;
    }
    CloseOne(*f, h.part);
    return;
  }
  if (p.data_part != 0xFFFF) {
    // Unhook the index from its data part's chain.
    uint16_t* link = &f->parts[p.data_part].first_index;
    while (*link != 0xFFFF && *link != h.part) link = &f->parts[*link].next_index;
    // Here link points at the field that names this part, either the data part's first_index or a
    // neighbour's next_index. Closing 2 in the chain 3, 2, 1 makes 3 point to 1. It has to happen
    // before CloseOne clears next_index.
    if (*link == h.part) *link = p.next_index;
  }
  CloseOne(*f, h.part);
}

}  // namespace zan::pf
