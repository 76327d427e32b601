#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/data/ChapterData.h"
#include "game/menus/MonoSingleton.h"

namespace qv {
class Button;
class Image;
class Sprite;
class Transform;
}  // namespace qv

namespace QV::Data {
class ChapterDataObject;
}

namespace QV::GameUI::ChapterSelect {

class ChapterShowerControl;

// The chapter carousel: cards dragged sideways with a finger that spring back
// to the nearest chapter on release; the start button opens the chapter in
// focus. The focus is remembered across visits by the chapter's identifier.
class ChapterSelectManager : public QV::Utils::Singleton::MonoSingleton<ChapterSelectManager> {
public:
  static constexpr const char* LastKey = "ChapterSelect_Last";
  // The third chapter is told as a map of two routes rather than a song list.
  static constexpr int MapChapterIndex = 2;

  qv::Template chapterShowerPrefab;
  qv::Ref<qv::Transform> chapterTransform;
  qv::Ref<qv::Button> backButton;
  qv::Ref<qv::Button> settingButton;
  qv::Ref<qv::Button> startButton;
  qv::Ref<qv::Image> bg;
  qv::Ref<qv::Image> line;
  std::vector<std::shared_ptr<qv::Sprite>> bgImage;
  float scrollSpeed = 20.0f;
  float bounceSpeed = 2.0f;
  qv::AnimationCurve bounceCurve = qv::AnimationCurve::EaseInOut(0, 0, 1, 1);
  int topOrder = 2;

  static std::vector<QV::Data::ChapterData> ChapterData;
  static void Init(const std::vector<std::shared_ptr<QV::Data::ChapterDataObject>>& objs);

  std::vector<qv::Ref<ChapterShowerControl>> ChapterShowers;

  int NowIndex();
  void SetNowIndex(int v);
  float ScrollIndex();
  void SetScrollIndex(float v);
  void UpdateIndex(int v);

  // The start button: opens the chapter in focus once the carousel rests on it.
  void IntoLevelSelect();

  std::optional<float> bounceDuration, bounceStartTime, bounceStartScrollIndex;

protected:
  void OnAwake() override;
  void Update() override;

private:
  void ScrollInput();
  void MoveCards();
  void DesktopKeys();

  std::optional<int> nowIndex_;
  std::optional<float> scrollIndex_;
};

}  // namespace QV::GameUI::ChapterSelect
