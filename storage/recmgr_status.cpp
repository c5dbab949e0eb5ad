/*
 * Turns a page file error number into a status with one stateless switch; an unknown number
 * becomes a failure, never success.
 */
#include "storage/recmgr_status.h"

namespace zan {

TranslatedError TranslateFileLayerError(int error) {
  TranslatedError t;
  switch (error) {
    case 0: t.status = kStatusSuccess; break;
    case 8: case 9: t.status = kStatusNotKeyedFile; break;
    case 10: t.status = kStatusDuplicateKey; break;
    case 14: t.status = kStatusRecordLocked; break;
    case 16: t.status = kStatusIoError; break;
    case 17: t.status = kStatusLockTableFull; break;
    case 21: t.status = kStatusDiskFull; break;
    case 22:
      t.status = kStatusKeyModified;
      // Negative, so it can't be mistaken for chain position 0, which error 23 gives.
      t.changed = kChangedLength;
      break;
    case 23: case 24: case 25: case 26: case 27: case 28:
      t.status = kStatusKeyModified;
      // UpdateRecord counts this back from the highest key: error 25 gives 2, which is key 1 when
      // highest_key is 3.
      t.changed = error - 23;
      break;
    default:  // 1..7, 11..13, 15, 18..20, 29 and anything unknown
      t.status = kStatusFileLayerFailure;
      break;
  }
  return t;
}

}  // namespace zan
