#pragma once
// A dynamic array indexed from 1, resized keeping its entries, like the game's target arrays.
#include <cassert>
#include <vector>

template <class T>
class OneBased {
 public:
  T& operator()(int i) {
    assert(i >= 1 && i <= ubound());
    return items_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= ubound());
    return items_[static_cast<std::size_t>(i - 1)];
  }
  // Bounds become 1..n; entries 1..min(old, n) are kept.
  void redimPreserve(int n) { items_.resize(static_cast<std::size_t>(n)); }
  int ubound() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<T> items_;
};
