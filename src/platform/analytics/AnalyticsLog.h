#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>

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
// the records, each line whole and flushed at once: analytics is fire and forget, and a run that ends
// abruptly keeps every line written before. A file that cannot be written is reported once and the
// records are dropped; the game goes on.
class FileAnalyticsLog : public AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    FileAnalyticsLog(std::filesystem::path file, StorageWriter& writer);

    void Append(const AnalyticsRecord& record) override;

private:
    // Shared with the writes still on their way, which may outlive the log.
    struct File {
        std::filesystem::path path;
        std::ofstream stream;   // only the writer's
        bool reported = false;  // only the frame's
    };

    std::shared_ptr<File> file_;
    StorageWriter& writer_;
};

}  // namespace octo
