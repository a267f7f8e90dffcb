// The browser page as the console's display: the page script draws the cells, queues the key
// and mouse events, and wakes the program, which waits under Asyncify without leaving its loop.
#pragma once

#include <memory>

#include "console/display.h"

namespace web {

// The display of the page that loaded the program (the script's `page` object on Module).
// mouse: the page reports the mouse while a page reads it.
std::unique_ptr<console::Display> OpenPage(bool mouse);

}  // namespace web
