#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace qv {
class Image;
class Text;
}  // namespace qv

namespace QV::Data {
class ChapterData;
}

namespace QV::GameUI::ChapterSelect {

// One card of the chapter carousel: the chapter's picture, name and
// introduction over a backdrop that only shows while the card is in focus.
class ChapterShowerControl : public qv::Behaviour {
public:
  qv::Ref<qv::Image> illustration;
  qv::Ref<qv::Text> chapterName;
  qv::Ref<qv::Text> chapterIntroduction;
  qv::Ref<qv::Image> backGround;

  void Init(const QV::Data::ChapterData& chapter);
  // Fades the card's content (not its backdrop) as it leaves the focus.
  void SetShowerAlpha(float alpha);
};

}  // namespace QV::GameUI::ChapterSelect
