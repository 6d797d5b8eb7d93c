/*
 * Keeps each day's best score and the day of an interrupted daily game in the preferences. Stored
 * text and numbers are checked again whenever they are read, so a damaged value counts as absent
 * instead of reaching the game.
 */
#include "flow/DailyRecord.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "rules/DailyGame.h"
#include "rules/Score.h"

namespace octo {
namespace {

bool IsAScore(int value) {
    return value >= 0 && value <= kMaxScore;
}

}  // namespace

int DailyRecord::Best(PrefsStore& store, std::string_view day) {
    const PrefsStore::IntGroup& bests = store.Group(kGroup);
    const auto best = bests.find(day);
    // The end test comes first, so the iterator is read only when the day was found.
    return best == bests.end() || !IsAScore(best->second) ? 0 : best->second;
}

void DailyRecord::Keep(PrefsStore& store, std::string_view day, int score, std::chrono::sys_days today) {
    const std::optional<std::chrono::sys_days> played = DailyGame::ParseDate(day);
    if (!played) {
        return;
    }
    const std::chrono::sys_days newest = std::max(today, *played);
    // Both ends of the span count, hence the minus one: if three days were kept and the newest
    // were the 10th, the oldest would be the 8th.
    const std::chrono::sys_days oldest = newest - std::chrono::days{DailyGame::kDaysKept - 1};
    PrefsStore::IntGroup kept;
    for (const auto& [key, best] : store.Group(kGroup)) {
        const std::optional<std::chrono::sys_days> date = DailyGame::ParseDate(key);
        // Only a malformed key or score is logged; a valid day outside the span is dropped
        // silently.
        if (!date || !IsAScore(best)) {
            Log::Error("the daily best \"" + key + "\": " + std::to_string(best) +
                       " is no day's score; left it out");
        } else if (*date >= oldest && *date <= newest) {
            kept.emplace(key, best);
        }
    }
    // A day without an entry starts here at 0, so its first score is kept by the same comparison
    // as a later one.
    int& best = kept[std::string(day)];
    best = std::max(best, std::clamp(score, 0, kMaxScore));
    // The group is replaced as a whole, which is what removes the entries left out above.
    store.SetGroup(kGroup, std::move(kept));
}

std::string DailyRecord::SavedDay(const PrefsStore& store) {
    std::string day = store.GetString(KEY_SAVE_DAILY, "");
    if (!day.empty() && !DailyGame::ParseDate(day)) {
        Log::Error("the saved game's daily day \"" + day + "\" is no day; it resumes as a game of its own");
        return {};
    }
    return day;
}

void DailyRecord::SaveDay(PrefsStore& store, std::string_view day) {
    if (day.empty()) {
        store.DeleteKey(KEY_SAVE_DAILY);
    } else {
        store.SetString(KEY_SAVE_DAILY, day);
    }
}

}  // namespace octo
