/*
 * Creates the file system objects a reader has to refuse, and pairs each kind with the words
 * expected in the refusal.
 */
#include "support/SpecialFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace octo::test {

void MakeSpecialFile(SpecialFile kind, const std::filesystem::path& path, std::size_t limit) {
    switch (kind) {
        case SpecialFile::Pipe:
            // mkfifo only returns a failure code, so it is turned into the same kind of exception
            // the std::filesystem calls below throw.
            if (::mkfifo(path.c_str(), 0600) != 0) {
                throw std::system_error(errno, std::generic_category(), "mkfifo " + path.string());
            }
            break;
        case SpecialFile::LinkToEndlessDevice:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case SpecialFile::Directory:
            std::filesystem::create_directory(path);
            break;
        case SpecialFile::OneByteTooLarge:
            // resize_file needs an existing file, and the temporary stream has closed by the end
            // of this statement. A limit of 1000 then gives 1001 bytes, zeros after the brace.
            std::ofstream(path, std::ios::binary).put('{');
            std::filesystem::resize_file(path, limit + 1);
            break;
    }
}

std::vector<SpecialFileCase> SpecialFileCases(const std::string& tooLarge) {
    return {{"Pipe", SpecialFile::Pipe, "is not a regular file"},
            {"LinkToDevZero", SpecialFile::LinkToEndlessDevice, "is not a regular file"},
            {"Directory", SpecialFile::Directory, "is not a regular file"},
            {"OneByteTooLarge", SpecialFile::OneByteTooLarge, tooLarge}};
}

}  // namespace octo::test
