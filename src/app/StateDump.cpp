/*
 * Gathers the state of the running game into one JSON object and returns it as text. DumpState
 * reads the preferences, the global controllers and the session's world, and the helpers above it
 * work out the values that take a search or a name. It can be called before the game scene exists:
 * what has no owner yet is reported as null, false, an empty text or "None", and the keys stay the
 * same.
 */
#include "app/StateDump.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "audio/AudioManager.h"
#include "flow/GameController.h"
#include "flow/InputModule.h"
#include "flow/KeyboardPlay.h"
#include "flow/Player.h"
#include "flow/TutorialManager.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "pieces/Theme.h"
#include "platform/ads/LocalAdNetwork.h"
#include "presentation/LightController.h"
#include "presentation/UIController.h"

namespace octo {
namespace {

// There is no default case: None leaves the switch and shares the final return with a value
// outside the enumeration.
const char* ScreenName(UIController::UIScene scene) {
    switch (scene) {
        case UIController::UIScene::Gameplay:
            return "Gameplay";
        case UIController::UIScene::GameOver:
            return "GameOver";
        case UIController::UIScene::None:
            break;
    }
    return "None";
}

// The selected block's place in the tray, counted from 0, so the second block gives 1; null when
// the selected block is in none of the slots.
nlohmann::json SelectedSlot(const GameController& game) {
    const std::vector<Block*>& slots = game.Spawner().blockParents;
    const auto found = std::find(slots.begin(), slots.end(), game.selectedBlock);
    return found == slots.end() ? nlohmann::json(nullptr) : nlohmann::json(found - slots.begin());
}

// The square the keys hold a piece over, as [x, y]; null while they hold none.
nlohmann::json KeySquare(const World& world) {
    // The object, its component and a held square may each be missing, and each lookup passes that
    // on until it ends as null.
    const SceneObject* keyboard = world.Find("Keyboard");
    const KeyboardPlay* keys = keyboard != nullptr ? keyboard->GetComponent<KeyboardPlay>() : nullptr;
    const std::optional<Vector2Int> square = keys != nullptr ? keys->HeldSquare() : std::nullopt;
    return square ? nlohmann::json::array({square->x, square->y}) : nlohmann::json(nullptr);
}

}  // namespace

std::string DumpState(Session& session) {
    nlohmann::json state;
    const PrefsStore& prefs = session.world.Prefs();
    state["highScore"] = Player::HighScore(prefs);
    state["seed"] = session.seed;
    // Without a controller this is an empty text, not null, unlike the score below.
    state["daily"] = GameController::controller != nullptr ? GameController::controller->daily : "";
    const GameController* game = GameController::controller;
    const BoardController* board = BoardController::board;
    state["score"] = game != nullptr ? nlohmann::json(game->Score) : nlohmann::json(nullptr);
    // The combo needs the board as well as the game, so it can be null while the score is a
    // number.
    state["combo"] =
        game != nullptr && board != nullptr ? nlohmann::json(game->Combo()) : nlohmann::json(nullptr);
    // A board whose cells are not there yet counts as no board, so its text is not read before
    // then.
    state["board"] = board != nullptr && !board->Cells.empty() ? nlohmann::json(board->model.Text())
                                                               : nlohmann::json(nullptr);
    // Both tray entries go through the spawner, so its pointer is tested once here before either
    // one uses it.
    const bool haveTray = game != nullptr && game->spawner != nullptr;
    state["tray"] =
        haveTray ? nlohmann::json(Player::TrayText(game->Spawner().blockParents)) : nlohmann::json(nullptr);
    state["patternSize"] = haveTray ? nlohmann::json(game->Spawner().patternSize) : nlohmann::json(nullptr);
    state["screen"] = UIController::ui != nullptr ? ScreenName(UIController::ui->uIScene) : "None";
    // The step is given only while the tutorial is enabled; a tutorial that is present but off
    // reads as null.
    state["tutorialStep"] = game != nullptr && game->tutorial != nullptr && game->tutorial->Enabled()
                                ? nlohmann::json(game->tutorial->tutStep)
                                : nlohmann::json(nullptr);
    state["lose"] = game != nullptr && game->isLose;
    // True only when the input module's receiver is this very game; another receiver, or none,
    // gives false. The cast makes both sides pointers to the same interface.
    state["inputAttached"] = game != nullptr && InputModule::instance != nullptr &&
                             InputModule::instance->inputreceived == static_cast<const IInput*>(game);
    state["selected"] = game != nullptr ? SelectedSlot(*game) : nlohmann::json(nullptr);
    state["keySquare"] = KeySquare(session.world);
    state["sound"] = AudioManager::EnableSound();
    state["light"] = LightController::Enable(prefs);
    state["palette"] = Theme::ColorBlind(prefs) ? "colour-blind" : "standard";
    // One report serves the whole group below, so its values come from the same moment.
    const AdsReport ads = session.world.Service<LocalAdNetwork>().Report();
    state["ads"] = {{"bannerLoaded", ads.bannerLoaded},
                    {"bannerVisible", ads.bannerVisible},
                    {"interstitialLoaded", ads.interstitialLoaded},
                    {"interstitialsShown", ads.interstitialsShown},
                    {"rewardedLoaded", ads.rewardedLoaded}};
    // Without an indent argument dump writes no line breaks, and those inside a text are escaped,
    // so the result stays on one line. It throws when a text is not valid UTF-8.
    return state.dump();
}

}  // namespace octo
