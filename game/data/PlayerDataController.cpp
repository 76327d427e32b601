/*
 * Fills the player card once at start from the current settings, skipping each widget reference
 * that is not set.
 */
#include "game/data/PlayerDataController.h"

#include <cstdio>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/data/DataContainers.h"
#include "game/data/GlobalSettings.h"

namespace QV::Global {

std::function<bool()> PlayerDataController::PartnerIsSet;

void PlayerDataController::Start() {
  const GlobalSettings settings = GlobalSettings::CurrentSettings();
  if (Name) Name->SetText(settings.PlayerName());
  // A test that was never installed counts as no partner, because calling an empty std::function
  // would throw. The label then keeps the text it had.
  if (Lv && PartnerIsSet && PartnerIsSet()) {
    char rating[32];
    std::snprintf(rating, sizeof rating, "NDV%.2f",
                  static_cast<double>(DataContainers::GetNeregolDreamValue()));
    Lv->SetText(rating);
  }
  if (ad) ad->SetVolume(settings.MainVolume());
}

}  // namespace QV::Global
