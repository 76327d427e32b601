#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/menus/MonoSingleton.h"

namespace qv {
class AudioSource;
class Image;
class Text;
}  // namespace qv

namespace QV::Data {
class ChapterDataObject;
class CharaDataObject;
}  // namespace QV::Data

namespace QV::GameUI::Entry {

// The title screen: sets up the display and the audio output, reads the
// chapters and characters for the run, shows the version line and waits for
// a tap.
class EntryManager : public QV::Utils::Singleton::MonoSingleton<EntryManager> {
public:
  static constexpr int TargetFrameRate = 300;
  // Taps this early are the tail of the press that launched the game.
  static constexpr int IgnoredFrames = 10;

  qv::Ref<qv::AudioSource> audioSource;
  qv::Ref<qv::Text> versionShow;
  qv::Ref<qv::Image> blackMask;
  std::vector<std::shared_ptr<QV::Data::ChapterDataObject>> chapterDataObjects;
  std::vector<std::shared_ptr<QV::Data::CharaDataObject>> charaDataObjects;

  bool isDone = false;
  int waitFrames = 0;

  // "Quill Verse - V{0} , Init DSP Buffer - {1}".
  static std::string VersionLine(const std::string& version, int dspBuffer);

protected:
  void OnAwake() override;
  void Start() override;
  void Update() override;

private:
  qv::Routine Sequence();
};

}  // namespace QV::GameUI::Entry
