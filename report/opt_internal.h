// Pieces of OPT shared by its own files only.
#pragma once
#include <string>

namespace zan::opt_detail {

// Makes the data path the current drive and directory while it lives; restores both.
class DataPathDirectory {
 public:
  DataPathDirectory();
  ~DataPathDirectory();
  DataPathDirectory(const DataPathDirectory&) = delete;
  DataPathDirectory& operator=(const DataPathDirectory&) = delete;
  bool entered() const { return entered_; }

 private:
  void restore();
  char saved_drive_ = 0;
  char target_drive_ = 0;
  std::string saved_directory_;
  bool entered_ = false;
};

}  // namespace zan::opt_detail
