#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <type_traits>
#include <vector>

namespace QV::Utils {

class Utils {
public:
  // True when the work ran to its end (or there was none); an error goes to
  // the handler, when there is one, and gives false instead of escaping.
  // Errors that are not exceptions of the standard kind reach the handler as
  // a plain runtime error.
  static bool TryAndCatch(const std::function<void()>& tryToDo,
                          const std::function<void(const std::exception&)>& catchToDo = {});

  template <class T>
  static void ForEach(std::vector<T>& array,
                      const std::function<void(std::type_identity_t<T>&)>& action) {
    if (!action) return;
    for (std::size_t i = 0; i < array.size(); ++i) action(array[i]);
  }
  template <class T>
  static void ForEach(std::vector<T>& array,
                      const std::function<void(std::type_identity_t<T>&, int)>& action) {
    if (!action) return;
    for (std::size_t i = 0; i < array.size(); ++i) action(array[i], static_cast<int>(i));
  }
};

}  // namespace QV::Utils
