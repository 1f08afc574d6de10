#pragma once

#include <QObject>

#include <functional>

namespace morvane::testkit {

// Runs `step` inside each yield of a search from now on, numbered from 1: the reader's clicks and
// keys arrive there while a search gives the window its turn. A search started inside `step` runs
// without it, so each search that needs the reader's part during its own yields brings its own.
class DuringYields final : public QObject {
public:
    explicit DuringYields(std::function<void(int yieldNumber)> step);

    int count() const { return count_; }

private:
    void postNext();

    std::function<void(int)> step_;
    int count_ = 0;
};

} // namespace morvane::testkit
