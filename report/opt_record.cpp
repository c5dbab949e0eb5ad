// The options record in OPTIONS.DAT and the data path as current directory.
#include <cctype>
#include <cstring>

#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "platform/win/profile.h"
#include "report/opt.h"
#include "report/opt_internal.h"
#include "storage/data_access.h"
#include "storage/recmgr_status.h"

namespace zan {

namespace {

// OPTIONS.DAT: record length 493, page size 1024, one key: bytes 1-2, unsigned integer.
FileSpec options_spec() {
  FileSpec spec{};
  PutLe16(spec.data() + file_spec::kRecordLength, options_record::kSize);
  PutLe16(spec.data() + file_spec::kPageSize, 1024);
  PutLe16(spec.data() + file_spec::kKeyCount, 1);
  uint8_t* segment = spec.data() + file_spec::kSegments;
  // Key positions count from 1, so this segment covers the first two bytes of the record.
  PutLe16(segment + segment_spec::kPosition, 1);
  PutLe16(segment + segment_spec::kLength, 2);
  PutLe16(segment + segment_spec::kFlags, kSegmentUnsigned);
  return spec;
}

FileHandle g_kept = kNoFileHandle;  // the file kept open by LoadOptions(kKeepForUpdate)

// Creates OPTIONS.DAT with the default record in the current directory.
bool create_options_file(const std::string& name) {
  // Creation and the first insert are separate steps. If the second does not happen, the file
  // exists without a record, and LoadOptions fills the gap on its next call.
  if (!DbCreate(name, options_spec())) {
    ShowMessage(Msg(5202));
    return false;
  }
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, name, OpenMode::kShared)) return false;
  const OptionsRecord defaults = DefaultOptions();
  const bool inserted = DbInsert(handle, defaults);
  DbClose(&handle);
  return inserted;
}

}  // namespace

// The one copy in memory that the program reads. It holds the defaults until LoadOptions first
// succeeds, and callers may change it through the reference.
OptionsRecord& Options() {
  static OptionsRecord record = DefaultOptions();
  return record;
}

OptionsRecord DefaultOptions() {
  // Every byte not listed below stays 0, including the key, which is the value LoadOptions
  // searches for.
  OptionsRecord r{};
  for (int offset : {options_record::kForceJournals, options_record::kForceLedger,
                     options_record::kForceYearlyLedger, options_record::kForceW2,
                     options_record::kForce1099, options_record::kWarnUnsaved,
                     options_record::kPurgeChoice}) {
    r[offset] = 1;
  }
  return r;
}

// A colon anywhere means the path is taken as it is. Otherwise the current drive is put in front:
// with C: current, "\ZAN" becomes "C:\ZAN".
std::string WithDrive(std::string_view path) {
  if (path.find(':') != std::string_view::npos) return std::string(path);
  return std::string(1, dos::GetCurrentDrive()) + ":" + std::string(path);
}

std::string DataPath() {
  char path[kDataPathLength + 1] = {};
  GetProfileString(kProfileSection, "DATAPATH", "\\ZAN", path, sizeof path);
  return WithDrive(path);
}

// Only "no", in upper or lower case, turns sharing off; a missing entry or any other word means
// shared. The buffer keeps four characters, so "None" stays distinct from "No".
bool ShareSetting() {
  char value[5] = {};
  GetProfileString(kProfileSection, "Share", "Yes", value, sizeof value);
  for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::strcmp(value, "NO") != 0;
}

namespace opt_detail {

// DOS keeps a current directory for each drive, so two things are saved: the current drive, and
// the directory of the drive about to be changed. The directory must be read before
// ChangeDirectory replaces it. WithDrive puts at least a drive and colon into the path, so path[0]
// exists.
DataPathDirectory::DataPathDirectory() {
  saved_drive_ = dos::GetCurrentDrive();
  const std::string path = DataPath();
  const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  if (dos::Failed(dos::GetCurrentDirectory(drive, &saved_directory_))) return;
  // Set only once the old directory is known; while it is 0, restore() leaves directories alone
  // and just resets the drive.
  target_drive_ = drive;
  if (dos::Failed(dos::SetCurrentDrive(drive)) || dos::Failed(dos::ChangeDirectory(path))) {
    restore();
    return;
  }
  entered_ = true;
}

void DataPathDirectory::restore() {
  if (target_drive_ != 0) {
    // The saved directory has no drive or leading backslash: 'C' and "WORK" give "C:\WORK", and an
    // empty one gives the root.
    const std::string back = std::string(1, target_drive_) + ":\\" + saved_directory_;
    (void)dos::ChangeDirectory(back);
  }
  (void)dos::SetCurrentDrive(saved_drive_);
}

DataPathDirectory::~DataPathDirectory() { restore(); }

}  // namespace opt_detail

using opt_detail::DataPathDirectory;

// Options() is replaced only after a successful read, so a failure leaves the earlier values in
// use. With kKeepForUpdate the file stays open and the record locked until SaveOptions or
// ReleaseOptions.
bool LoadOptions(OptionsLock lock) {
  // A file still kept from an earlier call is given up first, or its handle would be overwritten
  // below.
  ReleaseOptions();
  // Must live until the function returns, because the file name below carries no path and is
  // looked up in the current directory.
  DataPathDirectory directory;
  if (!directory.entered()) {
    ShowMessage(Msg(5201));
    return false;
  }
  const std::string name = LoadText(Msg(60));
  if (!dos::FileExists(name) && !create_options_file(name)) return false;
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, name, OpenMode::kShared)) {
    if (DbLastOpenStatus() == kStatusNotKeyedFile) ShowMessage(Msg(5204));
    return false;
  }
  // The zeroed record also serves as the search key, so the read looks for key 0.
  OptionsRecord record{};
  const uint16_t bias = lock == OptionsLock::kKeepForUpdate ? kLockBias : kNoLock;
  bool read = DbGet(handle, GetOp::kEqual, bias, 0, record);
  if (!read && DbLastStatus(handle) == kStatusKeyNotFound) {
    // A file without its record (an interrupted creation) gets the default one.
    record = DefaultOptions();
    // The record is read back after the insert because the lock is asked for by the read, through
    // bias.
    read = DbInsert(handle, record) && DbGet(handle, GetOp::kEqual, bias, 0, record);
  }
  if (!read) {
    DbClose(&handle);
    return false;
  }
  Options() = record;
  if (lock == OptionsLock::kKeepForUpdate) {
    g_kept = handle;
  } else {
    DbClose(&handle);
  }
  return true;
}

bool SaveOptions() {
  if (g_kept == kNoFileHandle) return false;
  // The key is set to 0 again before writing, since a record under another key would not be found
  // by LoadOptions.
  PutLe16(Options().data() + options_record::kKey, 0);
  const bool updated = DbUpdate(g_kept, Options());
  DbClose(&g_kept);
  return updated;
}

// Does nothing when no file is kept, so LoadOptions can call it every time.
void ReleaseOptions() {
  if (g_kept == kNoFileHandle) return;
  (void)DbUnlock(g_kept);
  DbClose(&g_kept);
}

}  // namespace zan
