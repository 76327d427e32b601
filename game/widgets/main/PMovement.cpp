/*
 * Drives the camera from input and stores the view as JSON. Each UpdateObject pans the camera,
 * gathers the zoom changes into one size and writes that size back at the end. Saving goes from
 * the camera through a Movement_Map to the file, and loading takes the same way back. The static
 * main is how the save hub finds this controller, so Awake must have run before the hub binds it.
 */
#include "game/widgets/main/PMovement.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "game/widgets/main/InputAxis.h"

namespace Main::Control {
namespace {

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

void PMovement::Awake() {
  if (main && main.get() != this) {
    qv::Destroy(&gameObject());
    return;
  }
  main = qv::Ref<PMovement>(this);
}

// Moves along the fixed y and x axes, not the camera's own. The vertical amount comes first in the
// argument list.
void PMovement::Move(qv::Transform& eye, float up, float right) {
  eye.SetPosition(eye.position() + qv::Vector3(0, 1, 0) * up);
  eye.SetPosition(eye.position() + qv::Vector3(1, 0, 0) * right);
}

void PMovement::UpdateObject() {
  qv::Camera* cam = MainCamera();
  if (!cam) return;
  qv::Transform& eye = cam->transform();
  const float dt = qv::Time::deltaTime(), s = speed;

  Move(eye, qv::Input::GetAxis(InputAxis::Vertical) * s * dt,
       qv::Input::GetAxis(InputAxis::Horizonta) * s * dt);

  const qv::Vector3 m = qv::Input::mousePosition(), l = LastMousePosition;
  // Stored whether or not a button is pressed, so a later press does not measure from an old
  // position and make the view jump.
  LastMousePosition = m;
  if (UseMouse && qv::Input::GetMouseButtonDown(0))
    Move(eye, -Clamp1(m.y - l.y) * s * dt, -Clamp1(m.x - l.x) * s * dt);

  float size = cam->orthographicSize();
  // Scrolling forward shrinks the size and so zooms in: an axis value of 0.1 at speed 30 and a
  // frame of 0.02 s gives 0.1 * -5 * 30 * 0.02 = -0.3.
  if (UseWheel) size += qv::Input::GetAxis(InputAxis::S) * -5 * s * dt;
  if (qv::Input::GetKeyDown(qv::KeyCode::E)) size += -5 * s * dt;
  if (qv::Input::GetKeyDown(qv::KeyCode::Z)) size += 5 * s * dt;
  size = std::clamp(size, MinSize, MaxSize);

  const int touches = UseTouches ? qv::Input::touchCount() : 0;
  if (touches == 1) {
    const qv::Vector2 d = qv::Input::GetTouch(0).deltaPosition;
    // The sign is reversed so the picture follows the finger. Clamping caps the step: a delta of
    // 12 at speed 30 and 0.02 s counts as 1 and moves the camera by -0.6.
    Move(eye, -Clamp1(d.y) * s * dt, -Clamp1(d.x) * s * dt);
  } else if (touches >= 2) {
    // Fingers moving against each other on an axis zoom out, together zoom in;
    // this change is clamped with the next frame's.
    const qv::Vector2 d0 = qv::Input::GetTouch(0).deltaPosition;
    const qv::Vector2 d1 = qv::Input::GetTouch(1).deltaPosition;
    // Each axis is judged separately, so fingers that move against each other on one and together
    // on the other cancel out.
    size += (d0.y * d1.y < 0 ? 5 : -5) * s * dt;
    size += (d0.x * d1.x < 0 ? 5 : -5) * s * dt;
  }
  cam->SetOrthographicSize(size);
}

void PMovement::Init(const MainMap* from) {
  // The cast also gives null for a null record, so either mistake throws before anything has been
  // changed.
  const auto* map = dynamic_cast<const Movement_Map*>(from);
  if (!map) throw std::invalid_argument("the view controller restores only a Movement_Map");
  if (qv::Camera* cam = MainCamera()) {
    // The record holds no depth; z is put back to -10 whatever it was before.
    cam->transform().SetPosition(qv::Vector3(map->x, map->y, -10));
    // The size is not clamped here; the next UpdateObject brings it between MinSize and MaxSize.
    cam->SetOrthographicSize(map->orthographicSize);
  }
  speed = map->speed;
}

Movement_Map PMovement::Save() {
  Movement_Map map;
  map.Init(*this);
  return map;
}

void PMovement::OnSave(const std::string& path) {
  // Without its camera (gone with its scene) there is no view to keep, and
  // the defaults must not overwrite the one saved before.
  if (!MainCamera()) {
    qv::Debug::LogWarning("the view has no camera; " + qv::Path::Combine(path, FileName) +
                          " is left as it was");
    return;
  }
  const Movement_Map map = Save();
  const nlohmann::ordered_json j = {
      {"x", map.x}, {"y", map.y}, {"orthographicSize", map.orthographicSize}, {"speed", map.speed}};
  const std::string file = qv::Path::Combine(path, FileName);
  if (qv::IoResult r = qv::File::WriteAllText(file, j.dump()); !r)
    qv::Debug::LogError("the view was not saved to " + file + ": " + r.error);
}

void PMovement::OnLoad(const std::string& path) {
  // When the file cannot be read these defaults are applied as they are: position (0, 0), size 5
  // and speed 30, replacing the speed set in the scene.
  Movement_Map map;
  const std::string file = qv::Path::Combine(path, FileName);
  if (std::optional<std::string> text = qv::File::ReadAllText(file)) {
    // A damaged file gives the defaults member by member, never a crash.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    // Parsing runs without exceptions, so bad text yields a value that is not an object and each
    // read leaves its default. The contains check must come before j[key], because indexing a
    // const object with a missing key is undefined.
    auto read = [&](const char* key, float& into) {
      if (j.is_object() && j.contains(key) && j[key].is_number()) into = j[key].get<float>();
    };
    if (!j.is_object()) qv::Debug::LogWarning(file + " is not a view record; using the defaults");
    read("x", map.x);
    read("y", map.y);
    read("orthographicSize", map.orthographicSize);
    read("speed", map.speed);
  }
  Init(&map);
}

}  // namespace Main::Control
