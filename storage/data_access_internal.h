// Pieces of the data-access layer shared by its own files only.
#pragma once
#include <span>
#include <string_view>

#include "storage/data_access.h"
#include "storage/position_block.h"

namespace zan::data_access_detail {

// The position block of a handle; nullptr for 0 or memory that cannot be reached.
PositionBlock* BlockOf(FileHandle handle);
// A new locked block with a position block named `name`; 0 after message 20301.
FileHandle AllocateBlock(std::string_view name);
// Destroys the position block and frees its memory (20101 when that fails).
void ReleaseBlock(FileHandle handle);
// One record manager call with the status table applied, repeated while the user asks
// for a retry; answers the final status.
uint16_t CallWithBlock(uint16_t op, PositionBlock& block, std::span<uint8_t> data, int key);
// Clears the last open status and the shared-open note.
void ResetOpenState();

}  // namespace zan::data_access_detail
