#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/widgets/main/MainMassager.h"

namespace Main {

// The save hub: one per run, kept across scenes, it points the view's owner
// at its save folder and has it save or restore itself there.
class MainSystem : public qv::Behaviour {
public:
  inline static qv::Ref<MainSystem> main;
  std::string TargetAD = "Main";
  MainMassager messenger;
  bool ADFunction = true;

  void Awake() override;
  void Start() override;

  // Rebinds the view's owner to the messenger and restores it from the folder.
  void Init();
  // Another folder, after going back to the first scene of the build list.
  void Init(const std::string& NewTarget);
  void Save();

  void DEBUGTEST();
  void DEBUGTEST(float);
  void DEBUGTEST(int);
  void DEBUGTEST(bool);

private:
  qv::Routine InitScene();
};

}  // namespace Main
