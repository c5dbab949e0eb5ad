#include "shell/app_state.h"

namespace zan {

AppState& App() {
  static AppState state;
  return state;
}

const std::string& DataFileName(DataFile file) { return App().data_file_names[static_cast<int>(file)]; }

}  // namespace zan
