#include "ads/RateUs.h"

#include "ads/GAdsManager.h"
#include "flow/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/system/AddressOpener.h"
#include "platform/system/StorageWriter.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "presentation/UIController.h"

namespace octo {
namespace {

// Every control on the card, wherever it sits on it.
void EnableControls(const SceneObject& object, bool enabled) {
    if (auto* button = object.GetComponent<UiButton>()) {
        button->SetEnabled(enabled);
    }
    for (const SceneObject* child : object.Children()) {
        EnableControls(*child, enabled);
    }
}

}  // namespace

bool RateUs::isCick = false;

// A rating of one or two stars leaves the player unrated, so the card may come again in the same run.
void RateUs::Open() {
    isOpen_ = true;
    EnableControls(Object(), true);
    UpdateStarColor(0);
    if (stars != nullptr) {
        stars->SetActive(true);
    }
    if (thanks != nullptr) {
        thanks->SetActive(false);
    }
}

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

// Recorded and on the disk before the page opens: the store page takes the player out of the game,
// which may not come back to end its frame, and a phone may end it meanwhile.
void RateUs::Rate(int Stars) {
    PrefsStore& store = GetWorld().Prefs();
    Player::isRate(store, true);
    store.Save();
    GetWorld().Service<StorageWriter>().Wait();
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
    if (!isOpen_) {
        return;
    }
    isOpen_ = false;
    EnableControls(Object(), false);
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
