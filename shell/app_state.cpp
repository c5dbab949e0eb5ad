/*
 * Holds the one application state, built on the first call of App(), and fills its data-file slots
 * from consecutive messages, slot 0 from message 50.
 */
#include "shell/app_state.h"

#include "foundation/messages.h"

namespace zan {

AppState& App() {
  static AppState state;
  return state;
}

void LoadDataFileNames() {
  AppState& app = App();
  for (int i = 0; i < kDataFileNames; ++i) {
    app.data_file_names[i] = LoadText(MessageNumber{static_cast<uint16_t>(kFirstDataFileMessage + i)});
    // Cuts a name to 12 characters, the length of a full 8.3 name.
    if (app.data_file_names[i].size() > kDataFileNameSize - 1) app.data_file_names[i].resize(kDataFileNameSize - 1);
    app.data_file_handles[i] = 0;
  }
}

const std::string& DataFileName(DataFile file) { return App().data_file_names[static_cast<int>(file)]; }

}  // namespace zan
