#pragma once

#include <initializer_list>
#include <mutex>
#include <utility>
#include <vector>

namespace LumoUI {

// The rows of a list-like control with the control's own lock. Indexes that point into the list
// (the selection, the hover row) are passed as marks: they move with their rows when rows are
// inserted or deleted, and become -1 when their row goes. Marks are read and written under the
// list's lock.
template <typename Item>
class ItemList {
 public:
  // Inserts before `at`; -1 appends. Other positions outside the list are refused with -1.
  int Insert(int at, Item item, std::initializer_list<int*> marks = {}) {
    std::lock_guard lock(lock_);
    const int count = Count();
    if (at < -1 || at > count) return -1;
    const int index = at == -1 ? count : at;
    items_.insert(items_.begin() + index, std::move(item));
    for (int* mark : marks)
      if (*mark >= index) ++*mark;
    return index;
  }
  bool Erase(int index, std::initializer_list<int*> marks = {}) {
    std::lock_guard lock(lock_);
    if (!Valid(index)) return false;
    items_.erase(items_.begin() + index);
    for (int* mark : marks) {
      if (*mark == index) {
        *mark = -1;
      } else if (*mark > index) {
        --*mark;
      }
    }
    return true;
  }
  void Clear(std::initializer_list<int*> marks = {}) {
    std::lock_guard lock(lock_);
    items_.clear();
    for (int* mark : marks)
      *mark = -1;
  }
  bool Swap(int first, int second) {
    std::lock_guard lock(lock_);
    if (!Valid(first) || !Valid(second)) return false;
    std::swap(items_[first], items_[second]);
    return true;
  }
  int Count() const {
    std::lock_guard lock(lock_);
    return static_cast<int>(items_.size());
  }
  bool Valid(int index) const {
    std::lock_guard lock(lock_);
    return index >= 0 && index < static_cast<int>(items_.size());
  }
  // A copy of one field of row `index`; `fallback` outside the list.
  template <typename Field>
  Field Read(int index, Field Item::*field, Field fallback = Field()) const {
    std::lock_guard lock(lock_);
    return Valid(index) ? items_[index].*field : fallback;
  }
  // Sets one field of row `index`; false outside the list.
  template <typename Field>
  bool Write(int index, Field Item::*field, Field value) {
    std::lock_guard lock(lock_);
    if (!Valid(index)) return false;
    items_[index].*field = std::move(value);
    return true;
  }
  // The first row whose field equals `value`; -1 for none.
  template <typename Field>
  int Find(Field Item::*field, const Field& value) const {
    std::lock_guard lock(lock_);
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].*field == value) return static_cast<int>(i);
    return -1;
  }

  // For walks over the rows (drawing): hold Lock() while using operator[].
  std::recursive_mutex& Lock() const { return lock_; }
  const Item& operator[](int index) const { return items_[index]; }

 private:
  // Recursive: a walk may call back into the control, which reads its rows again.
  mutable std::recursive_mutex lock_;
  std::vector<Item> items_;
};

}  // namespace LumoUI
