// Watches the top-level windows created on the display from now on and prints, for each one
// mapped, its client size when it maps and every later change of it:
//   first_map SECONDS     lines "map WINDOW WxH" and "size WINDOW WxH", WINDOW in decimal
// on the display of $DISPLAY, for SECONDS seconds.
#include <X11/Xlib.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: first_map SECONDS\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "first_map: no display\n");
    return 2;
  }
  // A window may be gone before it is watched (a program's short-lived helper windows).
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  std::printf("ready\n");
  std::fflush(stdout);
  struct Seen {
    bool mapped = false;
    int w = 0, h = 0;
  };
  std::map<Window, Seen> windows;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[1]));
  while (std::chrono::steady_clock::now() < end) {
    if (!XPending(d)) {
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(ConnectionNumber(d), &fds);
      timeval wait{0, 50000};
      select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &wait);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(d) &&
        !e.xcreatewindow.override_redirect) {
      // Its own events from now on: the map and the sizes that follow.
      XSelectInput(d, e.xcreatewindow.window, StructureNotifyMask);
      windows[e.xcreatewindow.window] = {false, e.xcreatewindow.width, e.xcreatewindow.height};
    } else if (e.type == ConfigureNotify) {
      auto it = windows.find(e.xconfigure.window);
      if (it == windows.end() || e.xconfigure.event != e.xconfigure.window) continue;
      Seen& s = it->second;
      if (s.mapped && (s.w != e.xconfigure.width || s.h != e.xconfigure.height))
        std::printf("size %lu %dx%d\n", it->first, e.xconfigure.width, e.xconfigure.height);
      s.w = e.xconfigure.width, s.h = e.xconfigure.height;
    } else if (e.type == MapNotify) {
      auto it = windows.find(e.xmap.window);
      if (it == windows.end() || e.xmap.event != e.xmap.window || it->second.mapped) continue;
      it->second.mapped = true;
      std::printf("map %lu %dx%d\n", it->first, it->second.w, it->second.h);
    }
    std::fflush(stdout);
  }
  XCloseDisplay(d);
  return 0;
}
