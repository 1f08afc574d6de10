/*
 * Reads a live Search dialog into a plain value that tests can compare and print. viewOf looks up
 * the child widgets by object name and changes nothing in them; PrintTo writes such a value out
 * for a reader. Options are numbered by their position in kScopes, and the same number leads to
 * the radio button's name and to the caption on the result page.
 */
#include "tests/stress/dialogview.h"

#include "dialog/scopeoption.h"
#include "dialog/searchdialog.h"
#include "engine/scopes/scope.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace morvane::testkit {
namespace {

QString textOf(const SearchDialog& dialog, const char* label)
{
    const auto* found = dialog.findChild<const QLabel*>(QLatin1String(label));
    // A missing label reads as, say, "(no lblComplete)", so it shows up in a comparison instead of
    // crashing the test.
    return found != nullptr ? found->text() : QStringLiteral("(no %1)").arg(QLatin1String(label));
}

int checkedOption(const SearchDialog& dialog)
{
    for (int option = 0; option < scopeOptionCount(); ++option) {
        const auto* button = dialog.findChild<const QRadioButton*>(QString::fromStdString(scopeOptionName(option)));
        if (button != nullptr && button->isChecked()) {
            return option;
        }
    }
    return -1;
}

} // namespace

void PrintTo(const DialogView& view, std::ostream* out)
{
    PrintTo(view.look, out);
    *out << " percent \"" << view.percent.toStdString() << "\", matches \"" << view.matches.toStdString()
         << "\", box \"" << view.boxText.toStdString() << "\", recent [" << view.recentSearches.join(u'|').toStdString()
         << "], option " << view.option;
}

DialogView viewOf(const SearchDialog& dialog)
{
    DialogView view{.look = lookOf(dialog),
                    .percent = textOf(dialog, "lblComplete"),
                    .matches = textOf(dialog, "lblResult"),
                    .boxText = {},
                    .recentSearches = {},
                    .option = checkedOption(dialog)};
    // Without the box, the text and the recent searches both stay empty.
    if (const auto* box = dialog.findChild<const QComboBox*>(QStringLiteral("cboSearchText"))) {
        view.boxText = box->currentText();
        for (int i = 0; i < box->count(); ++i) {
            view.recentSearches << box->itemText(i);
        }
    }
    return view;
}

int scopeOptionCount()
{
    return static_cast<int>(kScopes.size());
}

std::string scopeOptionName(int option)
{
    // The index is not checked: option must lie from 0 to scopeOptionCount() - 1, so the -1 of
    // checkedOption may not come here.
    const QLatin1String name = scopeOption(kScopes[static_cast<std::size_t>(option)].kind).name;
    return {name.data(), static_cast<std::size_t>(name.size())};
}

QString scopeCaptionOnThePage(int option)
{
    const std::string_view caption = kScopes[static_cast<std::size_t>(option)].summaryCaption;
    return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace morvane::testkit
