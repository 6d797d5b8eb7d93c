#include "platform/prefs/PrefsFileOperations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace octo {
namespace {

namespace fs = std::filesystem;

// A call that failed without setting errno must still read as a failure.
std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

std::FILE* OpenForWriting(const fs::path& path, std::error_code& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    error = file == nullptr ? LastError() : std::error_code();
    return file;
}

std::error_code WriteAll(std::FILE* file, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() ? std::error_code() : LastError();
}

std::error_code Sync(std::FILE* file) {
    return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0 ? std::error_code() : LastError();
}

std::error_code Close(std::FILE* file) {
    return std::fclose(file) == 0 ? std::error_code() : LastError();
}

std::error_code Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error;
}

void SyncFolder(const fs::path& folder) {
    if (const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

void Remove(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

std::string Describe(std::string_view what, const fs::path& path, const std::error_code& error) {
    return std::string(what) + " " + path.string() + ": " + error.message();
}

// Flushing and syncing before the rename is what makes the rename safe: otherwise the disk may hold the new
// name before it holds the new bytes, and a power cut would leave an empty file.
std::error_code WriteSynced(const PrefsFileOperations& files, std::FILE* file, std::string_view text) {
    std::error_code error = files.write(file, text);
    if (!error) {
        error = files.sync(file);
    }
    const std::error_code closed = files.close(file);
    return error ? error : closed;
}

}  // namespace

PrefsFileOperations::PrefsFileOperations()
    : open(OpenForWriting),
      write(WriteAll),
      sync(Sync),
      close(Close),
      rename(Rename),
      syncFolder(SyncFolder),
      remove(Remove) {}

std::string ReplaceFile(const PrefsFileOperations& files, const fs::path& temp, const fs::path& target,
                        std::string_view text) {
    const fs::path folder = target.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return Describe("could not create the directory", folder, error);
    }
    // Whatever a crash left under the temporary name goes first: opened for writing, a pipe there would
    // hold the game until something read it.
    files.remove(temp);
    std::FILE* file = files.open(temp, error);
    if (file == nullptr) {
        return Describe("could not open", temp, error);
    }
    std::string problem;
    if (error = WriteSynced(files, file, text); error) {
        problem = Describe("could not write", temp, error);
    } else if (error = files.rename(temp, target); error) {
        problem = Describe("could not rename the new file over", target, error);
    }
    if (!problem.empty()) {
        files.remove(temp);
    } else {
        // Without it a power cut soon after the save could bring back the old text.
        files.syncFolder(folder);
    }
    return problem;
}

}  // namespace octo
