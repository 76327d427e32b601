#include "game/playback/QvoController.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/File.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/TrackController.h"

namespace Data {

void QvoController::Start() {
  if (!mapLoadSO || mapLoadSO->filePath.empty()) {
    OnError();
    return;
  }
  LoadQvo(*mapLoadSO);
  PostLoading();
}

void QvoController::OnDisable() {
  if (!mapLoadSO) return;
  mapLoadSO->filePath.clear();
  mapLoadSO->map.reset();
}

void QvoController::LoadQvo(MapLoadSO& loadSO) {
  if (!loadSO.map || loadSO.filePath.empty()) {
    OnError();
    return;
  }
  Main::MainCommander* main = Main::MainCommander::Main;
  if (!main) {
    qv::Debug::LogError("QvoController: no conductor in the scene to load " + loadSO.filePath +
                        " into");
    OnError();
    return;
  }
  main->Initialize(loadSO.map);
  // Tracks are built on the chart the conductor now holds: runtime notes
  // point into its records.
  std::shared_ptr<::Map::QvTqv> chart = Main::MainCommander::Map;
  std::stable_sort(chart->TimingPoints.begin(), chart->TimingPoints.end(),
                   [](const ::Map::TimingPoint_QV& a, const ::Map::TimingPoint_QV& b) {
                     return a.Time < b.Time;
                   });
  for (::Map::TrackController_QV& record : chart->TrackQv) main->InitializeTrack(record);
  // A picker may hand over "source,target": the chart is saved to the last one.
  const std::string& path = loadSO.filePath;
  const std::size_t comma = path.rfind(',');
  Main::MainCommander::QvoPath = comma == std::string::npos ? path : path.substr(comma + 1);
}

void QvoController::OnError() {
  qv::SceneManager::LoadSceneAsync("SelectionScene");
  qv::Destroy(&gameObject());
}

qv::IoResult QvoController::SaveQvo() {
  std::shared_ptr<::Map::QvTqv> chart = Main::MainCommander::Map;
  if (!chart) return qv::IoResult::Failure("no chart is loaded");
  std::vector<Track::TrackController*> tracks;
  for (qv::GameObject* object : qv::GameObject::FindGameObjectsWithTag("Track"))
    if (Track::TrackController* track = object->GetComponent<Track::TrackController>())
      tracks.push_back(track);

  // Runtime notes stand for master notes only; the followers of each group
  // come from the chart, or a save would drop them.
  std::unordered_map<const ::Map::Note_QV*, const std::vector<::Map::Note_QV>*> followers;
  for (const ::Map::TrackController_QV& record : chart->TrackQv)
    for (const ::Map::IntegralNote_QV& group : record.NoteList)
      if (!group.UnrealNotes.empty()) followers[&group.MasterNote] = &group.UnrealNotes;

  std::vector<::Map::TrackController_QV> records;
  std::vector<std::vector<Note::NoteController*>> orders;
  records.reserve(tracks.size());
  orders.reserve(tracks.size());
  for (Track::TrackController* track : tracks) {
    orders.push_back(track->SaveOrder());
    records.push_back(track->MakeTrackQV());
    const std::vector<Note::NoteController*>& order = orders.back();
    ::Map::TrackController_QV& record = records.back();
    for (std::size_t i = 0; i < order.size() && i < record.NoteList.size(); ++i)
      if (auto it = followers.find(&*order[i]->note); it != followers.end())
        record.NoteList[i].UnrealNotes = *it->second;
  }
  chart->TrackQv = std::move(records);
  // The runtime notes knew their records by their old places; they follow
  // their groups to their places in the new list so editing goes on after a save.
  for (std::size_t i = 0; i < tracks.size(); ++i)
    Track::TrackController::BindRecords(static_cast<int32_t>(i), orders[i]);

  const qv::IoResult written = qv::File::WriteAllText(Main::MainCommander::QvoPath, chart->Save());
  if (!written)
    qv::Debug::LogError("QvoController: could not save the chart to " +
                        Main::MainCommander::QvoPath + ": " + written.error);
  return written;
}

}  // namespace Data
