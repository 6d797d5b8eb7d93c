/*
 * Checks a line-by-line JSON file by testing each stretch up to a newline, then making sure
 * nothing follows the last one.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

namespace octo::test {

// Whether the file is nothing but lines of JSON, each one ended.
inline ::testing::AssertionResult WholeJsonLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t start = 0;
    // For "{}\n{}" the first line passes and start becomes 3, short of the size 5, so the rest
    // counts as torn. A blank line fails as JSON, while empty text passes.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        if (!nlohmann::json::accept(text.substr(start, end - start))) {
            return ::testing::AssertionFailure() << "not a line of JSON: " << text.substr(start, end - start);
        }
        start = end + 1;
    }
    if (start != text.size()) {
        return ::testing::AssertionFailure() << "the last line is torn: " << text.substr(start);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace octo::test
