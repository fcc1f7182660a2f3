#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

namespace telvo::platform {

// Whether the compositor alone places windows (Wayland): a window cannot
// move itself there, and what lies outside its region must be transparent.
bool CompositorPlacesWindows();

// Where the compositor places windows, asks it to move this one with the
// pointer until the button is released; false where the window moves itself.
bool StartCompositorMove(QWidget *window);

// The buttons whose release ends a move that the compositor runs: only a
// press of one of these may hand it a move. Asks the compositor, so ask once.
// None where the window moves itself.
Qt::MouseButtons CompositorMoveButtons();

} // namespace telvo::platform
