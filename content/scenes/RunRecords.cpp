#include "content/scenes/RunRecords.h"

#include "engine/core/GameObject.h"
#include "game/data/Catalogue.h"
#include "game/data/DataContainers.h"
#include "game/menus/ChapterSelectManager.h"
#include "game/menus/MainManager.h"

namespace qv::content {

namespace {
bool g_storeStarted = false;
}

void RunRecords::EnsureStore() {
  // The component registers itself only when it starts, a frame later, so
  // the flag keeps a second scene of the same frame from adding another.
  if (g_storeStarted || QV::Global::DataContainers::main) return;
  g_storeStarted = true;
  GameObject::Create("DataContainers")->AddComponent<QV::Global::DataContainers>();
}

void RunRecords::Ensure() {
  EnsureStore();
  if (QV::GameUI::ChapterSelect::ChapterSelectManager::ChapterData.empty())
    QV::GameUI::ChapterSelect::ChapterSelectManager::Init(QV::Data::Catalogue::Chapters());
  if (QV::GameUI::Main::MainManager::charaDatas.empty())
    QV::GameUI::Main::MainManager::Init(QV::Data::Catalogue::Characters());
}

}  // namespace qv::content
