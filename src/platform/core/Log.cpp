/*
 * Sends each log line to the newest living LogCapture, or else to standard error if its level
 * reaches the print threshold. Captures form a chain through previous_, whose head is
 * activeCapture.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace octo {
namespace {

LogCapture* activeCapture = nullptr;
LogLevel leastPrinted = LogLevel::Info;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::PrintFrom(LogLevel least) {
    leastPrinted = least;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (activeCapture != nullptr) {
        activeCapture->lines_.push_back({level, std::string(text)});
        return;
    }
    if (level < leastPrinted) {
        return;
    }
    // The precision argument bounds the print, because a string_view need not end in a null
    // character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() : previous_(activeCapture) {
    activeCapture = this;
}

LogCapture::~LogCapture() {
    // Captures must end in reverse order of creation, or this would restore the wrong one.
    activeCapture = previous_;
}

// The level must match exactly; an empty fragment matches the first line of that level.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogLine& line : lines_) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace octo
