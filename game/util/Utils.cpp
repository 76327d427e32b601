/*
 * Runs a piece of work and turns a thrown error into a false result.
 */
#include "game/util/Utils.h"

#include <stdexcept>

namespace QV::Utils {

bool Utils::TryAndCatch(const std::function<void()>& tryToDo,
                        const std::function<void(const std::exception&)>& catchToDo) {
  if (!tryToDo) return true;
  try {
    tryToDo();
    return true;
  } catch (const std::exception& e) {
    // An exception thrown by the handler itself is not caught here and reaches the caller.
    if (catchToDo) catchToDo(e);
  } catch (...) {
    if (catchToDo) catchToDo(std::runtime_error("an error that is not a standard exception"));
  }
  return false;
}

}  // namespace QV::Utils
