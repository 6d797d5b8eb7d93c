/*
 * Runs a whole game session over a store kept in memory and reads back what it saved. The starting
 * text goes into the storage, the storage into the store and the store into the session, while a
 * plain pointer stays behind for reading. StoredText shows the live settings, whereas Written
 * shows what has reached the storage. The free functions at the end build starting texts for a
 * resumed game.
 */
#include "support/GameWorld.h"

#include "pieces/Block.h"
#include "platform/input/BoxCollider.h"
#include "platform/system/StorageWriter.h"

#include <nlohmann/json.hpp>

namespace octo::test {
namespace {

// The pointer is taken before the move, since the store owns the storage afterwards; it is good
// only while that store lives.
std::unique_ptr<PrefsStore> StoreWith(std::string text, MemoryPrefsStorage*& storage) {
    auto memory = std::make_unique<MemoryPrefsStorage>(std::move(text));
    storage = memory.get();
    return std::make_unique<PrefsStore>(std::move(memory));
}

}  // namespace

// Members initialise in the order the class declares them, so storage must stay declared before
// session: its null would otherwise overwrite the pointer StoreWith has just set.
GameWorld::GameWorld(std::uint64_t seed, std::string storedText)
    : content(GameContent::Load(OCTO_ASSETS_DIR, OCTO_STREAMING_ASSETS_DIR)),
      storage(nullptr),
      session(content, StoreWith(std::move(storedText), storage), seed),
      touch(session) {}

void GameWorld::StartGame() {
    session.Start();
    WaitForPlay();
}

void GameWorld::WaitForPlay() {
    // The order of the checks matters: the controller and its core may still be null in early
    // frames, and slot 0 is read only once the tray is full. The wait gives up after 600 frames.
    RunUntil([] {
        const GameController* game = GameController::controller;
        return game != nullptr && game->core != nullptr && game->IsSettled() &&
               game->Spawner().blockParents.size() == BlockSpawner::Amount &&
               game->Spawner().blockParents[0]->PickBox->Enabled();
    });
}

std::string GameWorld::StoredText() {
    return session.world.Prefs().Serialize();
}

std::optional<std::string> GameWorld::Written() {
    // Without this wait the text could lack a change still queued in the writer.
    session.world.Service<StorageWriter>().Wait();
    return storage->Text();
}

std::optional<int> GameWorld::WrittenInt(std::string_view key) {
    // Storage never written to reads as an empty object, and so ends as no value, like a missing
    // key.
    const nlohmann::json written = nlohmann::json::parse(Written().value_or("{}"));
    const auto ints = written.find("ints");
    if (ints == written.end()) {
        return std::nullopt;
    }
    const auto value = ints->find(std::string(key));
    return value == ints->end() ? std::nullopt : std::optional<int>(value->get<int>());
}

void GameWorld::Place(int slot, Vector2Int square) {
    touch.Pick(slot);
    touch.Drag(square);
    touch.Release();
}

}  // namespace octo::test

namespace octo::test {

std::string SavedGame(int score, const std::string& board, const std::string& tray, float rate) {
    nlohmann::json saved;
    saved["ints"] = {{"1st-", 1}, {"score-", score}};
    saved["floats"] = {{"save-rate-", rate}};
    saved["strings"] = {{"save-board1-", board}, {"save-block1-", tray}};
    return saved.dump();
}

std::string BoardOf(const std::vector<std::string>& rowsTopFirst) {
    std::string text(64, '0');
    for (std::size_t row = 0; row < rowsTopFirst.size(); ++row) {
        const std::size_t y = rowsTopFirst.size() - 1 - row;
        for (std::size_t x = 0; x < rowsTopFirst[row].size(); ++x) {
            if (rowsTopFirst[row][x] != '.') {
                // Squares run row by row from the bottom: x 3 on y 1 is character 11.
                text[x + y * 8] = rowsTopFirst[row][x];
            }
        }
    }
    return text;
}

}  // namespace octo::test
