#pragma once

namespace Main {

class MainPlayer;

// What a camera owner keeps between visits.
class MainMap {
public:
  virtual ~MainMap() = default;
  virtual void Init(MainPlayer& from) = 0;
};

}  // namespace Main
