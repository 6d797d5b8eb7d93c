#include "platform/prefs/FilePrefsStorage.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace octo {
namespace {

std::string Describe(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::generic_category().message(error);
}

std::string Describe(std::string_view what, const std::filesystem::path& path, const std::error_code& error) {
    return std::string(what) + " " + path.string() + ": " + error.message();
}

// Flushing and syncing before the rename is what makes the rename safe: otherwise the disk may hold the new
// name before it holds the new bytes, and a power cut would leave an empty prefs.json.
std::string WriteSynced(std::FILE* file, std::string_view text, const std::filesystem::path& path) {
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                   ::fsync(::fileno(file)) == 0;
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    return written ? std::string() : Describe("could not write", path, error);
}

}  // namespace

FilePrefsStorage::FilePrefsStorage(const std::filesystem::path& dataDirectory)
    : directory_(dataDirectory),
      file_(dataDirectory / "prefs.json"),
      temp_(dataDirectory / "prefs.json.tmp"),
      aside_(dataDirectory / "prefs.json.damaged") {}

PrefsReadResult FilePrefsStorage::Read() {
    std::FILE* file = std::fopen(file_.c_str(), "rb");
    if (file == nullptr) {
        if (errno == ENOENT) {
            return {};
        }
        return {PrefsReadResult::Status::Failed, {}, Describe("could not open", file_, errno)};
    }
    std::string content;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        content.append(buffer, count);
    }
    bool failed = std::ferror(file) != 0;
    int error = errno;
    std::fclose(file);
    if (failed) {
        return {PrefsReadResult::Status::Failed, {}, Describe("could not read", file_, error)};
    }
    return {PrefsReadResult::Status::Found, std::move(content), {}};
}

std::string FilePrefsStorage::Write(std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error) {
        return Describe("could not create the directory", directory_, error);
    }
    std::FILE* file = std::fopen(temp_.c_str(), "wb");
    if (file == nullptr) {
        return Describe("could not open", temp_, errno);
    }
    std::string problem = WriteSynced(file, text, temp_);
    if (problem.empty()) {
        std::filesystem::rename(temp_, file_, error);
        if (error) {
            problem = Describe("could not rename the new file over", file_, error);
        }
    }
    if (!problem.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
    }
    return problem;
}

std::string FilePrefsStorage::KeepAside() {
    std::error_code error;
    std::filesystem::rename(file_, aside_, error);
    return error ? Describe("could not rename it to", aside_, error) : std::string();
}

}  // namespace octo
