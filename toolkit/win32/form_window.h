#pragma once
// The top-level window of one form, and the surfaces that hold controls: the window's client
// area and each frame's own child window. Windowed controls are real EDIT and BUTTON child
// windows; windowless ones are painted on their surface, back to front.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/win32/painting.h"

namespace tk {
class Frame;
}

namespace tk::win32 {

class FrontEnd;
class FormWindow;

// One container on screen: its windowed children and its windowless layer.
class ControlHost {
 public:
  ControlHost(FormWindow& window, HWND surface, Container& container);
  ~ControlHost();
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  HWND surface() const { return surface_; }
  void sync(float twipsPerPixel, UINT dpi);
  void paint(HDC dc, const RECT& clip, UINT dpi) const { layer_.paint(dc, clip, dpi); }
  // The child window that shows `control`, searching frames too; null when it has none.
  HWND windowOf(const Control* control) const;
  // A notification from a child window: a click, an edit, a change of focus.
  bool command(HWND child, WORD code);
  // The colours of a text box, for WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC.
  HBRUSH colours(HWND child, HDC dc);

 private:
  struct Child {
    ControlKind kind;
    HWND hwnd = nullptr;
    std::unique_ptr<class FrameSurface> frame;  // a frame's own surface and controls
    HBRUSH brush = nullptr;                     // a text box's back colour
    COLORREF fore = 0, back = 0;
    std::wstring text;  // what the window shows
    bool isDefault = false;
  };
  void create(Control& control, Child& child);
  void syncChild(Control& control, Child& child, float tpp, UINT dpi);
  Control* controlOf(HWND hwnd);

  FormWindow& window_;
  HWND surface_;
  Container& container_;
  std::map<const Control*, Child> children_;
  std::vector<const Control*> order_;
  WindowlessLayer layer_;
  bool syncing_ = false;
};

// A frame: a captioned box that holds controls and takes presses on its own surface.
class FrameSurface {
 public:
  FrameSurface(FormWindow& window, Frame& frame, HWND parent);
  ~FrameSurface();
  HWND hwnd() const { return hwnd_; }
  ControlHost& host() { return *host_; }
  // The frame's own pixels: above its line only the caption's strip, so what lies behind shows
  // beside the caption, targets too.
  void shape(UINT dpi);
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

 private:
  void paint();
  // Where the caption's strip ends and where the line runs, in pixels of the frame.
  RECT captionStrip(HDC dc, UINT dpi, int* lineTop) const;
  RECT shaped_{-1, -1, -1, -1};  // the caption strip and size the region was made for
  SIZE shapedSize_{-1, -1};
  FormWindow& window_;
  Frame& frame_;
  HWND hwnd_;
  std::unique_ptr<ControlHost> host_;
};

class FormWindow {
 public:
  FormWindow(FrontEnd& frontEnd, Form& form, HWND owner);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  FrontEnd& frontEnd() const { return frontEnd_; }
  Form* form() const { return form_; }
  void detach() { form_ = nullptr; }
  UINT dpi() const { return dpi_; }
  float twipsPerPixel() const { return 1440.0f / static_cast<float>(dpi_); }

  void sync();
  bool needsFirstLayout() const { return form_ && !firstLayoutDone_ && form_->Visible(); }
  // The frame around the client area is known before the window shows: the form lays itself
  // out once with it.
  void firstLayout();

  void deliver(std::function<void(Form&)> event);
  void deliverToControl(Control* control, std::function<void(Control&)> event);
  bool holds(const Control* control) const;
  bool syncing() const { return syncing_; }

  void setKeepOnTop(bool onTop);
  void requestFocus() { focusRequested_ = true; }
  // A press on a surface at pixel coordinates, with the message's key state.
  void pressed(Control* frame, UINT msg, WPARAM wp, LPARAM lp);

  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

 private:
  LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
  void paint();
  void syncPlacement();
  void syncCursor();
  void syncIcon();
  void placementChanged();
  void reportPlacement();
  FrameInsets insets() const;
  DWORD style() const;
  DWORD exStyle() const;

  FrontEnd& frontEnd_;
  Form* form_;
  HWND hwnd_ = nullptr;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::unique_ptr<ControlHost> host_;

  Rect known_{-1, -1, -1, -1};  // what the model and the window last agreed on
  WindowState knownState_ = WindowState::Normal;
  bool shown_ = false;
  bool firstLayoutDone_ = false;
  bool placementQueued_ = false;
  bool onTop_ = false;
  bool painted_ = false;
  bool syncing_ = false;

  std::wstring caption_;
  std::string iconSource_;
  UINT iconDpi_ = 0;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
  MousePointer pointer_ = MousePointer::Default;
  std::string pointerPicture_;
  int pointerHotX_ = -1, pointerHotY_ = -1;
  UINT pointerDpi_ = 0;
  HCURSOR cursor_ = nullptr, customCursor_ = nullptr;
  Colour background_{1, 2, 3, SystemColour::None};
  Control* focused_ = nullptr;
  bool focusRequested_ = false;
};

// The toolkit's shift state (1 Shift, 2 Ctrl, 4 Alt) of a mouse message.
int toolkitShift(WPARAM wp);

}  // namespace tk::win32
