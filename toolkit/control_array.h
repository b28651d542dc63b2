#pragma once
// A control array: elements share a name and one handler per event that receives the index.
// Element 0, where there is one, is the template that run-time elements are copied from.
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls.h"

namespace tk {

class ControlArrayBase {
 public:
  std::function<void(int index, int button, int shift, float x, float y)> MouseDown;
  std::function<void(int index)> Click;
  std::function<void(int index)> Change;

 protected:
  void adopt(Control& c);
  void adopt(CommandButton& c);
  void adopt(TextBox& c);
  friend class Control;
};

template <class T>
class ControlArray : public ControlArrayBase {
 public:
  ControlArray(Container& container, std::string name) : container_(container), name_(std::move(name)) {}
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  // An element that exists from the start, at its design values.
  T& design(int index) {
    grow(index);
    assert(!items_[index]);
    items_[index] = std::make_unique<T>(container_, name_, index);
    adopt(*items_[index]);
    return *items_[index];
  }

  // Creates element `index` as a hidden copy of element 0.
  T& load(int index) {
    assert(exists(0) && !exists(index));
    grow(index);
    items_[index] = std::make_unique<T>(*items_[0], index);
    adopt(*items_[index]);
    return *items_[index];
  }

  void unload(int index) {
    assert(index > 0 && exists(index));
    items_[index].reset();
    while (!items_.empty() && !items_.back()) items_.pop_back();
  }

  T& operator()(int index) {
    assert(exists(index));
    return *items_[index];
  }
  const T& operator()(int index) const {
    assert(exists(index));
    return *items_[index];
  }
  bool exists(int index) const {
    return index >= 0 && index < static_cast<int>(items_.size()) && items_[index] != nullptr;
  }
  // The number of elements, the template included.
  int count() const {
    int n = 0;
    for (const auto& item : items_) n += item != nullptr;
    return n;
  }
  int ubound() const { return static_cast<int>(items_.size()) - 1; }
  const std::string& name() const { return name_; }

 private:
  void grow(int index) {
    if (index >= static_cast<int>(items_.size())) items_.resize(index + 1);
  }
  Container& container_;
  std::string name_;
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace tk
