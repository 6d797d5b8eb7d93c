/*
 * Reads and replaces one preferences file, and sets damaged text aside as time-named copies in the
 * same directory. Write and KeepAside both go through WriteReplacing, so they share the given file
 * operations and the way of making room. They return an empty string on success and the problem
 * otherwise, while Read reports through its status.
 */
#include "platform/prefs/FilePrefsStorage.h"

#include <chrono>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/RegularFile.h"
#include "platform/prefs/DamagedCopies.h"

namespace octo {

FilePrefsStorage::FilePrefsStorage(const std::filesystem::path& dataDirectory, PrefsFileOperations files)
    : files_(std::move(files)),
      directory_(dataDirectory),
      file_(dataDirectory / "prefs.json"),
      temp_(dataDirectory / "prefs.json.tmp") {}

PrefsReadResult FilePrefsStorage::Read() {
    RegularFile read = ReadRegularFile(file_, kTextFileLimit);
    // A missing file is kept apart from an unreadable one: only the latter is Failed and names a
    // problem.
    if (read.status == RegularFile::Status::Missing) {
        return {};
    }
    if (!read) {
        return {PrefsReadResult::Status::Failed, {}, file_.string() + " " + read.problem};
    }
    return {PrefsReadResult::Status::Found, std::move(read.content), {}};
}

std::string FilePrefsStorage::Write(std::string_view text) {
    const std::filesystem::path target = Destination();
    return WriteReplacing(std::filesystem::path(target) += ".tmp", target, text);
}

std::filesystem::path FilePrefsStorage::Destination() const {
    std::error_code error;
    // A dangling link or a link to a directory fails this test, so the write then targets the
    // link's own path. Errors go to the error code and do not throw.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file_, error)) ||
        !std::filesystem::is_regular_file(std::filesystem::status(file_, error))) {
        return file_;
    }
    std::filesystem::path target = std::filesystem::canonical(file_, error);
    return error ? file_ : target;
}

std::string FilePrefsStorage::WriteReplacing(const std::filesystem::path& temp,
                                             const std::filesystem::path& target, std::string_view text) {
    return ReplaceFileMakingRoom(files_, makeRoom_, temp, target, text);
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
    // A directory that cannot be opened gives an empty loop, which without this check would look
    // like having no copies.
    if (error) {
        return "could not list " + directory_.string() + ": " + error.message();
    }
    std::string name = DamagedCopies::NewName(base, std::chrono::system_clock::now(), copies);
    std::string problem = WriteReplacing(temp_, directory_ / name, damaged);
    if (!problem.empty()) {
        return problem;
    }
    aside_ = directory_ / name;
    copies.push_back(std::move(name));
    // Old copies go only after the new one is written, so a failed write costs none. With five
    // present, the new one makes six and the oldest is removed.
    for (const std::string& old : DamagedCopies::Surplus(std::move(copies))) {
        files_.remove(directory_ / old);
    }
    return {};
}

}  // namespace octo
