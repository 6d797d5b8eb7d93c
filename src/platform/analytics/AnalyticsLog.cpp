/*
 * Keeps analytics records either in a bounded queue in memory or as JSON lines at the end of a
 * file. The file log opens its file once, as it is made, and cuts off an unfinished last line.
 * Each record then goes to the storage writer as two callables, one that writes the line and one
 * that reports the outcome, with an empty string for success. Both share ownership of the open
 * file, so the descriptor outlives the log while either is still held.
 */
#include "platform/analytics/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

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

std::string Problem(std::string_view what, const std::filesystem::path& path) {
    // Reads errno, so it must be called before another call can change it; an errno of 0 is worded
    // as EIO, not as success.
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno != 0 ? errno : EIO);
}

// Where the file's last whole line ends: a line cut short by a kill or by a full disk, in an older
// game, would run into the next line written.
off_t WholeLinesEnd(int descriptor, off_t end) {
    char block[4096];
    // Searches backwards a block at a time: with an end of 5000 it reads 904 to 5000 first, then 0
    // to 904. A last newline at 4899 gives 4900, so the caller cuts 100 bytes.
    for (off_t until = end; until > 0;) {
        const off_t from = std::max<off_t>(0, until - static_cast<off_t>(sizeof block));
        const auto size = static_cast<std::size_t>(until - from);
        if (::pread(descriptor, block, size, from) != static_cast<ssize_t>(size)) {
            // An unreadable block counts as whole, so that nothing is cut on a guess.
            return end;
        }
        if (const std::size_t newline = std::string_view(block, size).rfind('\n');
            newline != std::string_view::npos) {
            return from + static_cast<off_t>(newline) + 1;
        }
        until = from;
    }
    return 0;
}

}  // namespace

void MemoryAnalyticsLog::Append(const AnalyticsRecord& record) {
    if (records_.size() == kKept) {
        records_.pop_front();
    }
    records_.push_back(record);
}

FileAnalyticsLog::File::~File() {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

FileAnalyticsLog::FileAnalyticsLog(std::filesystem::path file, StorageWriter& writer)
    : file_(std::make_shared<File>()), writer_(writer) {
    file_->path = std::move(file);
    Open(*file_);
}

// Anything but a regular file is left alone: nothing it holds could be taken back.
void FileAnalyticsLog::Open(File& file) {
    file.descriptor =
        ::open(WithFolder(file.path).c_str(), O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat status {};
    if (file.descriptor < 0 || ::fstat(file.descriptor, &status) != 0) {
        file.problem = Problem("cannot write", file.path);
    } else if (!S_ISREG(status.st_mode)) {
        file.problem = "cannot write " + file.path.string() + ": it is not a regular file";
    } else if (const off_t whole = WholeLinesEnd(file.descriptor, status.st_size);
               whole != status.st_size && ::ftruncate(file.descriptor, whole) != 0) {
        file.problem = Problem("cannot take back the torn last line of", file.path);
    }
    // A file with a problem keeps no descriptor, and every later append returns that same problem.
    if (!file.problem.empty() && file.descriptor >= 0) {
        ::close(file.descriptor);
        file.descriptor = -1;
    }
}

// The writer is the file's only writer, so its length before the line is where the line begins.
std::string FileAnalyticsLog::AppendWhole(const File& file, std::string_view line) {
    if (file.descriptor < 0) {
        return file.problem;
    }
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0) {
        return Problem("cannot write", file.path);
    }
    // A write may take only part of the line, so the loop goes on from what was taken.
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t wrote = ::write(file.descriptor, line.data() + written, line.size() - written);
        if (wrote > 0) {
            written += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else {
            std::string problem = Problem("cannot write", file.path);
            // Takes back a partial line: if 40 bytes went in after a length of 1000, the file
            // returns from 1040 to 1000.
            if (::ftruncate(file.descriptor, status.st_size) != 0) {
                problem += "; its last line is torn";
            }
            return problem;
        }
    }
    return {};
}

void FileAnalyticsLog::Append(const AnalyticsRecord& record) {
    writer_.Append([file = file_, line = ToJsonLine(record) + '\n'] { return AppendWhole(*file, line); },
                   [file = file_](const std::string& problem) {
                       // Only the first of a run of failures is logged; a success arms the message
                       // again.
                       if (!problem.empty() && !file->failing) {
                           Log::Error("analytics: " + problem + "; its events are dropped");
                       }
                       file->failing = !problem.empty();
                   });
}

}  // namespace octo
