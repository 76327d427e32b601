#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/editor/BeatGrid.h"
#include "content/editor/EditorDocument.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Scrollbar.h"
#include "game/playback/MainCommander.h"
#include "game/util/ObjectPoolQueue.h"
#include "game/widgets/control/ADTC.h"
#include "game/widgets/main/PMovement.h"
#include "game/widgets/ui/ADDC.h"
#include "game/widgets/ui/ADS_Name.h"

namespace Note {
class BondController;
class NoteController;
}
namespace Track {
class TrackController;
}

namespace QV::Editor {

// The chart editor: a board where time runs upwards and the position on the
// judgement circle runs across, the chart's notes laid out on it by the
// conductor's editing hooks, the beat grid behind them and a cursor at the
// song's time. It places, moves, selects and deletes notes on the grid, plays
// and seeks the song, undoes and redoes, saves through the chart loader and
// keeps a crash copy of unsaved work. It sits on the board object, whose
// click board, drag handle and selection band feed it.
class ChartEditor : public qv::Behaviour, public qv::IPointerDownHandler {
public:
  static constexpr const char* SceneName = "Scenes/EditorScene";
  static constexpr const char* ListSceneName = "SelectionScene";
  static constexpr const char* BandName = "ChartBoard";
  static constexpr float UnitsPerSecond = 4.0f;
  // 200 position values (the whole circle) across 10 units.
  static constexpr float UnitsPerValue = 0.05f;
  static constexpr float ValueStep = 5.0f;
  static constexpr float MinValue = -100.0f, MaxValue = 100.0f;
  static constexpr float NoteScale = 0.45f;
  static constexpr float PickRadius = 0.3f;
  // Real seconds a change waits before the crash copy is written, so a burst
  // of edits writes once.
  static constexpr float AutosaveDelay = 0.5f;
  static constexpr int Divisions[] = {1, 2, 3, 4, 6, 8, 12, 16};

  // Reads a chart for the editor scene (unsaved work kept beside it wins) and
  // hands it over; false with the reason when it does not read.
  static bool OpenChart(const std::string& chartPath, std::string* error);

  // Scene settings.
  qv::Ref<qv::Camera> camera;
  qv::Ref<Main::Control::PMovement> view;
  qv::Ref<Main::MainCommander> conductor;
  qv::Ref<qv::Transform> surface;
  qv::Ref<qv::SpriteRenderer> cursor;
  // The board's lines across, one per step of position; kept a pixel or two
  // wide at any zoom.
  std::vector<qv::Ref<qv::Transform>> columns;
  qv::Template gridLine;
  qv::Ref<Item::UI::ADDC> kindChoice;
  qv::Ref<Item::UI::ADDC> trackChoice;
  qv::Ref<Item::UI::Appendage::ADS_Name> timeLabel;
  qv::Ref<Item::UI::Appendage::ADS_Name> divisionLabel;
  qv::Ref<Item::Control::AD::ADTC> titleLabel;
  qv::Ref<Item::Control::AD::ADTC> infoLabel;
  qv::Ref<Item::Control::AD::ADTC> statusLabel;
  qv::Ref<qv::Scrollbar> scrub;
  qv::Ref<qv::InputField> bpmField;
  qv::Ref<qv::GameObject> confirmPanel;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnPointerDown(qv::PointerEventData& data) override;

  // The board's events.
  void OnBoardClick(qv::Vector3 world);
  void OnDragStart(qv::Vector3 world);
  void OnDragMove(qv::Vector3 delta);
  void OnDragEnd(qv::Vector3 world);
  void OnBand(qv::Vector3 from, qv::Vector3 to);

  // What the keys and the toolbar do.
  // With `join`, a Hold or Drag continues the chain of its kind that comes
  // before it on the track (a hold's body, the next point of a drag).
  void Place(qv::Vector3 world, bool join = false);
  void DeleteSelection();
  void Undo();
  void Redo();
  qv::IoResult Save();
  void TogglePlay();
  void Seek(float chartTime);
  void SeekSteps(int steps);
  void StepDivision(int direction);
  void SetKind(int kind);
  void SetTrack(int index);
  // The tempo in force at the cursor, as typed; anything but a positive
  // number is refused and the field shows the tempo again.
  void SetBpm(const std::string& text);
  void RequestLeave(const std::string& scene);
  void ConfirmSave();
  void ConfirmDiscard();
  void ConfirmStay();

  EditorDocument* document() const { return document_.get(); }
  const std::vector<NoteRef>& selection() const { return selection_; }
  const BeatGrid& grid() const { return grid_; }
  int division() const { return grid_.division(); }
  int track() const { return track_; }
  float Now() const;
  // Where a chart time and a position on the circle lie on the board.
  static qv::Vector3 WorldOf(float time, float position);
  float SnappedTime(float worldY) const;
  static float SnappedValue(float worldX);
  NoteRef NoteAt(qv::Vector3 world);

private:
  void LayoutNote(Note::NoteController& note);
  void LayoutTrack(Track::TrackController& track);
  static void LayBond(Note::BondController& bond);
  void Hover(Note::NoteController& note);
  void OnEditMode(Main::MainCommander::EditModes mode);
  void AfterEdit();
  // Remakes the runtime notes of the tracks an edit changed (all of them
  // when `everything`), so the conductor plays and saves what the chart holds.
  void Rebuild(bool everything = false);
  void RefreshTracks();
  void RefreshTexts();
  void DrawGrid();
  void ReadKeys();
  void Status(const std::string& text);
  void Go(const std::string& scene);
  float Length() const;
  std::vector<const Map::Note_QV*> Records(const std::vector<NoteRef>& refs);

  inline static std::unique_ptr<EditorDocument> handed_;
  std::unique_ptr<EditorDocument> document_;
  BeatGrid grid_{{}};
  std::vector<NoteRef> selection_;
  std::vector<const Map::Note_QV*> selected_;  // sorted, for the per-note look-up
  int track_ = 0;
  // A press on a note, and the drag that may follow it.
  NoteRef pressed_;
  qv::Vector3 pressWorld_, dragStartWorld_;
  bool draggingNotes_ = false;
  std::vector<NoteRef> dragged_;
  std::vector<const Map::Note_QV*> draggedRecords_;
  float dragTime_ = 0, dragValue_ = 0;
  float lastChange_ = 0;
  std::string pendingScene_;
  std::unique_ptr<QV::Utils::Pool::ObjectPoolQueue<qv::SpriteRenderer>> linePool_;
  std::vector<qv::Ref<qv::SpriteRenderer>> shownLines_;
  std::vector<BeatGrid::Line> lines_;
  std::vector<qv::Ref<qv::GameObject>> trackLines_;
  float lastNow_ = -1;
  // The song's time that goes with a view brought back from an earlier
  // visit, taken once the song has loaded unless the author moved first.
  std::optional<float> resumeAt_;
  int shownMs_ = -1, shownDivision_ = -1;
  int shownDirty_ = -1;
  // The note under the pointer this frame, told in the info line.
  std::string hoverText_;
  long long hoverFrame_ = -1;
  bool showingHover_ = false;
  float shownBpm_ = -1;
  std::size_t shownNotes_ = static_cast<std::size_t>(-1);
};

}  // namespace QV::Editor
