#pragma once

#include "engine/pages/printer.h"

namespace morvane {

// Hands what a rule reports to two printers, the first before the second: the result page's, and
// one that prints the same matches elsewhere.
class PrinterPair final : public Printer {
public:
    PrinterPair(Printer& first, Printer& second)
        : first_(first),
          second_(second)
    {
    }

    void textSeen() override
    {
        first_.textSeen();
        second_.textSeen();
    }

    MatchParts reads() const override { return first_.reads() | second_.reads(); }

private:
    void print(const Match& match) override
    {
        first_.print(match);
        second_.print(match);
    }

    Printer& first_;
    Printer& second_;
};

} // namespace morvane
