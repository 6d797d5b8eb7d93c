#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace octo::test {

// What a player might leave where the game reads a file of its own.
enum class SpecialFile { Pipe, LinkToEndlessDevice, Directory, OneByteTooLarge };

// Makes one at `path`. The file one byte above `limit` is sparse, so a large limit costs no disk.
void MakeSpecialFile(SpecialFile kind, const std::filesystem::path& path, std::size_t limit);

// A row of a table of such files, with the words a reader gives after the file's name when it refuses it.
struct SpecialFileCase {
    const char* name;
    SpecialFile kind;
    std::string problem;
    friend void PrintTo(const SpecialFileCase& row, std::ostream* out) { *out << row.name; }
};

// One row of each kind; `tooLarge` is what the reader under test says of a file beyond its limit.
std::vector<SpecialFileCase> SpecialFileCases(const std::string& tooLarge);

}  // namespace octo::test
