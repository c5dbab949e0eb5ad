// Recognising the error texts of items, for clients that must tell a value from an error
// (the zantrel-dde tool's exit status).
#include "dde/dde.h"
#include "dde/item.h"
#include "foundation/messages.h"

namespace zan {

namespace {

// `text` matches `form` where every "$$$" or "###" of the form stands for any text.
bool matches(std::string_view form, std::string_view text) {
  const size_t mark = std::min(form.find("$$$"), form.find("###"));
  if (mark == std::string_view::npos) return form == text;
  if (text.substr(0, mark) != form.substr(0, mark)) return false;
  const std::string_view rest = form.substr(mark + 3);
  for (size_t skip = mark; skip <= text.size(); ++skip) {
    if (matches(rest, text.substr(skip))) return true;
  }
  return false;
}

}  // namespace

bool IsDdeErrorText(std::string_view reply) {
  using namespace dde;
  static constexpr uint16_t kErrors[] = {kErrNotItem,       kErrNotFile,    kErrMustBeFollowed, kErrFieldRequired,
                                         kErrNotField,      kErrKeyNotSet,  kErrNoNameKey,      kErrPeriodRange,
                                         kErrNotImplemented, kErrNotImplemented + 1, kErrNotImplemented + 2,
                                         kErrNotImplemented + 3, kErrBusy, kErrNotFound, kErrInvalidFile,
                                         kErrKeyMissing,    kErrNoneAfter,  kErrNoneBefore,     kErrEmptyFile,
                                         kErrOutsidePayrollYear, kErrUnexpected, kErrOpenQuote, kErrTooLong};
  for (uint16_t number : kErrors) {
    if (matches(LoadText(Msg(number)), reply)) return true;
  }
  return false;
}

}  // namespace zan
