#include "platform/prefs/PrefsFileOperations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

PrefsFileOperations::PrefsFileOperations()
    : open(OpenForWriting),
      write(WriteAll),
      sync(Sync),
      close(Close),
      rename(Rename),
      syncFolder(SyncFolder),
      remove(Remove) {}

}  // namespace octo
