#pragma once
// Menu items: a hidden top-level menu holds items and is shown only as a pop-up.
#include <functional>
#include <string>
#include <vector>

namespace tk {

class Menu {
 public:
  Menu(std::string name, std::string caption) : Name(std::move(name)), Caption(std::move(caption)) {}
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  std::string Name;
  std::string Caption;  // "-" makes a separator line
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
  std::function<void()> Click;

  bool separator() const { return Caption == "-"; }
  void add(Menu& item) { items_.push_back(&item); }
  const std::vector<Menu*>& items() const { return items_; }

  // Chosen by the user or run from code; a disabled or separator item does nothing.
  void click() {
    if (Enabled && !separator() && Click) Click();
  }

 private:
  std::vector<Menu*> items_;
};

}  // namespace tk
