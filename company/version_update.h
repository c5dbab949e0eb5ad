// Update of a company's data version, run when the company is opened. The version is
// the 5-character text at offset 2 of the general-ledger record (module 4) of
// GENERAL.DAT:
//   - below "01.06" (text order over 5 characters; an empty version is lower): the
//     journal is converted (below) and the version becomes "02.00";
//   - "1.06": becomes "02.00";
//   - anything else ("01.06", "02.00", ...) stays.
//
// Journal conversion, over every entry of JOURNAL.DAT in key order, inside one
// transaction (a failure or Cancel in the progress box leaves the journal as it was):
//   - sales and purchase entries with an invoice number: the invoice number becomes
//     unique for its kind and party, checked through the scratch index JRNL-INV.TMP
//     (below). A number already taken gets "A" appended while shorter than 8
//     characters; an 8-character one has its last character below code 125 raised by one.
//   - cash receipts and disbursements: the distribution lines after the last used one,
//     up to line 5, are zeroed.
// Changed entries are written back.
//
// JRNL-INV.TMP (deleted before and after): records of 19 bytes, page 512, one unique key
// of three segments over the whole record.
// | Offset | Size | Field                                                              |
// |--------|------|--------------------------------------------------------------------|
// | 0      | 1    | journal kind (3 or 4), string                                      |
// | 1      | 9    | customer or vendor number (empty unless the party letter is R or P)|
// | 10     | 9    | invoice number                                                     |
#pragma once
#include <cstdint>

#include "platform/win/win_types.h"

namespace zan {

constexpr char kInvoiceIndexFileName[] = "JRNL-INV.TMP";

// Updates the data version of the company in the current directory; `owner` owns the
// conversion's progress box. False when the general-ledger record cannot be read, the
// conversion fails or is cancelled, or the record cannot be written back.
[[nodiscard]] bool UpdateDataVersion(HWND owner);

}  // namespace zan
