#include "platform/analytics/AnalyticsLog.h"

#include "platform/core/Log.h"
#include "platform/system/StorageWriter.h"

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

FileAnalyticsLog::FileAnalyticsLog(std::filesystem::path file, StorageWriter& writer)
    : file_(std::make_shared<File>()), writer_(writer) {
    file_->path = std::move(file);
    file_->stream.open(WithFolder(file_->path), std::ios::app);
}

void FileAnalyticsLog::Append(const AnalyticsRecord& record) {
    writer_.Append(
        [file = file_, line = ToJsonLine(record) + '\n'] {
            if (file->stream) {
                file->stream << line;
                file->stream.flush();
            }
            return file->stream ? std::string() : "cannot write " + file->path.string();
        },
        [file = file_](const std::string& problem) {
            if (!problem.empty() && !file->reported) {
                file->reported = true;
                Log::Error("analytics: " + problem + "; its events are dropped");
            }
        });
}

}  // namespace octo
