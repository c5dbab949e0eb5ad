// Pre-images: every single operation on a file opened unshared for writing is atomic on
// disk.
//
// Before the first write of an operation changes a byte range, the bytes it had are
// appended to the file's pre-image file NAME.PRE (the file's name with the extension
// PRE, in its directory). From then on every write is guarded, up to and including the
// next flush, which writes the file's shared fields back (so that the file on disk is
// whole) and then cuts the pre-image file back to nothing. The record manager flushes
// after every insert and delete, so the guarded unit is one operation (or the in-place
// updates since the last flush). A file whose pre-image file still holds entries when it
// is next opened was cut off in the middle: before anything else the entries are put
// back in the reverse order of their saving (so the oldest bytes win), the file is cut
// back to the size it had before, and the pre-image file is deleted.
//
// Pre-image file:
//
// | Offset | Size | Meaning                                               |
// |--------|------|-------------------------------------------------------|
// | 0      | 4    | "ZPRE"                                                 |
// | 4      | 4    | size of the file before the operation                  |
// | 8 ..   |      | entries: position (4), length (4), the old bytes        |
//
// An entry is written in one call before the write it protects, so a crash leaves at
// most a last entry that is cut short; its write never happened and it is ignored.
// When commits must reach the disk, each entry is synced before the write it protects,
// the file is synced (by the flush) before the pre-image file is cut back, and the directory is synced
// when the pre-image file is created or deleted.
//
// An operation one of whose writes fails (disk full, an I/O error) is put back at once
// from its own pre-images, on disk and in memory, so that it never leaves the file half
// changed; when even that fails, no further write is made and the next open restores.
//
// Files opened shared keep their pre-images in memory only: other copies go on using the
// file, so the next open is no moment to put anything back. An operation of theirs one
// of whose writes fails is put back at once, before its locks are released (on the fatal
// path too, before the program ends), so that no copy sees it half done.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "storage/page_file.h"

namespace zan::pf {

struct FileControl;

// The pre-image state of one open file.
class PreImages {
 public:
  // An empty name keeps the pre-images in memory only (a file opened shared).
  explicit PreImages(std::string pre_name) : pre_name_(std::move(pre_name)) {}
  ~PreImages();
  PreImages(const PreImages&) = delete;
  PreImages& operator=(const PreImages&) = delete;

  void Begin(FileControl& f);
  // At the end of the outermost operation: one whose write failed is put back at once,
  // on disk and in memory, from the pre-images it saved.
  void End(FileControl& f);
  // A write of the operation failed (or its pre-image could not be kept).
  void MarkFailed() { failed_ = true; }
  // At the end of a flush: the guarded writes are complete on disk; the pre-images are
  // dropped (an I/O error here is fatal: they would undo finished work).
  void Finish(FileControl& f);
  // Saves the bytes [position, position + length) before a write or a cut; answers the
  // DOS error that kept them from the pre-image file.
  [[nodiscard]] dos::DosError Save(FileControl& f, uint32_t position, size_t length);
  // Deletes the pre-image file (at close).
  void Drop();
  // Inside an operation (the fatal path ends the program from within one), or an
  // operation could not be put back: the file must not be changed further.
  bool Unfinished() const { return depth_ > 0 || broken_; }
  // The fatal path, inside an operation of a file whose pre-images are in memory only:
  // puts the operation back now, as nothing will after the program ends.
  void PutBackBeforeExit(FileControl& f);

 private:
  std::string pre_name_;
  dos::DosHandle pre_ = 0;
  int depth_ = 0;
  bool active_ = false;     // writes guarded since the last flush
  uint32_t original_size_ = 0;
  uint32_t pre_size_ = 0;
  std::vector<std::pair<uint32_t, uint32_t>> saved_;  // ranges saved in this operation
  // The current operation: where its entries start, the file's size and the header image
  // before it, and its entries, for putting it back when one of its writes fails.
  struct Entry {
    uint32_t position;
    std::vector<uint8_t> bytes;
  };
  uint32_t op_start_ = 0;
  uint32_t op_file_size_ = 0;
  bool op_started_unit_ = false;
  std::vector<uint8_t> op_header_;
  std::vector<bool> op_dirty_;
  bool op_header_dirty_ = false;
  std::vector<Entry> op_entries_;
  bool failed_ = false;
  bool broken_ = false;  // putting an operation back failed: no write may follow

  void Rollback(FileControl& f);
  [[nodiscard]] dos::DosError SaveInMemory(FileControl& f, uint32_t position, size_t length);
};

// Whether the open file `file` is in the middle of an operation (see Unfinished).
[[nodiscard]] bool MidOperation(FHandle file);

// NAME.PRE for the file `dos_name`.
std::string PreImageName(std::string_view dos_name);
// Puts back an unfinished operation's pre-images of `dos_name`, if there are any, and
// deletes the pre-image file. Answers false only when the pre-image file exists but the
// file could not be restored (it is then left as it is, with its pre-image file).
[[nodiscard]] bool RestorePreImages(std::string_view dos_name);

}  // namespace zan::pf
