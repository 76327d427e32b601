// The chart editor's first screen: the chart sets in the player's "QVO"
// folder, and a field that makes a new set from a song file.
#include "content/editor/ChartEditor.h"
#include "content/editor/ChartSetList.h"
#include "content/editor/EditorUi.h"
#include "content/scenes/PersistentObjects.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "game/widgets/control/ADTC.h"
#include "game/widgets/ui/UIButton.h"

namespace {

using namespace QV::Editor::Ui;

// The lambda runs as the initializer of this constant, so the scene is registered during static
// initialisation; nothing reads the bool. The inner lambda is only stored then, and builds the
// screen when it is called.
const bool registered = [] {
  qv::SceneManager::Register(QV::Editor::ChartEditor::ListSceneName, [] {
    qv::content::PersistentObjects::Ensure();
    qv::GameObject* eye = qv::GameObject::Create("MainCamera");
    eye->SetTag("MainCamera");
    eye->AddComponent<qv::Camera>()->SetBackgroundColor(qv::Color(0.05f, 0.05f, 0.08f, 1));

    qv::GameObject* canvas = Canvas("ChartSetCanvas");
    qv::GameObject* title =
        Box("Title", canvas, qv::Vector2(0, 1), qv::Vector2(40, -24), qv::Vector2(900, 56));
    Label(title, "Chart sets", 36);
    Label(Box("Where", canvas, qv::Vector2(0, 1), qv::Vector2(40, -76), qv::Vector2(1200, 28)),
          "Charts in your QVO folder. Click to choose, double-click to edit. Esc: back.", 18,
          qv::TextAnchor::MiddleLeft, Dim);

    qv::GameObject* list =
        Box("List", canvas, qv::Vector2(0, 1), qv::Vector2(40, -120), qv::Vector2(900, 480));

    qv::GameObject* maker =
        Box("New", canvas, qv::Vector2(0, 0), qv::Vector2(40, 70), qv::Vector2(1200, 44));
    Label(Box("Caption", maker, qv::Vector2(0, 0.5f), qv::Vector2(0, 0), qv::Vector2(230, 44)),
          "New set from a song:", 18);
    qv::GameObject* fieldObject =
        Box("SongPath", maker, qv::Vector2(0, 0.5f), qv::Vector2(230, 0), qv::Vector2(760, 40));
    Fill(fieldObject, Field);
    // Hint and typed text share one box and one alignment, so the hint stands where the path will
    // begin.
    qv::Text* placeholder = Label(fieldObject, "/path/to/song.ogg", 18, qv::TextAnchor::MiddleLeft,
                                  qv::Color(0.5f, 0.5f, 0.56f, 1));
    qv::Text* typed = Label(fieldObject, "", 18, qv::TextAnchor::MiddleLeft, Ink);
    auto* field = fieldObject->AddComponent<qv::InputField>();
    field->SetTextComponent(typed);
    field->SetPlaceholder(placeholder);

    qv::GameObject* statusObject =
        Box("Status", canvas, qv::Vector2(0, 0), qv::Vector2(40, 24), qv::Vector2(1200, 30));
    // Kept inactive until `text` is set, so the activation below finds the component already
    // linked. Moving SetActive(true) up would undo that.
    statusObject->SetActive(false);
    auto* status = statusObject->AddComponent<Item::Control::AD::ADTC>();
    status->text = Label(statusObject, "", 18, qv::TextAnchor::MiddleLeft, Dim);
    statusObject->SetActive(true);

    qv::GameObject* managerObject = qv::GameObject::Create("ChartSetList");
    auto* manager = managerObject->AddComponent<QV::Editor::ChartSetList>();
    // These links are set after AddComponent returns, so the manager cannot use them at the moment
    // it is added.
    manager->listRoot = list;
    manager->songField = field;
    manager->statusLabel = status;
    // The click handlers outlive this builder. Each captures its own copy of `m` and tests it at
    // the press, before calling through it.
    qv::Ref<QV::Editor::ChartSetList> m(manager);

    // Across the 1200-wide row the caption takes 0 to 230, the field 230 to 990 and this button
    // 1000 to 1120; widening one means moving those after it.
    qv::GameObject* make = Pressable("Make", maker, qv::Vector2(0, 0.5f), qv::Vector2(1000, 0),
                                     qv::Vector2(120, 40), "Make");
    make->AddComponent<Item::UI::UIButton>()->OnClick.Add([m](int) {
      if (m) m->MakeNew();
    });
    qv::GameObject* open =
        Pressable("OpenChosen", canvas, qv::Vector2(1, 1), qv::Vector2(-40, -120),
                  qv::Vector2(240, 44), "Open chosen chart");
    // `chosen()` is read at the press, not while building, so the button follows the current
    // choice without being relinked.
    open->AddComponent<Item::UI::UIButton>()->OnClick.Add([m](int) {
      if (m) m->Open(m->chosen());
    });
    // The button above starts 120 down and is 44 high, so it ends at 164; starting at 176 leaves a
    // gap of 12.
    qv::GameObject* back = Pressable("Back", canvas, qv::Vector2(1, 1), qv::Vector2(-40, -176),
                                     qv::Vector2(240, 44), "Back");
    back->AddComponent<Item::UI::UIButton>()->OnClick.Add([m](int) {
      if (m) m->Back();
    });
  });
  return true;
}();

}  // namespace
