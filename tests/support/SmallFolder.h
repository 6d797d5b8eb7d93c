#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/ScratchFolder.h"

namespace octo::test {

// A scratch folder with a file system of its own of `size` bytes (tmpfs, counted in pages of 4 KiB),
// unmounted at the end. Mounting takes the right to mount, which root has; without it Mounted() is false
// and Why() says why, for the test to skip.
class SmallFolder {
public:
    SmallFolder(const std::string& name, std::size_t size) : folder_(name) {
        const std::string options = "size=" + std::to_string(size) + ",mode=0755";
        mounted_ =
            ::mount("tmpfs", folder_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!mounted_) {
            why_ = "cannot mount a small file system on " + folder_.Path().string() + ": " +
                   std::strerror(errno);
        }
    }
    ~SmallFolder() {
        if (mounted_) {
            ::umount2(folder_.Path().c_str(), MNT_DETACH);
        }
    }
    SmallFolder(const SmallFolder&) = delete;
    SmallFolder& operator=(const SmallFolder&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    ScratchFolder folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace octo::test
