#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/widgets/main/MainPlayer.h"
#include "game/widgets/main/Movement_Map.h"

namespace Main::Control {

// Pans and zooms an orthographic camera from the movement axes, the mouse,
// the wheel, the E and Z keys and touches, and keeps the view in
// "Movement.json" in the save hub's folder.
class PMovement : public MainPlayer {
public:
  static constexpr const char* FileName = "Movement.json";
  static constexpr float MinSize = 1;
  static constexpr float MaxSize = 100000;

  inline static qv::Ref<PMovement> main;
  float speed = 1;
  // Scene settings for screens that give the wheel or the pointer other work
  // (a chart editor seeks with the wheel and drags notes with the pointer).
  bool UseWheel = true;
  bool UseTouches = true;
  bool UseMouse = true;

  void Awake() override;
  void UpdateObject() override;

  void Init(const MainMap* from) override;
  Movement_Map Save();
  void OnSave(const std::string& path) override;
  void OnLoad(const std::string& path) override;

private:
  void Move(qv::Transform& eye, float up, float right);
  qv::Vector3 LastMousePosition;
};

}  // namespace Main::Control
