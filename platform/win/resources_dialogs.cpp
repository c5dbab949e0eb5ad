// Dialog templates built from the compiled tables once, on first use, and kept for the
// life of the process (callers hold the pointers across nested dialogs).
#include <memory>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/resource_data.h"
#include "platform/win/resource_lookup.h"

namespace {

DialogTemplate build_template(const zan::resdata::DialogResource& r) {
  DialogTemplate t;
  t.number = r.number >= 0 ? r.number : 0;
  t.name = r.name != nullptr ? r.name : "";
  t.caption = r.caption;
  t.style = r.style;
  t.x = r.x;
  t.y = r.y;
  t.cx = r.cx;
  t.cy = r.cy;
  t.class_name = r.class_name;
  t.menu = r.menu;
  t.items.reserve(r.item_count);
  for (uint16_t i = 0; i < r.item_count; ++i) {
    const auto& src = r.items[i];
    DialogItemTemplate item;
    item.class_name = src.class_name;
    item.text = src.text;
    item.id = src.id;
    item.x = src.x;
    item.y = src.y;
    item.cx = src.cx;
    item.cy = src.cy;
    item.style = src.style;
    t.items.push_back(std::move(item));
  }
  return t;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(HINSTANCE, const char* name) {
  // One slot per compiled dialog, filled when first asked for.
  static std::vector<std::unique_ptr<DialogTemplate>> cache(zan::resdata::kDialogCount);
  for (std::size_t i = 0; i < zan::resdata::kDialogCount; ++i) {
    const auto& r = zan::resdata::kDialogs[i];
    if (!zan::resdata::resource_matches(r.number, r.name, name)) continue;
    if (!cache[i]) cache[i] = std::make_unique<DialogTemplate>(build_template(r));
    return cache[i].get();
  }
  return nullptr;
}
