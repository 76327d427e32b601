/*
 * Gives the timed virtual calls empty bodies to land in, and builds targets that the returned
 * vector owns.
 */
#include "Targets.h"

void PlainTarget::Tick() {}
void EmptyUpdate::Update() {}

std::vector<std::unique_ptr<PlainTarget>> MakePlainTargets(int count) {
  std::vector<std::unique_ptr<PlainTarget>> out;
  for (int i = 0; i < count; ++i) out.push_back(std::make_unique<PlainTarget>());
  return out;
}
