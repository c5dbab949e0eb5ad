/*
 * Turns the DOS clock's month, day and year into a Date.
 */
#include "foundation/today.h"

#include "platform/dos/dos.h"

namespace zan {

Date Today() {
  const dos::DosDate now = dos::GetDate();
  return MakeDate(now.month, now.day, now.year);
}

}  // namespace zan
