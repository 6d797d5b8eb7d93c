#include "platform/system/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace octo {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        problem_ = "could not make " + folder.string() + ": " + error.message();
        return;
    }
    const std::filesystem::path file = folder / kFileName;
    // Closed on exec, so that a browser the game starts does not go on holding the folder after it. Not
    // followed through a link, nor waited on should a pipe stand in its place.
    file_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (file_ < 0) {
        problem_ = "could not open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    int taken = 0;
    do {
        taken = ::flock(file_, LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    if (taken == 0) {
        status_ = Status::Owned;
    } else if (errno == EWOULDBLOCK) {
        status_ = Status::HeldElsewhere;
    } else {
        problem_ = "could not lock " + file.string() + ": " + std::strerror(errno);
    }
}

FolderLock::~FolderLock() {
    if (file_ >= 0) {
        ::close(file_);
    }
}

}  // namespace octo
