#include "game/widgets/main/MainMassager.h"

#include "engine/core/Debug.h"
#include "engine/io/Application.h"
#include "engine/io/Path.h"
#include "game/util/FileC.h"

namespace Main {

std::string MainMassager::path() const {
  const std::string base = qv::Application::isMobilePlatform()
                               ? qv::Application::persistentDataPath()
                               : qv::Application::streamingAssetsPath();
  const std::string p = qv::Path::Combine(base, ObjectName);
  // The save folder itself must exist, not just the one that holds it, or
  // the first save would have nowhere to go.
  if (qv::IoResult made = Base::FileC::TryCreateDirectroryOfFile(p); !made)
    qv::Debug::LogError("cannot make the save folder " + p + ": " + made.error);
  qv::Debug::Log(p);
  return p;
}

void MainMassager::Save() {
  if (!OnSave.empty()) OnSave.Invoke(path());
}

void MainMassager::Load() {
  if (!OnLoad.empty()) OnLoad.Invoke(path());
}

}  // namespace Main
