/*
 * Copies the field's text into the label on a change, and once more at the end of the edit before
 * hiding the field.
 */
#include "game/widgets/ui/ADIFC.h"

#include "engine/core/GameObject.h"

namespace Item::UI {

qv::InputField* ADIFC::inputField() {
  if (!inputField_) inputField_ = qv::Ref<qv::InputField>(GetComponent<qv::InputField>());
  return inputField_.get();
}

void ADIFC::OnChange() {
  qv::InputField* field = inputField();
  if (Target && field) Target->SetText(field->text());
}

void ADIFC::OnEnd() {
  OnChange();
  gameObject().SetActive(false);
}

}  // namespace Item::UI
