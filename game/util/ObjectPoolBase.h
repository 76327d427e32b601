#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace QV::Utils::Pool {

// A pool of scene objects built from one template; T is the component a user
// of the pool talks to. The base hands out nothing and takes nothing back:
// the kinds of pool decide how idle objects are kept.
template <class T>
class ObjectPoolBase {
public:
  qv::Template poolObject;

  ObjectPoolBase() = default;
  // Stores nothing: the pool that derives from it takes the arguments.
  ObjectPoolBase(const qv::Template&, int, qv::Transform*) {}
  virtual ~ObjectPoolBase() = default;

  virtual qv::Ref<T> GetObject() { return {}; }
  virtual void ReturnObject(qv::Ref<T>) {}

  // A fresh copy at the origin, switched off until someone hands it out.
  qv::Ref<T> CreateObject() {
    qv::GameObject* made =
        qv::Instantiate(poolObject, qv::Vector3(0, 0, 0), qv::Quaternion::identity());
    if (!made) return {};
    made->SetActive(false);
    return qv::Ref<T>(made->GetComponent<T>());
  }
};

}  // namespace QV::Utils::Pool
