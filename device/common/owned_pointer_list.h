// A growable array of owned pointers. Its capacity doubles as it grows (10 at first); when
// growing fails, the list keeps a sticky error flag and refuses every later append.
// Removing an element deletes it and shifts the rest down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace plx {

template <typename T, typename Deleter = std::default_delete<T>>
class OwnedPointerList {
 public:
  static constexpr std::size_t kInitialCapacity = 10;

  // capacityLimit bounds the growth (in elements); a growth past it fails as an
  // allocation failure does.
  explicit OwnedPointerList(std::size_t capacityLimit = SIZE_MAX / sizeof(T*))
      : limit_(capacityLimit) {}
  ~OwnedPointerList() { Clear(); }
  OwnedPointerList(const OwnedPointerList&) = delete;
  OwnedPointerList& operator=(const OwnedPointerList&) = delete;

  // Takes item over; false (and item deleted) after a failed growth or for a null item.
  bool Append(std::unique_ptr<T, Deleter> item) {
    if (failed_ || !item) return false;
    if (size_ == capacity_ && !Grow()) {
      failed_ = true;
      return false;
    }
    items_[size_++] = item.release();
    return true;
  }

  // Deletes the element at index and moves the later ones down; false when out of range.
  bool Remove(std::size_t index) {
    if (index >= size_) return false;
    Deleter()(items_[index]);
    for (std::size_t i = index + 1; i < size_; ++i) items_[i - 1] = items_[i];
    items_[--size_] = nullptr;
    return true;
  }

  // Deletes every element; the capacity and the error flag stay.
  void Clear() {
    for (std::size_t i = 0; i < size_; ++i) Deleter()(items_[i]);
    size_ = 0;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }
  bool failed() const { return failed_; }
  // The element at index, still owned by the list; null when out of range.
  T* at(std::size_t index) const { return index < size_ ? items_[index] : nullptr; }
  T* operator[](std::size_t index) const { return at(index); }
  T* const* begin() const { return items_.get(); }
  T* const* end() const { return items_.get() + size_; }

 private:
  bool Grow() {
    std::size_t wanted = capacity_ == 0 ? kInitialCapacity : capacity_ * 2;
    if (wanted > limit_ || wanted < capacity_) return false;
    std::unique_ptr<T*[]> grown(new (std::nothrow) T*[wanted]());
    if (!grown) return false;
    for (std::size_t i = 0; i < size_; ++i) grown[i] = items_[i];
    items_ = std::move(grown);
    capacity_ = wanted;
    return true;
  }

  std::unique_ptr<T*[]> items_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t limit_;
  bool failed_ = false;
};

}  // namespace plx
