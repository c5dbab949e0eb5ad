// The headless display: nothing is shown, but the desktop is kept up to date on demand,
// so that tests and the robot can look at it and snapshots can be written (display.h).
//
// It only gathers the changed area as the window manager reports it; Render() composes
// that area into its own desktop image. Print jobs offered to it are remembered.
#pragma once
#include <string>
#include <vector>

#include "platform/display/display.h"

struct _cairo_surface;

namespace zan {

class HeadlessDisplay final : public Display {
 public:
  HeadlessDisplay() = default;
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;
  ~HeadlessDisplay() override;

  void DesktopChanged(const RECT& area) override;
  void OfferDocument(const std::string& path, const std::string& title) override;

  // The area changed since the last Render (all 0 when nothing changed).
  RECT dirty() const { return dirty_; }
  // Brings the desktop image up to date and answers it (the desktop's size; a change of
  // desktop size redraws it all). Owned by the display.
  _cairo_surface* Render();

  struct Document {
    std::string path;
    std::string title;
  };
  const std::vector<Document>& documents() const { return documents_; }

 private:
  RECT dirty_{};
  _cairo_surface* desktop_ = nullptr;
  std::vector<Document> documents_;
};

// The display in use when no other has been installed.
HeadlessDisplay& DefaultHeadlessDisplay();

}  // namespace zan
