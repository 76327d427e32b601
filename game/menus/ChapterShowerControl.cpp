/*
 * Fills a carousel card from its chapter's data once and lets the carousel fade it afterwards.
 * Each reference is optional, so a card lacking a text or picture shows the rest.
 */
#include "game/menus/ChapterShowerControl.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/CatalogueAssets.h"
#include "game/data/ChapterData.h"

namespace QV::GameUI::ChapterSelect {

void ChapterShowerControl::Init(const QV::Data::ChapterData& chapter) {
  if (chapterName) chapterName->SetText(chapter.chapterName);
  if (chapterIntroduction) chapterIntroduction->SetText(chapter.chapterIntroduction);
  if (illustration)
    illustration->SetSprite(QV::Data::CatalogueAssets::LoadSprite(chapter.illustrationID));
}

void ChapterShowerControl::SetShowerAlpha(float alpha) {
  // Replaces the whole colour, not just the opacity: texts become black and the picture untinted,
  // whatever the scene had set.
  if (chapterName) chapterName->SetColor(qv::Color(0, 0, 0, alpha));
  if (chapterIntroduction) chapterIntroduction->SetColor(qv::Color(0, 0, 0, alpha));
  if (illustration) illustration->SetColor(qv::Color(1, 1, 1, alpha));
}

}  // namespace QV::GameUI::ChapterSelect
