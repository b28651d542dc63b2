#pragma once
// The frame a window manager will put round a window, asked before the window is first shown,
// so it can be shown once, at its size, instead of framed and shrunk a moment later.
#include <QMargins>
#include <optional>

class QWidget;

namespace tk::qt {

// The frame round `window` in device pixels, as the window manager tells it for a window not yet
// mapped (_NET_REQUEST_FRAME_EXTENTS on X11); nothing where the platform or the window manager
// cannot tell. Creates the window's native window.
std::optional<QMargins> requestFrameExtents(QWidget& window);

}  // namespace tk::qt
