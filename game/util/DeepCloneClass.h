#pragma once
#include <exception>
#include <future>
#include <memory>
#include <type_traits>

namespace QV::Utils::Tools {

// Records that can hand out a copy sharing nothing with themselves. T is the
// record class deriving from this base; its copy constructor must copy deeply
// (value members, containers of values, owned pointers copied by hand), which
// is what makes the copy faithful without a round trip through bytes.
//
// The result comes as a future so callers written for a slow copy keep
// working; the copy is made before DeepClone returns. An error while copying
// reaches whoever waits on the future, never the caller of DeepClone.
template <class T>
class DeepCloneClass {
public:
  virtual ~DeepCloneClass() = default;

  std::future<std::unique_ptr<T>> DeepClone() const {
    std::promise<std::unique_ptr<T>> promise;
    std::future<std::unique_ptr<T>> result = promise.get_future();
    try {
      const T* self = dynamic_cast<const T*>(this);
      // Not a T (a base viewed through another record class): nothing.
      promise.set_value(self ? std::make_unique<T>(*self) : nullptr);
    } catch (...) {
      promise.set_exception(std::current_exception());
    }
    return result;
  }
};

}  // namespace QV::Utils::Tools
