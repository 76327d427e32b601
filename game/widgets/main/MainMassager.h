#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Main {

// Tells whoever saves state which folder to use, and when.
class MainMassager {
public:
  qv::Event<const std::string&> OnSave;
  qv::Event<const std::string&> OnLoad;

  // The save folder under the player's data folder (the persistent folder on
  // phones, the streaming-assets folder elsewhere), made if it is missing.
  std::string path() const;
  void SetPath(std::string objectName) { ObjectName = std::move(objectName); }

  void Save();
  void Load();

private:
  std::string ObjectName;
};

}  // namespace Main
