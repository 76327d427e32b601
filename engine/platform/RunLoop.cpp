/*
 * Runs frames up to a limit, counting the one that quits.
 */
#include "engine/platform/RunLoop.h"

namespace qv {

int RunLoop::Run(int maxFrames) {
  int ran = 0;
  while (maxFrames <= 0 || ran < maxFrames) {
    ++ran;
    if (!RunFrame()) break;
  }
  return ran;
}

}  // namespace qv
