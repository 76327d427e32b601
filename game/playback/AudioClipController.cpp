#include "game/playback/AudioClipController.h"

#include "engine/core/Debug.h"
#include "engine/io/Directory.h"
#include "engine/io/Path.h"
#include "engine/io/Resources.h"
#include "game/chart/Config.h"
#include "game/playback/MainCommander.h"

namespace Main {

void AudioClipController::Start() {
  for (std::shared_ptr<qv::AudioClip>& clip :
       qv::Resources::LoadAll<qv::AudioClip>("Audio/ClickClip"))
    audioClips.push_back(std::move(clip));
  LoadExternalClips();
}

void AudioClipController::LoadExternalClips() {
  const std::string& folder = Config::CustomClickClips();
  if (!qv::Directory::Exists(folder)) return;
  for (const std::string& file : qv::Directory::GetFiles(folder, "*.wav"))
    GetClickClip(qv::Path::ToFileUri(file));
}

void AudioClipController::GetClickClip(const std::string& path) {
  // The name comes from the file, not from its percent-encoded address.
  const std::optional<std::string> file = qv::Path::FromFileUri(path);
  const std::string name = qv::Path::GetFileNameWithoutExtension(file ? *file : path);
  StartRoutine(MainCommander::GetClip(path, [this, name, path](qv::AudioClipRequest& request) {
    std::shared_ptr<qv::AudioClip> clip = request.clip();
    // A file that arrived but did not decode would sit in the list as a
    // clip that is not there and shift nothing after it; leave it out.
    if (!clip) {
      qv::Debug::LogError("AudioClipController: the hit sound " + path +
                          " could not be decoded: " + request.error());
      return;
    }
    clip->SetName(name);
    audioClips.push_back(std::move(clip));
  }));
}

}  // namespace Main
