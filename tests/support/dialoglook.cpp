/*
 * Reads the state of a search dialog's controls into one comparable value, and builds the values a
 * test can expect it to equal. lookOf finds the controls by object name through controlOf and
 * copies what they show, while atRest, searching and failedReported give the expected looks.
 * PrintTo spells a look out, which gtest uses when a comparison fails.
 */
#include "tests/support/dialoglook.h"

#include "dialog/searchdialog.h"
#include "tests/support/qtprinting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace morvane::testkit {
namespace {

// A control that is not found fails the test but does not stop it, so the caller gets null and
// must check before use.
template <class Control>
const Control* controlOf(const SearchDialog& dialog, const char* name)
{
    const auto* found = dialog.findChild<const Control*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << "the dialog has no " << name;
    return found;
}

} // namespace

void PrintTo(const DialogLook& look, std::ostream* out)
{
    *out << "{button " << testing::PrintToString(look.button) << ", frame "
         << (look.frameEnabled ? "enabled" : "disabled") << ", box " << (look.boxEnabled ? "enabled" : "disabled")
         << ", status ";
    // A shown but empty status is still a status; only one without a value prints as hidden.
    if (look.status) {
        *out << testing::PrintToString(*look.status);
    } else {
        *out << "hidden";
    }
    *out << ", progress " << look.progressShown << ", percent " << look.percentShown << ", matches "
         << look.matchesShown << ", running " << look.searchRunning << "}";
}

DialogLook lookOf(const SearchDialog& dialog)
{
    const auto* button = controlOf<QPushButton>(dialog, "cmdStartSearch");
    const auto* frame = controlOf<QGroupBox>(dialog, "Frame1");
    const auto* box = controlOf<QComboBox>(dialog, "cboSearchText");
    const auto* status = controlOf<QLabel>(dialog, "lblSearching");
    const auto* progress = controlOf<QProgressBar>(dialog, "ProgressBar1");
    const auto* percent = controlOf<QLabel>(dialog, "lblComplete");
    const auto* matches = controlOf<QLabel>(dialog, "lblResult");
    // The lookups all come before this check, so each missing control is reported by its name.
    if (!button || !frame || !box || !status || !progress || !percent || !matches) {
        // This button text belongs to none of the looks built below, so a comparison with them
        // fails.
        DialogLook broken;
        broken.button = QStringLiteral("(a control is missing)");
        return broken;
    }
    // isHidden asks about the control itself, where isVisible would also be false whenever the
    // dialog is not shown.
    return DialogLook{.button = button->text(),
                      .frameEnabled = frame->isEnabled(),
                      .boxEnabled = box->isEnabled(),
                      .status = status->isHidden() ? std::nullopt : std::optional<QString>(status->text()),
                      .progressShown = !progress->isHidden(),
                      .percentShown = !percent->isHidden(),
                      .matchesShown = !matches->isHidden(),
                      .searchRunning = dialog.isSearchRunning()};
}

DialogLook atRest(std::optional<QString> status)
{
    // The fields left out keep their defaults: frame and box enabled, nothing of the progress
    // shown, no search running.
    return DialogLook{.button = QStringLiteral("Start Search"), .status = std::move(status)};
}

DialogLook searching()
{
    return DialogLook{.button = QStringLiteral("Cancel"),
                      .frameEnabled = false,
                      .boxEnabled = false,
                      .status = QStringLiteral("Searching..."),
                      .progressShown = true,
                      .percentShown = true,
                      .matchesShown = true,
                      .searchRunning = true};
}

DialogLook failedReported(const QString& message, bool progressShown)
{
    // Unlike in searching(), frame and box keep their default, enabled, though the search still
    // counts as running.
    return DialogLook{.button = QStringLiteral("Cancel"),
                      .status = message,
                      .progressShown = progressShown,
                      .percentShown = progressShown,
                      .matchesShown = progressShown,
                      .searchRunning = true};
}

} // namespace morvane::testkit
