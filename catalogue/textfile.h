#pragma once

#include <string>
#include <vector>

namespace morvane {

// One text file of the catalogue, built line by line in UTF-8; the catalogue folder writes it out in
// Windows-1252 with a CR LF after every line.
class TextFile final {
public:
    explicit TextFile(std::string relativePath);

    void add(std::string line);

    const std::string& relativePath() const;
    const std::vector<std::string>& lines() const;

private:
    std::string relativePath_;
    std::vector<std::string> lines_;
};

} // namespace morvane
