#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsRecord.h"

namespace octo {

// Where analytics records go.
class AnalyticsLog {
public:
    virtual ~AnalyticsLog() = default;
    virtual void Append(const AnalyticsRecord& record) = 0;
};

// Keeps the latest records for whoever asks: tests, and runs that keep no files. The oldest are
// forgotten past kKept, so that a run of hundreds of games without files holds no more than a few.
class MemoryAnalyticsLog : public AnalyticsLog {
public:
    static constexpr std::size_t kKept = 16;

    void Append(const AnalyticsRecord& record) override;
    // The latest records, oldest first.
    const std::deque<AnalyticsRecord>& Records() const { return records_; }

private:
    std::deque<AnalyticsRecord> records_;
};

class StorageWriter;

// Appends one JSON line a record (ToJsonLine) to a file, through the storage writer, in the order of
// the records, each line whole and handed to the system at once: analytics is fire and forget, and a run
// that ends abruptly keeps every line written before. A line that does not fit on the disk is taken
// back whole, and so is one cut short at the end of the file when it is opened, so that the file holds
// whole lines only. A file that cannot be written is reported once until a line is written again; its
// records are dropped and the game goes on. The log never makes room on a full disk.
class FileAnalyticsLog : public AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    FileAnalyticsLog(std::filesystem::path file, StorageWriter& writer);

    void Append(const AnalyticsRecord& record) override;

private:
    // Shared with the writes still on their way, which may outlive the log.
    struct File {
        File() = default;
        File(const File&) = delete;
        File& operator=(const File&) = delete;
        ~File();

        std::filesystem::path path;
        int descriptor = -1;   // only the writer's
        std::string problem;   // why there is no descriptor
        bool failing = false;  // only the frame's
    };

    static void Open(File& file);
    static std::string AppendWhole(const File& file, std::string_view line);

    std::shared_ptr<File> file_;
    StorageWriter& writer_;
};

}  // namespace octo
