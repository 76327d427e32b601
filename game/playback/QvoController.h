#pragma once
#include <memory>

#include "engine/io/IoResult.h"
#include "game/playback/MapLoadSO.h"
#include "game/playback/UnderlyingObject.h"

namespace Data {

// The editor's chart loader and saver: puts the handed-over chart into the
// conductor with its tracks, and writes the edited chart back to its file.
class QvoController : public Base::UnderlyingObject {
public:
  // Scene setting: the record to load from.
  std::shared_ptr<MapLoadSO> mapLoadSO;

  void Start() override;
  void OnDisable() override;

  void LoadQvo(MapLoadSO& loadSO);
  // Nothing to load: back to the chart picker, and this loader goes.
  virtual void OnError();
  // After a successful load.
  virtual void PostLoading() {}

  // Gathers the tracks in the scene into the chart and writes it to the
  // conductor's QvoPath. A file that cannot be written is reported, and the
  // file keeps what it had.
  static qv::IoResult SaveQvo();
};

}  // namespace Data
