/*
 * Checks a pool that makes a number of inactive copies of a template up front and hands them out
 * in queue order. GetObject gives out an inactive copy and PrepareObject an active one, both
 * making a fresh copy once the queue runs dry. ReturnObject deactivates a copy and puts it at the
 * back. The serial numbers given in Awake let the tests tell which copy they received.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/util/ObjectPoolQueue.h"

using QV::Utils::Pool::ObjectPoolQueue;

namespace {

// The component the pool hands out, numbered in the order copies are made.
class Pooled : public qv::Behaviour {
public:
  // Shared by all copies, so it has to go back to 0 before each test or the expected serials would
  // shift.
  inline static int made = 0;
  int serial = 0;
  void Awake() override { serial = ++made; }
};

qv::Template PooledTemplate() {
  return {"Test/Pooled", [](qv::Transform* parent) {
            qv::GameObject* o = qv::GameObject::Create("pooled", parent);
            // Placed away from the origin so that the pool's resetting of the position can be
            // seen.
            o->transform().SetPosition(qv::Vector3(5, 5, 5));
            o->AddComponent<Pooled>();
            return o;
          }};
}

class PoolTest : public ::testing::Test {
protected:
  void SetUp() override { Pooled::made = 0; }
  void TearDown() override { qv::Engine::Reset(); }
};

TEST_F(PoolTest, HandsOutItsObjectsFirstMadeFirstThenFreshInactiveOnes) {
  qv::GameObject* parent = qv::GameObject::Create("parent");
  ObjectPoolQueue<Pooled> pool(PooledTemplate(), 3, &parent->transform());
  ASSERT_EQ(pool.pool.size(), 3u);
  for (const auto& idle : pool.pool) {
    EXPECT_FALSE(idle->gameObject().activeSelf());
    EXPECT_EQ(idle->transform().parent(), &parent->transform());
    EXPECT_EQ(idle->transform().position(), qv::Vector3(0, 0, 0)) << "copies start at the origin";
  }
  std::vector<int> order;
  // The first three come from the queue; the fourth finds it empty and is made on the spot, with
  // serial 4.
  for (int i = 0; i < 4; ++i) order.push_back(pool.GetObject()->serial);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  qv::Ref<Pooled> fresh = pool.GetObject();
  EXPECT_FALSE(fresh->gameObject().activeSelf());
  EXPECT_EQ(fresh->transform().parent(), nullptr) << "a copy made on demand has no parent";
}

TEST_F(PoolTest, AReturnedObjectComesBackAfterTheOnesAlreadyIdle) {
  ObjectPoolQueue<Pooled> pool(PooledTemplate(), 2);
  qv::Ref<Pooled> first = pool.PrepareObject();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->gameObject().activeSelf());
  pool.ReturnObject(first);
  EXPECT_FALSE(first->gameObject().activeSelf());
  // The queue held 2 when object 1 came back, so it now reads 2, 1 and the second one goes out
  // first.
  EXPECT_EQ(pool.GetObject()->serial, 2);
  EXPECT_EQ(pool.GetObject(), first);
}

TEST_F(PoolTest, PrepareObjectIsActiveWhetherPooledOrFresh) {
  ObjectPoolQueue<Pooled> pool(PooledTemplate(), 1);
  // The first round takes the one pooled object, and the other two need fresh copies.
  for (int i = 0; i < 3; ++i) {
    qv::Ref<Pooled> o = pool.PrepareObject();
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->gameObject().activeInHierarchy()) << "object " << i;
  }
}

TEST_F(PoolTest, ADestroyedObjectIsNeitherTakenBackNorHandedOut) {
  ObjectPoolQueue<Pooled> pool(PooledTemplate(), 2);
  qv::Ref<Pooled> out = pool.PrepareObject();
  qv::Destroy(&out->gameObject());
  pool.ReturnObject(out);
  // Of the two copies, the destroyed one was refused on return, which leaves just serial 2 in the
  // queue.
  EXPECT_EQ(pool.pool.size(), 1u);
  // An idle object destroyed behind the pool's back (with its scene) is skipped.
  qv::Destroy(&pool.pool.front()->gameObject());
  qv::Engine::Step(0.02);
  // Both prepared copies are gone, so the pool has to make a third rather than hand out a dead
  // reference.
  EXPECT_EQ(pool.GetObject()->serial, 3);
}

}  // namespace
