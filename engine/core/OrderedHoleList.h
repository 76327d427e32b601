#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// Pointers in the order of a key each brings (a creation serial), where
// taking one out leaves a hole that is closed up later in one sweep: tens of
// thousands taken out one by one, each erase moving the rest along, cost a
// square of the count. The frame passes and the sprite draw list are kept so.
template <class T>
class OrderedHoleList {
public:
  struct Entry {
    T* item;
    uint64_t key;
  };

  // In its key's place: back into its own hole if it left one not yet closed
  // up, and nearly always the newest, at the end.
  void Insert(T* item, uint64_t key) {
    if (keys_.empty() || key > keys_.back()) {
      items_.push_back(item);
      keys_.push_back(key);
      return;
    }
    const std::size_t i = LowerBound(key);
    const auto at = keys_.begin() + static_cast<std::ptrdiff_t>(i);
    if (at != keys_.end() && *at == key) {
      if (!items_[i]) {
        items_[i] = item;
        --holes_;
      }
      return;
    }
    keys_.insert(at, key);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), item);
  }

  // Many at once (null items are passed over), with one sweep from the end
  // for those that have no hole of their own to go back into. `entries` is
  // used up.
  void InsertAll(std::vector<Entry>& entries) {
    fresh_.clear();
    for (const Entry& e : entries) {
      if (!e.item) continue;
      if (keys_.empty() || e.key > keys_.back()) {
        fresh_.push_back(e);
        continue;
      }
      const std::size_t i = LowerBound(e.key);
      if (i != keys_.size() && keys_[i] == e.key) {
        if (!items_[i]) {
          items_[i] = e.item;
          --holes_;
        }
        continue;
      }
      fresh_.push_back(e);
    }
    entries.clear();
    if (fresh_.empty()) return;
    std::sort(fresh_.begin(), fresh_.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::size_t i = items_.size(), j = fresh_.size();
    std::size_t w = i + j;
    items_.resize(w);
    keys_.resize(w);
    while (j > 0) {
      --w;
      if (i > 0 && keys_[i - 1] > fresh_[j - 1].key) {
        --i;
        items_[w] = items_[i];
        keys_[w] = keys_[i];
      } else {
        --j;
        items_[w] = fresh_[j].item;
        keys_[w] = fresh_[j].key;
      }
    }
  }

  // Leaves a hole where it stood.
  void Remove(const T* item, uint64_t key) {
    const std::size_t i = LowerBound(key);
    if (i != keys_.size() && keys_[i] == key && items_[i] == item) {
      items_[i] = nullptr;
      ++holes_;
    }
  }

  void CloseUp() {
    if (holes_ == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i]) continue;
      items_[kept] = items_[i];
      keys_[kept] = keys_[i];
      ++kept;
    }
    items_.resize(kept);
    keys_.resize(kept);
    holes_ = 0;
  }

  void Clear() {
    items_.clear();
    keys_.clear();
    fresh_.clear();
    holes_ = 0;
  }

  // In key order, holes (null) included until the next CloseUp.
  const std::vector<T*>& items() const { return items_; }
  bool hasHoles() const { return holes_ != 0; }

  // The first place whose key is not below `key`, as std::lower_bound finds
  // it. The keys are creation serials, spread nearly evenly: a guess from
  // where the key lies between the first and the last, then steps doubling
  // out from it until they pass the key, then halving in between. Halving
  // over the whole list of tens of thousands was a wait on memory at nearly
  // every step, for each behaviour going in or out of a pass.
  std::size_t LowerBound(uint64_t key) const {
    const std::size_t n = keys_.size();
    if (n == 0 || key <= keys_.front()) return 0;
    if (key > keys_.back()) return n;
    // keys_.front() < key <= keys_.back(): the place is in (0, n - 1].
    const double share = static_cast<double>(key - keys_.front()) /
                         static_cast<double>(keys_.back() - keys_.front());
    std::size_t guess = static_cast<std::size_t>(share * static_cast<double>(n - 1));
    guess = std::min(guess, n - 1);
    std::size_t below, above;  // keys_[below] < key <= keys_[above]
    if (keys_[guess] < key) {
      below = guess;
      std::size_t step = 1;
      while (below + step < n - 1 && keys_[below + step] < key) {
        below += step;
        step *= 2;
      }
      above = std::min(below + step, n - 1);
    } else {
      above = guess;
      std::size_t step = 1;
      while (above >= step && keys_[above - step] >= key) {
        above -= step;
        step *= 2;
      }
      below = above >= step ? above - step : 0;
    }
    const auto from = keys_.begin() + static_cast<std::ptrdiff_t>(below + 1);
    const auto to = keys_.begin() + static_cast<std::ptrdiff_t>(above);
    return static_cast<std::size_t>(std::lower_bound(from, to, key) - keys_.begin());
  }

private:
  std::vector<T*> items_;
  std::vector<uint64_t> keys_;
  std::vector<Entry> fresh_;  // InsertAll's, kept so a frame allocates nothing once grown
  std::size_t holes_ = 0;
};

}  // namespace qv
