#pragma once
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace QV::Data {

// A small map that keeps entries in the order they were added. A replaced
// value keeps its place, and an entry added right after a removal takes the
// freed place: the rating list relies on that so a replaced entry does not
// jump to the end of the file.
template <typename K, typename V>
class OrderedMap {
public:
  using Entry = std::pair<K, V>;

  class const_iterator {
  public:
    const_iterator(const std::vector<std::optional<Entry>>* slots, size_t i)
        : slots_(slots), i_(i) {
      Skip();
    }
    const Entry& operator*() const { return *(*slots_)[i_]; }
    const Entry* operator->() const { return &*(*slots_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

  private:
    void Skip() {
      while (i_ < slots_->size() && !(*slots_)[i_]) ++i_;
    }
    const std::vector<std::optional<Entry>>* slots_;
    size_t i_;
  };

  const_iterator begin() const { return const_iterator(&slots_, 0); }
  const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  bool Contains(const K& key) const { return Find(key) != nullptr; }

  const V* Find(const K& key) const {
    for (const auto& slot : slots_) {
      if (slot && slot->first == key) return &slot->second;
    }
    return nullptr;
  }
  V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }

  // Adds the key when missing (in a freed place if there is one), replaces
  // its value in place otherwise.
  V& Set(const K& key, V value) {
    if (V* existing = Find(key)) {
      *existing = std::move(value);
      return *existing;
    }
    return Add(key, std::move(value));
  }

  // The value under key, added as V{} when missing.
  V& GetOrAdd(const K& key) {
    if (V* existing = Find(key)) return *existing;
    return Add(key, V{});
  }

  bool Remove(const K& key) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i] && slots_[i]->first == key) {
        slots_[i].reset();
        free_.push_back(i);
        --count_;
        return true;
      }
    }
    return false;
  }

  void Clear() {
    slots_.clear();
    free_.clear();
    count_ = 0;
  }

  bool operator==(const OrderedMap& o) const {
    if (count_ != o.count_) return false;
    auto a = begin();
    auto b = o.begin();
    for (; a != end(); ++a, ++b) {
      if (!(*a == *b)) return false;
    }
    return true;
  }

private:
  V& Add(const K& key, V value) {
    ++count_;
    if (!free_.empty()) {
      const size_t i = free_.back();
      free_.pop_back();
      slots_[i].emplace(key, std::move(value));
      return slots_[i]->second;
    }
    slots_.emplace_back(std::in_place, key, std::move(value));
    return slots_.back()->second;
  }

  std::vector<std::optional<Entry>> slots_;
  std::vector<size_t> free_;  // most recently freed last
  size_t count_ = 0;
};

}  // namespace QV::Data
