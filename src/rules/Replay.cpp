/*
 * Writes a recorded game as lines of text and reads such text back. Parse cuts the text into lines
 * and feeds them in order to a Reader, which fills the Replay and keeps two things between lines:
 * the part of the text it expects next and whether a piece is held. A line handler returns an
 * empty string for success or the problem in words, and the first problem ends the reading. Write
 * has to put out its lines in the order the Reader expects, so a change to the format touches
 * both.
 */
#include "rules/Replay.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <sstream>

#include "platform/core/Content.h"
#include "platform/core/ReadNumber.h"
#include "platform/core/Time.h"
#include "rules/BlockColor.h"
#include "rules/BoardModel.h"
#include "rules/DailyGame.h"
#include "rules/Patterns.h"
#include "rules/Score.h"

namespace octo {
namespace {

using Kind = Replay::Step::Kind;

// The words are views into the line and live only as long as its text. Runs of spaces count as one
// gap and spaces at either end give no word, so "pick  1 40 " still yields three words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < line.size();) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            words.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

// Both limits are allowed values. A number out of range has already been written to value when
// this returns false, so a caller must not go on with it; here each failure ends the whole parse.
// A float that is not a number fails the comparisons too.
template <class T>
bool Read(std::string_view text, T& value, T lowest, T highest) {
    return ReadNumber(text, value) && value >= lowest && value <= highest;
}

// Reads the lines one by one and keeps what the game allows between them: a piece is held between a
// pick and its release, and the frames never go back.
class Reader {
public:
    // Only the address is kept: the replay must outlive the reader, and it holds half-read data
    // whenever a line has failed.
    explicit Reader(Replay& replay) : replay_(&replay) {}

    // Empty when the line is right, else what is wrong with it.
    std::string Line(std::string_view line);
    // Empty when the text ended where a replay may end.
    std::string End() const;

private:
    std::string Header(const std::vector<std::string_view>& words);
    std::string Seed(const std::vector<std::string_view>& words);
    std::string Daily(const std::vector<std::string_view>& words);
    std::string Rate(const std::vector<std::string_view>& words);
    std::string List(const std::vector<std::string_view>& words);
    std::string Draw(const std::vector<std::string_view>& words);
    std::string Step(const std::vector<std::string_view>& words);
    std::string Score(const std::vector<std::string_view>& words);
    // Empty when the step's frame is a number within a day that does not go back.
    std::string Frame(std::string_view text, std::int64_t& frame) const;

    // The parts in the order of the text. Daily is a line that may be absent and List one that
    // only versions after kCopyDrawVersion have; Body lasts for any number of draw and step lines
    // until the score.
    enum class Part { Header, Seed, Daily, Rate, List, Body, Done };

    Replay* replay_;
    Part part_ = Part::Header;
    bool holding_ = false;
};

std::string Reader::Line(std::string_view line) {
    // Lines are cut at the line feed alone, so a file with Windows line ends leaves a carriage
    // return that would otherwise stick to the last word, usually a number.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::vector<std::string_view> words = Words(line);
    switch (part_) {
        case Part::Header:
            return Header(words);
        case Part::Seed:
            return Seed(words);
        case Part::Daily:
            return Daily(words);
        case Part::Rate:
            return Rate(words);
        case Part::List:
            return List(words);
        case Part::Body:
            // The handlers below read words[0] without a check of their own, so an empty line must
            // not get past this point.
            if (words.empty()) {
                return "a blank line in the middle of the game";
            }
            // Draws and steps may come mixed. Each kind keeps its own order, but how they were
            // mixed is not recorded, and Write puts the draws first.
            if (words[0] == "draw") {
                return Draw(words);
            }
            if (words[0] == "score") {
                return Score(words);
            }
            return Step(words);
        case Part::Done:
            // Blank lines at the end do no harm, but a second score or a further step is refused.
            return words.empty() ? std::string() : "more after the score";
    }
    return {};
}

std::string Reader::Header(const std::vector<std::string_view>& words) {
    const std::vector<std::string_view> magic = Words(Replay::kMagic);
    // The size is compared first, which keeps std::equal from running past the end of words and
    // makes sure there is a last word to read as the version.
    if (words.size() != magic.size() + 1 || !std::equal(magic.begin(), magic.end(), words.begin())) {
        return "not an octoblock replay (the first line must be \"" + std::string(Replay::kMagic) + " " +
               std::to_string(Replay::kVersion) + "\")";
    }
    int& version = replay_->version;
    if (!Read(words.back(), version, Replay::kCopyDrawVersion, Replay::kVersion)) {
        return "a replay of version " + std::string(words.back()) + ", and this game reads versions " +
               std::to_string(Replay::kCopyDrawVersion) + " to " + std::to_string(Replay::kVersion);
    }
    part_ = Part::Seed;
    return {};
}

std::string Reader::Seed(const std::vector<std::string_view>& words) {
    if (words.size() != 2 || words[0] != "seed" ||
        !Read(words[1], replay_->seed, std::uint64_t{0}, UINT64_MAX)) {
        return "expected \"seed N\" with a whole number";
    }
    // Versions before kDailyVersion have no daily line, so there a line beginning with "daily" is
    // refused as a bad rate.
    part_ = replay_->version >= Replay::kDailyVersion ? Part::Daily : Part::Rate;
    return {};
}

// A line of its own that only a daily game has: any other goes on to the rate. A daily game draws from
// its day's seed, so a day that does not give the seed above is a changed file.
std::string Reader::Daily(const std::vector<std::string_view>& words) {
    // Set before anything is looked at, because Rate may take this very line and then moves part_
    // on itself; setting it afterwards would undo that step.
    part_ = Part::Rate;
    if (words.empty() || words[0] != "daily") {
        return Rate(words);
    }
    const std::optional<std::chrono::sys_days> day =
        words.size() == 2 ? DailyGame::ParseDate(words[1]) : std::nullopt;
    if (!day) {
        return "expected \"daily YYYY-MM-DD\" with a day of the calendar";
    }
    // This relies on the seed line having been read already, which the order of the parts
    // guarantees.
    if (DailyGame::Seed(*day) != replay_->seed) {
        return "the daily game of " + std::string(words[1]) + " draws from seed " +
               std::to_string(DailyGame::Seed(*day)) + ", not " + std::to_string(replay_->seed);
    }
    replay_->daily = std::string(words[1]);
    return {};
}

// A number that begins with a digit: no sign, space, "inf" or "nan" before it.
std::string Reader::Rate(const std::vector<std::string_view>& words) {
    constexpr auto kWidest = static_cast<float>(Patterns::WidestPatternCount);
    float rate = 0;
    // The range check alone would not settle the spelling, so the first character is looked at
    // separately. The size test comes first because words[1] need not exist.
    const bool digit =
        words.size() == 2 && !words[1].empty() && std::isdigit(static_cast<unsigned char>(words[1][0])) != 0;
    if (words.size() != 2 || words[0] != "rate" || !digit || !Read(words[1], rate, 1.0f, kWidest)) {
        return "expected \"rate R\" with a number from 1 to " + NumberText(kWidest);
    }
    replay_->rate = rate;
    // The oldest version has no list line, so the list stays empty and the draws follow at once.
    part_ = replay_->version == Replay::kCopyDrawVersion ? Part::Body : Part::List;
    return {};
}

// One word a shape, three numbers separated by commas.
std::string Reader::List(const std::vector<std::string_view>& words) {
    constexpr auto kMostPatterns = Patterns::MostPatternCount;
    const std::string expected = "expected \"list FLIP,TURN,COLOUR ...\" with up to " +
                                 std::to_string(kMostPatterns) +
                                 " shapes, each a flip 0 or 1, a turn 0 to 3 and a colour 0 to " +
                                 std::to_string(static_cast<int>(BlockColor::Gray));
    // The word "list" counts too, hence the one added to the limit. The word alone is a valid line
    // and gives an empty list.
    if (words.empty() || words.size() > kMostPatterns + 1 || words[0] != "list") {
        return expected;
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        const std::size_t first = word.find(',');
        // Without a first comma the search must not run: npos + 1 wraps round to 0 and would start
        // again at the front. For "1,3,5" the commas are at 1 and 3, and the three pieces are "1",
        // "3" and "5".
        const std::size_t second = first == std::string_view::npos ? first : word.find(',', first + 1);
        PatternState state;
        if (second == std::string_view::npos || !Read(word.substr(0, first), state.flip, 0, 1) ||
            !Read(word.substr(first + 1, second - first - 1), state.turn, 0, 3) ||
            !Read(word.substr(second + 1), state.color, 0, static_cast<int>(BlockColor::Gray))) {
            // Shapes are counted from 0 here, as in the draw lines, so the first word after "list"
            // is shape 0.
            return expected + "; shape " + std::to_string(i - 1) + " reads \"" + std::string(word) + "\"";
        }
        replay_->list.push_back(state);
    }
    part_ = Part::Body;
    return {};
}

std::string Reader::Draw(const std::vector<std::string_view>& words) {
    // No shape list is longer: a larger index is a damaged file, not a shape.
    constexpr int kMostPatterns = static_cast<int>(Patterns::MostPatternCount);
    Replay::Draw draw;
    // The index is held only against the longest list allowed, since the shapes themselves are not
    // known here; whoever plays the replay must still compare it with the list in use. Gray is no
    // colour of a draw, although a list entry may carry it.
    if (words.size() != 5 || !Read(words[1], draw.pattern, 0, kMostPatterns - 1) ||
        !Read(words[2], draw.color, static_cast<int>(BlockColor::Red), static_cast<int>(BlockColor::Pink)) ||
        !Read(words[3], draw.flip, 0, 2) || !Read(words[4], draw.rotation, 0, 3)) {
        return "expected \"draw PATTERN COLOUR FLIP ROTATION\": a shape below " +
               std::to_string(kMostPatterns) + ", a colour 1 to 7, a flip 0 to 2 and a turn 0 to 3";
    }
    replay_->draws.push_back(draw);
    return {};
}

std::string Reader::Frame(std::string_view text, std::int64_t& frame) const {
    // A game longer than a day is damage: the player would run every frame up to its last step.
    if (!Read(text, frame, std::int64_t{0}, std::int64_t{kFramesPerDay})) {
        return "the frame must be a whole number from 0 to a day's (" + std::to_string(kFramesPerDay) + ")";
    }
    // Equal frames are allowed, as several steps can fall in one frame: after a step at frame 120,
    // 120 passes and 119 is refused. The first step has nothing to be compared with.
    if (!replay_->steps.empty() && frame < replay_->steps.back().frame) {
        return "frame " + std::to_string(frame) + " comes before the frame of the line above (" +
               std::to_string(replay_->steps.back().frame) + ")";
    }
    return {};
}

std::string Reader::Step(const std::vector<std::string_view>& words) {
    Replay::Step step;
    const std::string_view name = words[0];
    const Vector2Int board = BoardModel::kSize;
    if (name == "pick") {
        step.kind = Kind::Pick;
        // The word count is tested before any word is read, here and in the other branches, so
        // words.back() further down is the frame and not some other number.
        if (words.size() != 3 || !Read(words[1], step.slot, 0, Replay::kSlots - 1)) {
            return "expected \"pick SLOT FRAME\" with a tray slot 0 to " + std::to_string(Replay::kSlots - 1);
        }
        if (holding_) {
            return "a pick while a piece is held";
        }
    } else if (name == "square") {
        step.kind = Kind::Square;
        if (words.size() != 4 || !Read(words[1], step.square.x, 0, board.x - 1) ||
            !Read(words[2], step.square.y, 0, board.y - 1)) {
            return "expected \"square X Y FRAME\" with a square of the " + std::to_string(board.x) + " by " +
                   std::to_string(board.y) + " board";
        }
    } else if (name == "off" || name == "release" || name == "cancel") {
        step.kind = name == "off" ? Kind::Off : name == "release" ? Kind::Release : Kind::Cancel;
        if (words.size() != 2) {
            return "expected \"" + std::string(name) + " FRAME\"";
        }
    } else {
        return "unknown line \"" + std::string(name) + "\"";
    }
    // A pick is left out because it needs the opposite, an empty hand, and has been tested for
    // that above.
    if (step.kind != Kind::Pick && !holding_) {
        return "\"" + std::string(name) + "\" without a held piece";
    }
    if (std::string problem = Frame(words.back(), step.frame); !problem.empty()) {
        return problem;
    }
    // Leaving the board does not let go of the piece: pick, square, off and square again all keep
    // it held, and only a release or a cancel ends the hold. The flag changes after all the
    // checks, together with the step being stored.
    holding_ = step.kind == Kind::Pick || step.kind == Kind::Square || step.kind == Kind::Off;
    replay_->steps.push_back(step);
    return {};
}

std::string Reader::Score(const std::vector<std::string_view>& words) {
    if (words.size() != 2 || !Read(words[1], replay_->score, 0, kMaxScore)) {
        return "expected \"score N\" with a score from 0 to " + std::to_string(kMaxScore);
    }
    // A game must end with an empty hand, so the last pick needs its release or cancel before the
    // score. A game without any step passes.
    if (holding_) {
        return "the score while a piece is still held";
    }
    part_ = Part::Done;
    return {};
}

std::string Reader::End() const {
    // This catches a text that was cut off between two lines, where each line read so far was
    // right.
    return part_ == Part::Done ? std::string() : "the replay ends before its score line";
}

}  // namespace

// The order of the four numbers is the one in which the Reader takes them from a draw line;
// swapping two here would make Write's text read back as a different draw or be refused.
std::string Replay::Describe(const Draw& draw) {
    return std::to_string(draw.pattern) + " " + std::to_string(draw.color) + " " + std::to_string(draw.flip) +
           " " + std::to_string(draw.rotation);
}

std::string Replay::Write() const {
    std::ostringstream text;
    text << kMagic << ' ' << version << "\nseed " << seed << '\n';
    // An ordinary game leaves the line out altogether; an empty one would be taken for a malformed
    // rate.
    if (!daily.empty()) {
        text << "daily " << daily << '\n';
    }
    text << "rate " << NumberText(rate) << '\n';
    // Written even when there are no shapes to list, because the Reader insists on the line for
    // these versions.
    if (version != kCopyDrawVersion) {
        text << "list";
        for (const PatternState& state : list) {
            text << ' ' << state.flip << ',' << state.turn << ',' << state.color;
        }
        text << '\n';
    }
    for (const Draw& draw : draws) {
        text << "draw " << Describe(draw) << '\n';
    }
    for (const Step& step : steps) {
        switch (step.kind) {
            case Kind::Pick:
                text << "pick " << step.slot;
                break;
            case Kind::Square:
                text << "square " << step.square.x << ' ' << step.square.y;
                break;
            case Kind::Off:
                text << "off";
                break;
            case Kind::Release:
                text << "release";
                break;
            case Kind::Cancel:
                text << "cancel";
                break;
        }
        // Each kind of step ends with its frame, whatever stands before it, which is why the
        // Reader can take it from the last word.
        text << ' ' << step.frame << '\n';
    }
    text << "score " << score << '\n';
    return text.str();
}

std::optional<Replay> Replay::Parse(std::string_view text, std::string& error) {
    Replay replay;
    Reader reader(replay);
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a line feed ends at the end of the text. A final line feed adds no
        // empty line, since start then equals the size and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++number;
        if (std::string problem = reader.Line(text.substr(start, end - start)); !problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        start = end + 1;
    }
    if (std::string problem = reader.End(); !problem.empty()) {
        error = "line " + std::to_string(number + 1) + ": " + problem;
        return std::nullopt;
    }
    return replay;
}

}  // namespace octo
