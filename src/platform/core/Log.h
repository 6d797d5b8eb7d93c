#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace octo {

// From the least to the most serious: the game's trace, what a player may want to know (the game goes
// on without something), and what went wrong.
enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log. Lines go to standard error unless a capture is listening, so that tests can read
// what the game reported without the run's output filling with it. A run with a player at it prints
// only the lines from a level up, so that the trace does not bury what matters.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Lines of a lower level are not printed from now on (a capture still records them).
    static void PrintFrom(LogLevel least);

private:
    static void Write(LogLevel level, std::string_view text);
};

// While alive, records every log line instead of printing it. Captures nest; the newest one records.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

}  // namespace octo
