#include "toolkit/qt/frame_extents.h"

#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#if ZORKUN_HAVE_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace tk::qt {

#if ZORKUN_HAVE_XCB && QT_CONFIG(xcb)

namespace {

struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type,
                                         uint32_t longs) {
  return Reply<xcb_get_property_reply_t>(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, longs), nullptr));
}

}  // namespace

std::optional<QMargins> requestFrameExtents(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return std::nullopt;
  xcb_connection_t* c = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS"), extents = atom(c, "_NET_FRAME_EXTENTS");
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return std::nullopt;

  // Only a window manager that says it answers is asked: another would keep us waiting.
  const auto supported = property(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
  if (!supported || supported->format != 32) return std::nullopt;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  const int count = xcb_get_property_value_length(supported.get()) / 4;
  if (std::find(atoms, atoms + count, request) == atoms + count) return std::nullopt;
  // Only now the native window is made: made early under another window manager, it would be
  // framed later without a word to the toolkit.
  const auto w = static_cast<xcb_window_t>(window.winId());

  xcb_client_message_event_t ask{};
  ask.response_type = XCB_CLIENT_MESSAGE;
  ask.format = 32;
  ask.window = w;
  ask.type = request;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&ask));
  xcb_flush(c);
  // The answer is a property on the window; a window manager sets it at once, a busy one soon.
  for (int tries = 0; tries < 40; ++tries) {
    const auto frame = property(c, w, extents, XCB_ATOM_CARDINAL, 4);
    if (frame && frame->format == 32 && xcb_get_property_value_length(frame.get()) == 16) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(frame.get()));
      return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
    }
    QThread::msleep(5);
  }
  return std::nullopt;
}

#else

std::optional<QMargins> requestFrameExtents(QWidget&) { return std::nullopt; }

#endif

}  // namespace tk::qt
