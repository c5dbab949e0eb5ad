// The record selectors over a keyed file whose key is a NUL-terminated text at offset 0
// (CHART.DAT, EMPLOYEE.DAT): which records an item reads, and the conversation's current
// record that FIRST, LAST, KEY, NEXT, PREVIOUS and SAME leave behind.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dde/dde_internal.h"
#include "dde/item.h"
#include "shell/app_state.h"

namespace zan::dde {

struct KeyedFile {
  DataFile file;
  uint16_t record_size;
  uint16_t key_size;  // the key field, its NUL included
};

using Record = std::vector<uint8_t>;

// Reads the records the request's selector names into `records` (one, or for TOTAL and
// RANGE every record of the run, possibly none). A single record becomes the current one.
// False with the text to answer.
[[nodiscard]] bool SelectRecords(Conversation& conversation, const ItemRequest& request, const KeyedFile& file,
                                 std::vector<Record>* records, std::string* failure);

// The key text of a record of such a file.
[[nodiscard]] std::string RecordKey(const Record& record, uint16_t key_size);

}  // namespace zan::dde
