#pragma once
// A top-level window: caption, icon, state, outer placement and client size in twips, mouse
// pointer, and the events of its life (Load, Resize, Activate, QueryUnload, Unload).
#include <functional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/style.h"

namespace tk {

class App;
class Services;
class Timer;
class Menu;
class CommandButton;

enum class UnloadMode { ControlMenu = 0, Code = 1, WindowsSession = 2, TaskManager = 3 };

struct Rect {
  float left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Between the outer edge of the window and its client area, in twips.
struct FrameInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class Form : public Container {
 public:
  Form(App& app, std::string name);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  ~Form() override;

  std::string Name;
  std::string Caption;
  Picture Icon;
  Colour BackColor = colours::ButtonFace;
  tk::Font Font;
  WindowBorder BorderStyle = WindowBorder::Sizable;
  tk::MousePointer MousePointer = tk::MousePointer::Default;
  Picture MouseIcon;                         // shown when MousePointer is Custom
  int MouseIconHotX = 0, MouseIconHotY = 0;  // pixels

  std::function<void()> Load;
  std::function<void()> Resize;
  std::function<void()> Activate;
  std::function<void(int& cancel, UnloadMode mode)> QueryUnload;
  std::function<void(int& cancel)> Unload;
  MouseHandler MouseDown;
  // The Menu key or Shift+F10: the keyboard's way to ask for the window's menu.
  std::function<void()> MenuKey;

  App& app() const { return app_; }
  Services& services() const;
  Form& form() override { return *this; }
  bool shownAsContainer() const override { return visible_; }

  // Outer placement in twips (the maximised or minimised one while in those states).
  float Left() const { return current_.left; }
  float Top() const { return current_.top; }
  float Width() const { return current_.width; }
  float Height() const { return current_.height; }
  // Client size in twips.
  float ScaleWidth() const;
  float ScaleHeight() const;
  // Setting a size raises Resize at once, inside the setter, when it changes the window.
  void setLeft(float v);
  void setTop(float v);
  void setWidth(float v);
  void setHeight(float v);
  // The placement the window returns to from the maximised or minimised state.
  Rect normalPlacement() const { return normal_; }

  tk::WindowState WindowState() const { return state_; }
  void setWindowState(tk::WindowState s);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool Visible() const { return visible_; }
  bool modal() const { return modal_; }

  bool loaded() const { return loaded_; }
  // Raises Load once; timers enabled at design start counting.
  void load();
  void show();
  // Loads and shows the form modally; returns when it has been unloaded.
  void showModal();
  // Asks QueryUnload, then runs Unload; an unload already under way is not started again.
  // Returns whether the form is now unloaded.
  bool unload(UnloadMode mode = UnloadMode::Code);

  void popupMenu(Menu& menu);
  Control* activeControl() const { return active_; }

  // Input, from the front end or from tests.
  // A mouse press at client coordinates: the top-most control under the point takes it.
  void press(int button, int shift, float x, float y);
  // Esc clicks the cancel button; Enter the focused button, else the default button when shown.
  void keyEscape();
  void keyEnter();
  void keyMenu();
  // The platform moved, sized or changed the state of the window (the user or a window manager).
  void platformPlacement(Rect outer);
  void platformState(tk::WindowState s, Rect outer);
  void platformActivated();
  void platformCloseRequest();
  void setFrameInsets(FrameInsets insets);
  FrameInsets frameInsets() const { return insets_; }

  const std::vector<Timer*>& timers() const { return timers_; }

 private:
  friend class Timer;
  friend class Control;
  void raiseResize();
  void setSize(float* field, float v);
  CommandButton* findButton(bool cancel) const;
  Rect maximisedRect() const;

  App& app_;
  Rect normal_{0, 0, 5000, 5000};
  Rect current_{0, 0, 5000, 5000};
  FrameInsets insets_;
  tk::WindowState state_ = tk::WindowState::Normal;
  bool enabled_ = true;
  bool visible_ = false;
  bool modal_ = false;
  bool loaded_ = false;
  bool unloading_ = false;
  Control* active_ = nullptr;
  std::vector<Timer*> timers_;
};

}  // namespace tk
