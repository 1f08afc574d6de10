/*
 * Keeps the lines of one file in the order they were added, together with the relative path it
 * belongs to.
 */
#include "textfile.h"

#include <utility>

namespace morvane {

TextFile::TextFile(std::string relativePath)
    : relativePath_(std::move(relativePath))
{
}

void TextFile::add(std::string line)
{
    lines_.push_back(std::move(line));
}

const std::string& TextFile::relativePath() const
{
    return relativePath_;
}

const std::vector<std::string>& TextFile::lines() const
{
    return lines_;
}

} // namespace morvane
