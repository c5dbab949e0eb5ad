// COMPANY.DAT: its file specification, its creator and the read of one company field.
#include <algorithm>
#include <cstring>

#include "company/company.h"
#include "foundation/messages.h"
#include "platform/win/message_box.h"
#include "shell/app_state.h"
#include "storage/data_access.h"

namespace zan {

// Stops at the first NUL or after `size` bytes, so a field filled to its last byte still gives a
// bounded string. `offset` and `size` are not checked against the record.
std::string GetCompanyText(const CompanyRecord& record, int offset, int size) {
  const auto* begin = reinterpret_cast<const char*>(record.data() + offset);
  return std::string(begin, strnlen(begin, static_cast<size_t>(size)));
}

// The whole field is zeroed first, so no tail of a longer earlier text remains. At most `size` - 1
// bytes are copied and the last stays NUL: a 12-character text in a 10-byte field keeps 9. `size`
// must be at least 1, and `text` must not point into the field.
void PutCompanyText(CompanyRecord& record, int offset, int size, std::string_view text) {
  uint8_t* field = record.data() + offset;
  std::fill(field, field + size, uint8_t{0});
  std::memcpy(field, text.data(), std::min(text.size(), static_cast<size_t>(size - 1)));
}

FileSpec CompanyFileSpec() {
  return MakeFileSpec(company_record::kSize, kCompanyPageSize, 1,
                      {KeySegment{1, company_record::kKeySize, kSegmentExtendedType,
                                  kExtendedTypeUnsignedBinary}});
}

// Only a failed DbCreate shows message 1815 here; a failed open or insert just returns false and
// leaves the created file on disk. For a new company, make_company then deletes it with the
// directory.
bool CreateCompanyFile(const CompanyRecord& record) {
  const std::string& name = DataFileName(DataFile::kCompany);
  if (!DbCreate(name, CompanyFileSpec())) {
    std::string text = LoadText(Msg(1815));
    MessageBox(App().main_window, text.c_str(), MessageCaption().c_str(), MB_OK);
    return false;
  }
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, name, OpenMode::kShared)) return false;
  // Works on a copy because the key is forced to 0 whatever the caller's record holds there.
  CompanyRecord stored = record;
  PutLe32(stored.data() + company_record::kKey, 0);
  bool inserted = DbInsert(handle, stored);
  DbClose(&handle);
  return inserted;
}

namespace {

struct FieldPlace {
  int offset;
  int size;
};

// An unknown field leaves *place as it was, so the result must be tested before the place is used.
bool field_place(int field, FieldPlace* place) {
  switch (field) {
    case kCompanyName: *place = {company_record::kName, company_record::kTextSize}; return true;
    case kCompanyFederalEin: *place = {company_record::kFederalEin, company_record::kEinSize}; return true;
    case kCompanyStateEin: *place = {company_record::kStateEin, company_record::kEinSize}; return true;
    case kCompanyAddress1: *place = {company_record::kAddress1, company_record::kTextSize}; return true;
    case kCompanyAddress2: *place = {company_record::kAddress2, company_record::kTextSize}; return true;
    case kCompanyAddress3: *place = {company_record::kAddress3, company_record::kTextSize}; return true;
    default: return false;
  }
}

}  // namespace

namespace {

// Copies the field from COMPANY.DAT at `path`, through a handle of its own (the company
// record may be held for change meanwhile); *status is the record manager's answer.
bool read_field_from(const std::string& path, OpenMode mode, int field, char* destination, size_t capacity, uint16_t* status) {
  // Cleared before anything can fail, so each false return leaves an empty string.
  std::memset(destination, 0, capacity);
  FieldPlace place{};
  // Tested before the file is opened: an unknown field returns false with *status still the 0 both
  // callers set.
  if (!field_place(field, &place)) return false;
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, path, mode)) {
    *status = DbLastOpenStatus();
    return false;
  }
  CompanyRecord record{};
  bool read = DbGet(handle, GetOp::kFirst, kNoLock, 0, record);
  *status = DbLastStatus(handle);
  // The status is asked for by handle, so it has to be read before this close.
  DbClose(&handle);
  if (!read) return false;
  // A damaged record may lack the NUL: the field's size bounds the text.
  std::string text = GetCompanyText(record, place.offset, place.size);
  // The zeroed buffer supplies the final NUL. MarkCompanyOpen passes 61 bytes, so it gets at most
  // 60 characters.
  std::memcpy(destination, text.data(), std::min(text.size(), capacity - 1));
  return true;
}

}  // namespace

bool ReadCompanyField(int field, char* destination, size_t capacity) {
  // A capacity of 0 must stop here, since `capacity` - 1 would wrap to a huge count later.
  if (destination == nullptr || capacity == 0) return false;
  std::memset(destination, 0, capacity);
  if (!App().company_open) return false;
  uint16_t status = 0;
  return read_field_from(DataFileName(DataFile::kCompany), OpenMode::kShared, field, destination, capacity, &status);
}

// Needs no open company, as the directory is given. `status` must not be null.
bool ReadCompanyFieldOf(std::string_view directory, int field, char* destination, size_t capacity,
                        uint16_t* status) {
  if (destination == nullptr || capacity == 0) return false;
  *status = 0;
  // The separator is added here, so `directory` comes without a trailing backslash.
  return read_field_from(std::string(directory) + "\\" + DataFileName(DataFile::kCompany), OpenMode::kShared, field, destination,
                         capacity, status);
}

}  // namespace zan
