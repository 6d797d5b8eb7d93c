#include "ads/RateUs.h"

#include "ads/GAdsManager.h"
#include "flow/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/system/AddressOpener.h"
#include "platform/ui/UiImage.h"
#include "presentation/UIController.h"

namespace octo {

bool RateUs::isCick = false;

void RateUs::StarClick(int index) {
    UpdateStarColor(index);
    if (index >= kLowestRating) {
        Rate(index);
    }
    ShowThanks();
}

void RateUs::UpdateStarColor(int index) {
    for (int k = 0; k < kStarCount; ++k) {
        if (UiImage* image = startImage[static_cast<std::size_t>(k)]) {
            image->color = (k < index ? kLitStar : kUnlitStar).ToColor();
        }
    }
}

// Recorded and written at once: the store page takes the player out of the game, which may not come
// back to end its frame.
void RateUs::Rate(int Stars) {
    PrefsStore& store = GetWorld().Prefs();
    Player::isRate(store, true);
    store.Save();
    GetWorld().Service<AddressOpener>().Open(GAdsManager::StorePageAddress(GetWorld()));
    if (GAdsManager::Ads != nullptr) {
        GAdsManager::Ads->LogRate(Player::LoseCount(store), true, Stars, Player::RateCount(store), isCick);
    }
}

void RateUs::ShowThanks() {
    if (stars != nullptr) {
        stars->SetActive(false);
    }
    if (thanks != nullptr) {
        thanks->SetActive(true);
    }
}

// Closing without a rating of three stars or more is the refusal that analytics hears of.
void RateUs::Close() {
    if (UIController::ui != nullptr) {
        UIController::ui->HideRatePopup();
    }
    const PrefsStore& store = GetWorld().Prefs();
    if (Player::isRate(store) || GAdsManager::Ads == nullptr) {
        return;
    }
    GAdsManager::Ads->LogRate(Player::LoseCount(store), false, 0, Player::RateCount(store), isCick);
}

}  // namespace octo
