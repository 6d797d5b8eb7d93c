#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace octo {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kBlock = std::size_t{64} << 10;

struct Descriptor {
    int number;
    ~Descriptor() { ::close(number); }
};

RegularFile Refuse(std::string problem) {
    return {RegularFile::Status::Refused, {}, std::move(problem)};
}

std::string Failure(std::string_view what, int error) {
    return std::string(what) + ": " + std::generic_category().message(error);
}

}  // namespace

std::string LargerThan(std::size_t limit) {
    return "is larger than " +
           (limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MiB" : std::to_string(limit) + " bytes");
}

RegularFile ReadRegularFile(const std::filesystem::path& file, std::size_t limit) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer before the check below could refuse it.
    const int number = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (number < 0) {
        const int error = errno;
        return {error == ENOENT ? RegularFile::Status::Missing : RegularFile::Status::Refused,
                {},
                Failure("cannot be opened", error)};
    }
    const Descriptor descriptor{number};
    // The opened file is checked, not its name: the name may point elsewhere by now.
    struct stat about {};
    if (::fstat(descriptor.number, &about) != 0) {
        return Refuse(Failure("cannot be examined", errno));
    }
    if (!S_ISREG(about.st_mode)) {
        return Refuse("is not a regular file");
    }
    if (static_cast<std::uintmax_t>(about.st_size) > limit) {
        return Refuse(LargerThan(limit));
    }
    RegularFile read{RegularFile::Status::Read, {}, {}};
    read.content.reserve(static_cast<std::size_t>(about.st_size));
    // Up to one byte past the limit, which is enough to know the file has grown beyond it.
    while (read.content.size() <= limit) {
        const std::size_t had = read.content.size();
        read.content.resize(had + std::min(kBlock, limit + 1 - had));
        const ssize_t got = ::read(descriptor.number, read.content.data() + had, read.content.size() - had);
        const int error = errno;
        read.content.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got == 0) {
            return read;
        }
        if (got < 0 && error != EINTR) {
            return Refuse(Failure("cannot be read", error));
        }
    }
    return Refuse(LargerThan(limit));
}

}  // namespace octo
