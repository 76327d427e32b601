// The chart editor's scene: the conductor in editing mode with the loader
// that puts the chart handed over by the chart list into it, and around it
// the editor: the board with its click board, drag handle and selection band,
// the view controller and save hub that bring the view back next time, and
// the toolbar, scrub bar and the question asked before unsaved work is left.
#include <memory>
#include <string>
#include <vector>

#include "content/editor/ChartEditor.h"
#include "content/editor/EditorUi.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/PlaybackStage.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/WorldRaycaster.h"
#include "game/playback/MapLoadSO.h"
#include "game/playback/QvoController.h"
#include "game/widgets/control/ADBC.h"
#include "game/widgets/control/ADTC.h"
#include "game/widgets/control/IClickBroad.h"
#include "game/widgets/control/IMovement.h"
#include "game/widgets/control/ISelect.h"
#include "game/widgets/control/ISelect_Child.h"
#include "game/widgets/main/MainSystem.h"
#include "game/widgets/main/PMovement.h"
#include "game/widgets/ui/ADDC.h"
#include "game/widgets/ui/ADS_Name.h"
#include "game/widgets/ui/UIButton.h"

namespace {

using QV::Editor::ChartEditor;
using namespace QV::Editor::Ui;

// One world unit of flat colour, its pivot at the centre or at the bottom.
std::shared_ptr<qv::Sprite> Unit(qv::Vector2 pivot = qv::Vector2(0.5f, 0.5f)) {
  // One pixel at one pixel per unit gives a sprite one world unit wide and high, so an object's
  // scale reads directly as its size: a scale of 0.02 is 0.02 units wide.
  return qv::Sprite::Create(qv::Texture::White(), qv::Rect(0, 0, 1, 1), pivot, 1.0f);
}

// `order` decides what covers what on the board: surface -20, columns -15, grid lines -10, cursor
// 5, selection band 6. A new piece needs a number that fits between these.
qv::GameObject* Flat(const char* name, qv::Transform* parent, qv::Color color, int order,
                     qv::Vector2 pivot = qv::Vector2(0.5f, 0.5f)) {
  qv::GameObject* go = qv::GameObject::Create(name, parent);
  auto* sr = go->AddComponent<qv::SpriteRenderer>();
  sr->SetSprite(Unit(pivot));
  sr->SetColor(color);
  sr->SetSortingOrder(order);
  // Only the board's surface takes the pointer; what lies on it lets presses through.
  sr->SetRaycastTarget(false);
  return go;
}

// Returns with the object still inactive. The caller fills in the component's fields and must then
// call SetActive(true), or the piece never appears.
template <class T>
T* On(qv::GameObject* go) {
  go->SetActive(false);  // its scene values go in before it wakes
  return go->AddComponent<T>();
}

// Places a button from the parent's top left corner, so a negative y goes down. The event's int is
// dropped, and the lambda keeps its own copy of `action`, which has to outlive this call. Within
// this namespace the name hides the colour Ui::Button.
Item::UI::UIButton* Button(qv::GameObject* parent, float x, float y, float w, const char* caption,
                           std::function<void()> action) {
  qv::GameObject* go =
      Pressable(caption, parent, qv::Vector2(0, 1), qv::Vector2(x, y), qv::Vector2(w, 36), caption);
  auto* b = go->AddComponent<Item::UI::UIButton>();
  b->OnClick.Add([action](int) { action(); });
  return b;
}

// Builds the board inactive, puts the editor and its pointer handlers on it, then makes the view,
// toolbar, footer and leave question, storing each control in the editor as it goes. The board is
// activated last, so the editor wakes with its fields filled in. A new control that the editor
// uses belongs before that final step.
void BuildEditor(const qv::content::PlaybackStage& stage) {
  // The view: an orthographic camera looking at the board, whose sprites
  // take pointer events.
  qv::Camera* camera = stage.camera;
  camera->SetOrthographic(true);
  // The size is half the visible height, so 10 units show from bottom to top; the board's columns
  // span 10 units across, from -5 to 5.
  camera->SetOrthographicSize(5);
  camera->SetBackgroundColor(qv::Color(0.05f, 0.05f, 0.07f, 1));
  camera->gameObject().AddComponent<qv::WorldRaycaster>();
  // The play's scenery would only stand in the way of the board.
  if (qv::Transform* holder = stage.background->transform().parent())
    holder->gameObject().SetActive(false);
  stage.triangle->SetActive(false);
  stage.arc->SetActive(false);

  // A MainSystem that already exists is reused, so coming back to this scene does not add a second
  // one.
  if (!Main::MainSystem::main)
    qv::GameObject::Create("MainSystem")->AddComponent<Main::MainSystem>();

  // The board: time upwards, position across; the notes' tracks live on it,
  // so a press on a note reaches the board's handlers too.
  qv::GameObject* board = qv::GameObject::Create("ChartBoard");
  // Kept inactive while it is filled, so the components added below do not wake with half their
  // fields set.
  board->SetActive(false);
  // With the pivot at the bottom, stretching the surface extends it upwards only, the way time
  // runs.
  qv::GameObject* surface = Flat("Surface", &board->transform(), qv::Color(0.11f, 0.12f, 0.17f, 1),
                                 -20, qv::Vector2(0.5f, 0));
  // Flat turned this off; the surface needs it back to receive presses.
  surface->GetComponent<qv::SpriteRenderer>()->SetRaycastTarget(true);
  std::vector<qv::Ref<qv::Transform>> columns;
  for (int k = 0; k <= 8; ++k) {
    qv::GameObject* column = Flat("Column", &board->transform(),
                                  qv::Color(0.5f, 0.55f, 0.7f, k == 4 ? 0.35f : 0.15f), -15);
    column->transform().SetPosition(qv::Vector3(-5 + 1.25f * k, 0, 0.6f));
    // The pivot is at the centre, so the line reaches 50000 units up and down from the board's
    // origin.
    column->transform().SetLocalScale(qv::Vector3(0.02f, 100000, 1));
    columns.emplace_back(&column->transform());
  }
  qv::GameObject* cursor = Flat("Cursor", &board->transform(), qv::Color(1, 0.3f, 0.35f, 0.9f), 5);
  // `false` keeps the tracks' local placement instead of their world placement. From here on they
  // are inactive along with the board, until it is switched on at the end.
  stage.mainElementObj->transform().SetParent(&board->transform(), false);

  auto* click = board->AddComponent<Item::Control::IClickBroad>();
  auto* handle = board->AddComponent<Item::Control::IMovement>();
  // Set before the board wakes. The editor hears of a drag's start, move and end through the
  // events wired below.
  handle->IsCanMove = false;
  auto* select = board->AddComponent<Item::Control::ISelect>();
  // The selection and its band find each other by name, so this and ParentName must stay the same
  // constant.
  select->AssetName = ChartEditor::BandName;
  // Only a name and a way to make the band are stored here; no band object exists until the lambda
  // is called with a parent.
  select->Panel = {"Editor/SelectionBand", [](qv::Transform* parent) {
                     return Flat("SelectionBand", parent, qv::Color(0.35f, 0.6f, 1, 0.25f), 6);
                   }};
  auto* band = board->AddComponent<Item::Control::Appendage::ISelect_Child>();
  band->ParentName = ChartEditor::BandName;
  auto* editor = board->AddComponent<ChartEditor>();
  editor->camera = camera;
  editor->conductor = stage.conductor;
  editor->surface = &surface->transform();
  // The local list is empty after the move, so nothing below may use it.
  editor->columns = std::move(columns);
  editor->cursor = cursor->GetComponent<qv::SpriteRenderer>();
  editor->gridLine = {"Editor/GridLine", [](qv::Transform* parent) {
                        return Flat("GridLine", parent, qv::Color(1, 1, 1, 0.2f), -10);
                      }};
  // The senders and the editor are components of the same board, so neither side is left holding a
  // receiver from an object that has gone.
  click->OnClickEvent.Add(editor, &ChartEditor::OnBoardClick);
  handle->OnStart.Add(editor, &ChartEditor::OnDragStart);
  handle->OnMove.Add(editor, &ChartEditor::OnDragMove);
  handle->OnEnd.Add(editor, &ChartEditor::OnDragEnd);
  band->OnDragEnded.Add(editor, &ChartEditor::OnBand);

  // After the editor, so a shortcut held with Control never also pans or zooms.
  auto* view = qv::GameObject::Create("View")->AddComponent<Main::Control::PMovement>();
  view->camera = camera;
  // The wheel seeks here, and the pointer places and drags notes; with a
  // mouse the view moves by the keys alone.
  view->UseWheel = false;
  view->UseMouse = false;
  // Touch is read only where the device reports it, and the mouse stays off in either case.
  view->UseTouches = qv::Input::touchSupported();
  editor->view = view;

  // The toolbar.
  qv::GameObject* canvas = Canvas("EditorCanvas", 10);
  // The anchors give a strip of no height along the top edge. The pivot at its top and the height
  // of 96 make it hang down from there: rows of 36 start at 8 and 52, which leaves 8 free below
  // the second.
  qv::GameObject* bar = Span("Toolbar", canvas, qv::Vector2(0, 1), qv::Vector2(1, 1));
  Rt(bar).SetPivot(qv::Vector2(0.5f, 1));
  Rt(bar).SetSizeDelta(qv::Vector2(0, 96));
  Fill(bar, Panel);
  // The callbacks capture this Ref by value and test it before each use, because a button may
  // still be pressed after the editor is gone.
  qv::Ref<ChartEditor> ed(editor);
  {
    qv::GameObject* go = Pressable("Open", bar, qv::Vector2(0, 1), qv::Vector2(10, -8),
                                   qv::Vector2(90, 36), "Open…");
    auto* open = On<Item::Control::AD::ADBC>(go);
    // Leaving takes a double click; a single one only explains that in the status line.
    // statusLabel is made further down, so it is looked up at the click and not captured here.
    open->OnDoubleClick.Add([ed](float) {
      if (ed) ed->RequestLeave(ChartEditor::ListSceneName);
    });
    open->OnClick.Add([ed](float) {
      if (ed && ed->statusLabel)
        ed->statusLabel->SetText("Double-click Open… to choose another chart.");
    });
    go->SetActive(true);
  }
  {
    qv::GameObject* go =
        Box("Title", bar, qv::Vector2(0, 1), qv::Vector2(110, -8), qv::Vector2(430, 36));
    auto* title = On<Item::Control::AD::ADTC>(go);
    title->text = Label(go, "", 20);
    editor->titleLabel = title;
    go->SetActive(true);
  }
  // The first row is laid out by hand: each x is the previous x plus its width and a gap, as in
  // 550 + 70 + 6 = 626. Widening one piece means moving those to its right, and the row already
  // ends at 1270 of 1280.
  Button(bar, 550, -8, 70, "Save", [ed] {
    if (ed) ed->Save();
  });
  Button(bar, 626, -8, 70, "Undo", [ed] {
    if (ed) ed->Undo();
  });
  Button(bar, 702, -8, 70, "Redo", [ed] {
    if (ed) ed->Redo();
  });
  Button(bar, 778, -8, 110, "Play/Pause", [ed] {
    if (ed) ed->TogglePlay();
  });
  {
    // The order matters: it is the one the 1-6 keys in the footer's hint count through, from Tap
    // to Select. Choice starts on index 0, so Tap is shown first.
    qv::Dropdown* d =
        Choice("Kind", bar, qv::Vector2(0, 1), qv::Vector2(900, -8), qv::Vector2(150, 36),
               {"Tap", "Flick", "Slick", "Hold", "Drag", "Select"});
    editor->kindChoice = d->gameObject().AddComponent<Item::UI::ADDC>();
  }
  {
    // Starts without options because the tracks come from the chart, which this function does not
    // have; the editor gets the control to fill.
    qv::Dropdown* d =
        Choice("Track", bar, qv::Vector2(0, 1), qv::Vector2(1060, -8), qv::Vector2(210, 36), {});
    editor->trackChoice = d->gameObject().AddComponent<Item::UI::ADDC>();
  }
  // Makes a second-row box and returns it inactive, for the same reason as On; each caller adds
  // its component and text, then activates it.
  auto label = [&](const char* name, float x, float w) {
    qv::GameObject* go = Box(name, bar, qv::Vector2(0, 1), qv::Vector2(x, -52), qv::Vector2(w, 36));
    go->SetActive(false);
    return go;
  };
  {
    qv::GameObject* go = label("Time", 10, 200);
    auto* time = go->AddComponent<Item::UI::Appendage::ADS_Name>();
    time->Name = Label(go, "", 18, qv::TextAnchor::MiddleLeft, Dim);
    time->type = Item::UI::Appendage::ADS_Name::Type::int_;
    time->attribute = "Time ms";
    editor->timeLabel = time;
    go->SetActive(true);
  }
  {
    qv::GameObject* go = label("Division", 220, 160);
    auto* division = go->AddComponent<Item::UI::Appendage::ADS_Name>();
    division->Name = Label(go, "", 18, qv::TextAnchor::MiddleLeft, Dim);
    division->type = Item::UI::Appendage::ADS_Name::Type::int_;
    division->attribute = "Beat division";
    division->range = qv::Vector2(0, 16);
    editor->divisionLabel = division;
    go->SetActive(true);
  }
  {
    Label(Box("BpmCaption", bar, qv::Vector2(0, 1), qv::Vector2(390, -52), qv::Vector2(60, 36)),
          "BPM", 18, qv::TextAnchor::MiddleLeft, Dim);
    qv::GameObject* go =
        Box("Bpm", bar, qv::Vector2(0, 1), qv::Vector2(440, -52), qv::Vector2(90, 34));
    Fill(go, Field);
    auto* field = go->AddComponent<qv::InputField>();
    field->SetTextComponent(Label(go, "", 18, qv::TextAnchor::MiddleLeft, Ink));
    // Eight characters hold a tempo such as 123.4567 in full, decimal point included.
    field->SetCharacterLimit(8);
    editor->bpmField = field;
  }
  {
    qv::GameObject* go = label("Info", 545, 720);
    auto* info = go->AddComponent<Item::Control::AD::ADTC>();
    info->text = Label(go, "", 18, qv::TextAnchor::MiddleLeft, Dim);
    editor->infoLabel = info;
    go->SetActive(true);
  }

  // The bottom: the scrub bar, what just happened and the keys.
  qv::GameObject* foot = Span("Footer", canvas, qv::Vector2(0, 0), qv::Vector2(1, 0));
  // The toolbar's layout turned upside down: the strip grows up from the bottom edge. In its
  // height of 74 the keys take 2 to 26, the status 26 to 50 and the scrub bar 50 to 68, so a
  // taller row needs a taller footer.
  Rt(foot).SetPivot(qv::Vector2(0.5f, 0));
  Rt(foot).SetSizeDelta(qv::Vector2(0, 74));
  Fill(foot, Panel);
  {
    qv::GameObject* w =
        Box("Scrub", foot, qv::Vector2(0, 1), qv::Vector2(10, -6), qv::Vector2(1260, 18));
    Fill(w, qv::Color(0.25f, 0.27f, 0.35f, 1));
    // An inset of 2 on each side leaves 1256 of the bar's 1260 for the handle to travel in, so it
    // does not touch the border.
    qv::GameObject* area =
        Span("Sliding Area", w, qv::Vector2(0, 0), qv::Vector2(1, 1), qv::Vector2(2, 2));
    qv::GameObject* knob = Span("Handle", area, qv::Vector2(0, 0), qv::Vector2(1, 1));
    qv::Image* img = Fill(knob, qv::Color(1, 0.45f, 0.5f, 1));
    auto* scrub = w->AddComponent<qv::Scrollbar>();
    scrub->SetHandleRect(&Rt(knob));
    scrub->SetTargetGraphic(img);
    // The handle covers this share of the sliding area, about 25 of 1256 units, whatever the
    // chart's length.
    scrub->SetSize(0.02f);
    editor->scrub = scrub;
  }
  {
    qv::GameObject* go =
        Box("Status", foot, qv::Vector2(0, 0), qv::Vector2(10, 26), qv::Vector2(1260, 24));
    go->SetActive(false);
    auto* status = go->AddComponent<Item::Control::AD::ADTC>();
    status->text = Label(go, "", 17);
    editor->statusLabel = status;
    go->SetActive(true);
  }
  // This text is written by hand and not derived from the bindings, so a changed shortcut has to
  // be changed here as well.
  Label(Box("Keys", foot, qv::Vector2(0, 0), qv::Vector2(10, 2), qv::Vector2(1260, 24)),
        "Click place · Shift+click extend a hold or drag · drag move · Ctrl+drag select · Del "
        "delete · Ctrl+Z/Y undo/redo · Ctrl+S save · Space play · wheel seek · [ ] division · 1-6 "
        "kind · WASD pan · E/Z zoom · Esc leave",
        12, qv::TextAnchor::MiddleLeft, Dim);

  // Asked before unsaved work is left behind.
  qv::GameObject* ask = Span("ConfirmLeave", canvas, qv::Vector2(0, 0), qv::Vector2(1, 1));
  // The dimming fill spans the canvas and, unlike the labels, keeps its raycasts, so presses
  // outside the box do not get through to the toolbar or the board.
  Fill(ask, qv::Color(0, 0, 0, 0.6f));
  qv::GameObject* box =
      Box("Box", ask, qv::Vector2(0.5f, 0.5f), qv::Vector2(0, 0), qv::Vector2(560, 170));
  Fill(box, Panel);
  Label(Box("Question", box, qv::Vector2(0.5f, 1), qv::Vector2(0, -16), qv::Vector2(520, 60)),
        "This chart has unsaved changes. Save them before leaving?", 20,
        qv::TextAnchor::MiddleCenter);
  // Three buttons of 160 with gaps of 20 fill the box: they start at 20, 200 and 380, and the last
  // ends at 540 of 560.
  auto choice = [&](const char* caption, float x, std::function<void()> action) {
    qv::GameObject* go = Pressable(caption, box, qv::Vector2(0, 0), qv::Vector2(x, 20),
                                   qv::Vector2(160, 40), caption);
    go->AddComponent<Item::UI::UIButton>()->OnClick.Add([action](int) { action(); });
  };
  choice("Save and leave", 20, [ed] {
    if (ed) ed->ConfirmSave();
  });
  choice("Leave unsaved", 200, [ed] {
    if (ed) ed->ConfirmDiscard();
  });
  choice("Stay", 380, [ed] {
    if (ed) ed->ConfirmStay();
  });
  // Hidden until the editor needs an answer; the three buttons report back through the Confirm
  // methods.
  ask->SetActive(false);
  editor->confirmPanel = ask;

  // Must stay last: this wakes the board's components, and by now every control they were given
  // above is in place.
  board->SetActive(true);
}

const bool registered = [] {
  // The order inside counts: the shared objects come first, then the stage, whose camera,
  // conductor and scenery BuildEditor takes over. The loader is given the shared MapLoadSO, which
  // is how the chosen chart reaches this scene.
  qv::SceneManager::Register(ChartEditor::SceneName, [] {
    qv::content::PersistentObjects::Ensure();
    qv::content::PlaybackStageOptions options;
    options.realPlayer = false;
    qv::content::PlaybackStage stage = qv::content::BuildPlaybackStage(options);
    auto* loader = qv::GameObject::Create("QvoController")->AddComponent<Data::QvoController>();
    loader->mapLoadSO = Data::MapLoadSO::Shared();
    BuildEditor(stage);
  });
  return true;
}();

}  // namespace
