/*
 * Checks how parented transforms turn local values into world ones and back, and what happens to
 * pose, order and active state when the links change. Objects come from GameObject::Create,
 * optionally under a parent, and the tests work on their transforms. Poses are compared with a
 * tolerance, links and indices exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace qv;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, WorldValuesComeFromTheParentChain) {
  Transform& p = GameObject::Create("p")->transform();
  p.SetLocalPosition(Vector3(10, 0, 0));
  p.SetLocalRotation(Quaternion::Euler(0, 0, 90));  // +x turns into +y
  p.SetLocalScale(Vector3(2, 2, 2));
  Transform& c = GameObject::Create("c", &p)->transform();
  c.SetLocalPosition(Vector3(1, 0, 0));
  // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns to
  // (0, 2, 0) and shifts by (10, 0, 0).
  ExpectNear(c.position(), Vector3(10, 2, 0));
  ExpectNear(c.lossyScale(), Vector3(2, 2, 2));
  ExpectNear(c.eulerAngles(), Vector3(0, 0, 90));
  ExpectNear(p.InverseTransformPoint(c.position()), Vector3(1, 0, 0));

  c.SetPosition(Vector3(10, 4, 0));
  // The way back: offset (0, 4, 0) from the parent turns to (4, 0, 0) and halves to (2, 0, 0).
  ExpectNear(c.localPosition(), Vector3(2, 0, 0));
  c.SetRotation(Quaternion::identity());
  // Cancelling the parent's 90 takes -90, which is reported as 270.
  ExpectNear(c.localEulerAngles(), Vector3(0, 0, 270));
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  Transform& a = GameObject::Create("a")->transform();
  a.SetLocalPosition(Vector3(5, 5, 0));
  a.SetLocalScale(Vector3(2, 1, 1));
  Transform& b = GameObject::Create("b")->transform();
  b.SetLocalPosition(Vector3(1, 1, 0));
  b.SetParent(&a);
  ExpectNear(b.position(), Vector3(1, 1, 0));
  // The offset is divided by a's scale: (1 - 5) / 2 = -2 and (1 - 5) / 1 = -4.
  ExpectNear(b.localPosition(), Vector3(-2, -4, 0));
  ExpectNear(b.lossyScale(), Vector3(1, 1, 1));
  // With false the local values stay, so they become the world values once there is no parent.
  b.SetParent(nullptr, false);
  ExpectNear(b.position(), Vector3(-2, -4, 0));
}

TEST(Transform, CyclesAreRefused) {
  Transform& a = GameObject::Create("a")->transform();
  Transform& b = GameObject::Create("b", &a)->transform();
  // Neither itself nor its own child can become a transform's parent; both calls leave the links
  // unchanged.
  b.SetParent(&b);
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

TEST(Transform, SiblingOrder) {
  Transform& p = GameObject::Create("p")->transform();
  Transform* kids[3];
  for (int i = 0; i < 3; ++i)
    kids[i] = &GameObject::Create("k" + std::to_string(i), &p)->transform();
  kids[2]->SetAsFirstSibling();
  EXPECT_EQ(p.GetChild(0), kids[2]);
  EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
  kids[2]->SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(p.GetChild(2), kids[2]);
  EXPECT_EQ(p.GetChild(3), nullptr);
  EXPECT_EQ(p.Find("k1"), kids[1]);
  EXPECT_EQ(p.Find("nope"), nullptr);
}

TEST(Transform, ParentingUnderAnInactiveObjectDeactivatesInHierarchy) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* on = GameObject::Create("on");
  on->transform().SetParent(&off->transform());
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(on->activeInHierarchy());
  on->transform().SetParent(nullptr);
  EXPECT_TRUE(on->activeInHierarchy());
}
