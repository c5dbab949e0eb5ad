// The icons compiled from resources/icons, for LoadIcon and DrawIcon: width * height
// pixels of 4 bytes R, G, B, A (straight alpha, not premultiplied), rows top-down.
#pragma once
#include "platform/win/resource_data.h"

using IconResource = zan::resdata::IconResource;

// The icon by name (without regard to case); nullptr when there is none.
const IconResource* FindIconResource(const char* name);
