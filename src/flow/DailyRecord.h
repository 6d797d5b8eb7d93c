#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace octo {

class PrefsStore;

// What the preferences keep of the daily games: the best score of each day, in a group of its own by
// date ("daily": {"2027-01-01": 3420}) for the last DailyGame::kDaysKept days, and the day of an
// interrupted daily game, which it resumes as whatever the clock says by then.
class DailyRecord {
public:
    static constexpr std::string_view kGroup = "daily";
    static constexpr std::string_view KEY_SAVE_DAILY = "save-daily-";

    // The day's best, 0 before any game of it; a stored value that is no score counts as none.
    static int Best(PrefsStore& store, std::string_view day);
    // Keeps the score when it beats the day's best, and leaves out the days older than the kept span that
    // ends at today (or at the day, when a resumed game's day lies later), and every key that is no day.
    static void Keep(PrefsStore& store, std::string_view day, int score, std::chrono::sys_days today);

    // The day of the interrupted game, empty when it is no daily game; a stored text that is no day
    // counts as none, with an error line.
    static std::string SavedDay(const PrefsStore& store);
    // An empty day stores none.
    static void SaveDay(PrefsStore& store, std::string_view day);
};

}  // namespace octo
