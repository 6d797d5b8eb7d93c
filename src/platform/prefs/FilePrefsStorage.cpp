#include "platform/prefs/FilePrefsStorage.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/RegularFile.h"
#include "platform/prefs/DamagedCopies.h"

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
      temp_(dataDirectory / "prefs.json.tmp") {}

PrefsReadResult FilePrefsStorage::Read() {
    RegularFile read = ReadRegularFile(file_, kTextFileLimit);
    if (read.status == RegularFile::Status::Missing) {
        return {};
    }
    if (!read) {
        return {PrefsReadResult::Status::Failed, {}, file_.string() + " " + read.problem};
    }
    return {PrefsReadResult::Status::Found, std::move(read.content), {}};
}

std::string FilePrefsStorage::Write(std::string_view text) {
    return WriteReplacing(file_, text);
}

std::string FilePrefsStorage::WriteReplacing(const std::filesystem::path& target, std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error) {
        return Describe("could not create the directory", directory_, error);
    }
    // Whatever a crash left under the temporary name goes first: opened for writing, a pipe there would
    // hold the game until something read it.
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
    std::FILE* file = std::fopen(temp_.c_str(), "wb");
    if (file == nullptr) {
        return Describe("could not open", temp_, errno);
    }
    std::string problem = WriteSynced(file, text, temp_);
    if (problem.empty()) {
        std::filesystem::rename(temp_, target, error);
        if (error) {
            problem = Describe("could not rename the new file over", target, error);
        }
    }
    if (!problem.empty()) {
        std::filesystem::remove(temp_, ignored);
    }
    return problem;
}

std::string FilePrefsStorage::KeepAside(std::string_view damaged) {
    const std::string base = file_.filename().string();
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        std::string name = entry.path().filename().string();
        if (DamagedCopies::IsCopyOf(base, name)) {
            copies.push_back(std::move(name));
        }
    }
    if (error) {
        return Describe("could not list", directory_, error);
    }
    std::string name = DamagedCopies::NewName(base, std::chrono::system_clock::now(), copies);
    std::string problem = WriteReplacing(directory_ / name, damaged);
    if (!problem.empty()) {
        return problem;
    }
    aside_ = directory_ / name;
    copies.push_back(std::move(name));
    for (const std::string& old : DamagedCopies::Surplus(std::move(copies))) {
        std::filesystem::remove(directory_ / old, error);
    }
    return {};
}

}  // namespace octo
