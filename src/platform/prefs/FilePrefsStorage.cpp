#include "platform/prefs/FilePrefsStorage.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/RegularFile.h"
#include "platform/prefs/DamagedCopies.h"

namespace octo {
namespace {

std::string Describe(std::string_view what, const std::filesystem::path& path, const std::error_code& error) {
    return std::string(what) + " " + path.string() + ": " + error.message();
}

// Flushing and syncing before the rename is what makes the rename safe: otherwise the disk may hold the new
// name before it holds the new bytes, and a power cut would leave an empty prefs.json.
std::error_code WriteSynced(const PrefsFileOperations& files, std::FILE* file, std::string_view text) {
    std::error_code error = files.write(file, text);
    if (!error) {
        error = files.sync(file);
    }
    const std::error_code closed = files.close(file);
    return error ? error : closed;
}

}  // namespace

FilePrefsStorage::FilePrefsStorage(const std::filesystem::path& dataDirectory, PrefsFileOperations files)
    : files_(std::move(files)),
      directory_(dataDirectory),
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
    files_.remove(temp_);
    std::FILE* file = files_.open(temp_, error);
    if (file == nullptr) {
        return Describe("could not open", temp_, error);
    }
    std::string problem;
    if (error = WriteSynced(files_, file, text); error) {
        problem = Describe("could not write", temp_, error);
    } else if (error = files_.rename(temp_, target); error) {
        problem = Describe("could not rename the new file over", target, error);
    }
    if (!problem.empty()) {
        files_.remove(temp_);
    } else {
        // Without it a power cut soon after the save could bring back the old text.
        files_.syncFolder(directory_);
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
        files_.remove(directory_ / old);
    }
    return {};
}

}  // namespace octo
