#pragma once

#include <string>
#include <utility>

namespace qv {

// The loaded scene, as seen by game code. Objects kept across loads report
// the "DontDestroyOnLoad" scene with build index -1.
class Scene {
public:
  Scene() = default;
  Scene(std::string name, int buildIndex, int handle)
      : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  int handle() const { return handle_; }
  bool IsValid() const { return handle_ != 0; }
  bool operator==(const Scene& o) const { return handle_ == o.handle_; }

private:
  std::string name_;
  int buildIndex_ = -1;
  int handle_ = 0;
};

}  // namespace qv
