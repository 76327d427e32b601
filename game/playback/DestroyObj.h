#pragma once
#include "engine/core/Behaviour.h"

// Lets a button or an animation event remove the object it sits on.
class DestroyObj : public qv::Behaviour {
public:
  void Delete();
};
