#pragma once
#include <deque>

#include "game/util/ObjectPoolBase.h"

namespace QV::Utils::Pool {

// Idle objects wait in line: the one returned first is handed out first, so
// every pooled object gets used in turn instead of a few wearing out.
template <class T>
class ObjectPoolQueue : public ObjectPoolBase<T> {
public:
  std::deque<qv::Ref<T>> pool;

  ObjectPoolQueue(const qv::Template& object, int poolLength, qv::Transform* parent = nullptr)
      : ObjectPoolBase<T>(object, poolLength, parent) {
    this->poolObject = object;
    for (int i = 0; i < poolLength; ++i) {
      qv::Ref<T> made = this->CreateObject();
      if (parent && made) made->transform().SetParent(parent);
      pool.push_back(made);
    }
  }

  // A pooled object while any is idle, else a new one (off, and under no parent).
  qv::Ref<T> GetObject() override {
    while (!pool.empty()) {
      qv::Ref<T> next = pool.front();
      pool.pop_front();
      // Something else may have destroyed an idle object with its scene.
      if (Alive(next)) return next;
    }
    return this->CreateObject();
  }

  qv::Ref<T> PrepareObject() {
    qv::Ref<T> object = GetObject();
    if (object) object->gameObject().SetActive(true);
    return object;
  }

  void ReturnObject(qv::Ref<T> obj) override {
    if (!Alive(obj)) return;
    obj->gameObject().SetActive(false);
    pool.push_back(obj);
  }

private:
  static bool Alive(const qv::Ref<T>& obj) {
    return obj && !obj->gameObject().destroyRequested() && !obj->destroyRequested();
  }
};

}  // namespace QV::Utils::Pool
