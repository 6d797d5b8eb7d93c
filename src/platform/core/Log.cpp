/*
 * Sends each line to the newest live capture, or to standard error without one. Captures form a
 * stack through a shared pointer, so they must end in reverse order of creation.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace octo {
namespace {

LogCapture* activeCapture = nullptr;

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (activeCapture != nullptr) {
        activeCapture->lines_.push_back({level, std::string(text)});
        return;
    }
    // The explicit length is needed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(text.size()),
                 text.data());
}

LogCapture::LogCapture() : previous_(activeCapture) {
    activeCapture = this;
}

LogCapture::~LogCapture() {
    // Hands recording back to the capture that was active before, if there was one.
    activeCapture = previous_;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogLine& line : lines_) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace octo
