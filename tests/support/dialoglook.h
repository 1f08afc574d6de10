#pragma once

#include <QString>

#include <optional>
#include <ostream>

namespace morvane {
class SearchDialog;
}

namespace morvane::testkit {

// What the reader sees of the Search dialog's state: the columns of its state table.
struct DialogLook {
    QString button;
    bool frameEnabled = true;
    bool boxEnabled = true;
    std::optional<QString> status; // lblSearching, when shown
    bool progressShown = false;
    bool percentShown = false;
    bool matchesShown = false;
    bool searchRunning = false;

    friend bool operator==(const DialogLook&, const DialogLook&) = default;
};

void PrintTo(const DialogLook& look, std::ostream* out);

// The look of `dialog` as it stands.
DialogLook lookOf(const SearchDialog& dialog);

// At rest; `status` is the too-short message when the last press was refused.
DialogLook atRest(std::optional<QString> status = std::nullopt);
DialogLook searching();
// The progress bar, percent and count are left as the failed run had them.
DialogLook failedReported(const QString& message, bool progressShown);

inline const QString kTooShort = QStringLiteral("Search string must be greater than 2 characters.");

} // namespace morvane::testkit
