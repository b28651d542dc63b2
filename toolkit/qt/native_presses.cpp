/*
 * Watches the raw X11 event stream and remembers the newest button press, which a later call
 * collects. The constructor looks up the input extension's opcode and installs the filter; the
 * filter overwrites one slot, from a core or an extension press, and take() empties it. Without an
 * X11 connection the slot stays empty and take() returns nothing.
 */
#include "toolkit/qt/native_presses.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if ZORKUN_HAVE_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace tk::qt {

#if ZORKUN_HAVE_XCB && QT_CONFIG(xcb)

namespace {

constexpr std::uint16_t kInputButtonPress = 4;  // XI_ButtonPress

template <class T>
T read(const void* event, std::size_t offset) {
  // Copied bytewise, since a field inside the raw event can't be assumed to be a properly typed,
  // aligned T.
  T value;
  std::memcpy(&value, static_cast<const char*>(event) + offset, sizeof value);
  return value;
}

}  // namespace

NativePresses::NativePresses() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* c = x11->connection();
  const char name[] = "XInputExtension";
  xcb_query_extension_reply_t* reply =
      xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
  if (reply && reply->present) inputOpcode_ = reply->major_opcode;
  std::free(reply);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

NativePresses::~NativePresses() {
  // The application object may already be gone by now, and then there is nothing to unregister
  // from.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool NativePresses::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks events sent by another client, so it is masked off before comparing
  // types.
  const int type = event->response_type & 0x7f;
  if (type == XCB_BUTTON_PRESS) {
    const auto* press = static_cast<const xcb_button_press_event_t*>(message);
    last_ = {{press->event, QPointF(press->event_x, press->event_y)}};
  } else if (type == XCB_GE_GENERIC && inputOpcode_ >= 0) {
    // An input extension device event, as it is on the wire (xcb puts its full sequence number
    // after the first 32 bytes): its event window at 24, its point at 44 and 48 in 16.16.
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (generic->extension != inputOpcode_ || generic->event_type != kInputButtonPress) return false;
    const auto window = read<std::uint32_t>(message, 24);
    const auto x = read<std::int32_t>(message, 44), y = read<std::int32_t>(message, 48);
    // Floor gives the pixel containing the point, also left of the origin: 6586368 / 65536 = 100.5
    // becomes 100, and -0.5 becomes -1.
    last_ = {{window, QPointF(std::floor(x / 65536.0), std::floor(y / 65536.0))}};
  }
  return false;
}

#else

NativePresses::NativePresses() = default;
NativePresses::~NativePresses() = default;
bool NativePresses::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }

#endif

std::optional<QPointF> NativePresses::take(WId window, QPointF logical, qreal dpr) {
  if (!last_ || last_->first != window) return std::nullopt;
  const QPointF device = last_->second;
  // Emptied before the distance check, so a rejected press is gone too. At dpr 2, device x 101 is
  // 50.5 and matches a logical 50 or 51.
  last_.reset();
  // Qt's point is the native one in logical pixels, rounded; anything further off is another press.
  if (std::abs(device.x() / dpr - logical.x()) > 1 || std::abs(device.y() / dpr - logical.y()) > 1) return std::nullopt;
  return device;
}

}  // namespace tk::qt
