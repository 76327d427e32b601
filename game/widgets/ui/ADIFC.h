#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Item::UI {

// Mirrors what is typed into a label; finishing the edit hides the field.
class ADIFC : public qv::Behaviour {
public:
  qv::Ref<qv::Text> Target;

  qv::InputField* inputField();
  void OnChange();
  void OnEnd();

private:
  qv::Ref<qv::InputField> inputField_;
};

}  // namespace Item::UI
