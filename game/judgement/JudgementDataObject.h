#pragma once
#include "game/judgement/JudgementData.h"

namespace QV::Data::DataAssets {

// The asset that carries one set of judgement ranges.
class JudgementDataObject {
public:
  QV::Data::JudgementData judgementData;

  const QV::Data::JudgementData& CurrentData() const { return judgementData; }
};

}  // namespace QV::Data::DataAssets
