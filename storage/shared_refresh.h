// Keeping the shared fields of a file in step with other program copies.
//
// A file opened shared keeps its header and part fields in memory only while it holds
// their lock. On the first hold the fields are read again from the disk, where the last
// holder in any copy wrote them; on the last release they are written back (page_lock).
// They are read through the file's view of its header (dos::FileView), which shows every
// copy's write-backs at once: re-reading costs no call to the host.
//
// | Item        | Fields re-read                          | Bytes                 |
// |-------------|-----------------------------------------|-----------------------|
// | header      | end of space, free page head            | 8 at offset 2         |
// |             | free-space index (part 0): root, height | 6 at its descriptor+28 |
// | data part   | first, last, count, change stamp        | descriptor 23..42     |
// | index part  | root, height                            | 6 at descriptor+28    |
//
// The free-space index is changed only under the header lock, so it travels with the
// header: its pages are dropped from the cache and its root re-read on every first
// hold of the header, and it is written back on the header's last release.
//
// A data part whose stamp on disk differs from the one in memory was changed by another
// copy: every cached page of the file is dropped (not only its indexes' pages: a page
// freed by one index may have been reused by another). A keyed read holds only its
// index, so the first hold of an attached index checks its data part's stamp too, and
// re-reads the end of space that bounds every read.
//
// An index keeps its path (where the last step stopped) between holds only while
// nothing says another copy changed its tree: every drop of a file's or a part's pages
// drops the paths through them (page_io), and a root or height that moved drops the
// index's path. A path dropped, the saved entry is re-found by the next step. An index
// that stands alone has no stamp to tell: its pages and path go at its last release.
#pragma once
#include "storage/page_state.h"

namespace zan::pf {

// The stamp a write-back stores: the time of day (hours, minutes, seconds, hundredths,
// one byte each from the top, so later times are larger numbers), or one more than the
// stored stamp when the clock has not passed it. Stamps are compared only for equality,
// so two write-backs within one hundredth must still differ, and a stamp must not come
// back to a value another copy may still hold from before.
[[nodiscard]] uint32_t NextChangeStamp(uint32_t stored);
[[nodiscard]] uint32_t NextChangeStamp(uint32_t stored, uint32_t clock);

void RefreshHeader(FileControl& f);
void RefreshPart(FileControl& f, uint16_t part);
// The last hold of an index part is released: an index that stands alone drops its pages
// and path (its saved entry stays).
void LeaveIndex(FileControl& f, uint16_t part);

}  // namespace zan::pf
