#pragma once

#include "round_rect_region.h"

class QWidget;

namespace telvo::platform {

// From now on the window shows itself and takes the mouse only inside the
// region, cut at the resolution of the screen it is on, also after it moves
// to a screen of another scale; outside it, clicks fall through to what lies
// beneath.
bool SetWindowRgn(QWidget *window, const RoundRectRegion &region, bool redraw);

// Whether the window must draw nothing outside its region itself, through a
// translucent background: where a compositor draws the desktop, the region
// may limit only input.
bool DrawsTranslucent();

} // namespace telvo::platform
