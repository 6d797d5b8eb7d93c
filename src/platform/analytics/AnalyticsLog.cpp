#include "platform/analytics/AnalyticsLog.h"

#include "platform/core/Log.h"

namespace octo {

namespace {

// The data directory may not exist yet on a first start.
const std::filesystem::path& WithFolder(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    return file;
}

}  // namespace

void MemoryAnalyticsLog::Append(const AnalyticsRecord& record) {
    if (records_.size() == kKept) {
        records_.pop_front();
    }
    records_.push_back(record);
}

FileAnalyticsLog::FileAnalyticsLog(std::filesystem::path file)
    : file_(std::move(file)), stream_(WithFolder(file_), std::ios::app) {}

void FileAnalyticsLog::Append(const AnalyticsRecord& record) {
    if (stream_) {
        stream_ << ToJsonLine(record) << '\n';
        stream_.flush();
    }
    if (!stream_ && !reported_) {
        reported_ = true;
        Log::Error("analytics: cannot write " + file_.string() + "; its events are dropped");
    }
}

}  // namespace octo
