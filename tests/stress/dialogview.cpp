#include "tests/stress/dialogview.h"

#include "dialog/searchdialog.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <array>

namespace morvane::testing {
namespace {

constexpr std::array<const char*, kScopeOptionCount> kOptions = {
    "optBandNames", "optPersonnelListings", "optDiscographies", "optCompilations", "optAllText",
};

QString textOf(const SearchDialog& dialog, const char* label)
{
    const auto* found = dialog.findChild<const QLabel*>(QLatin1String(label));
    return found != nullptr ? found->text() : QStringLiteral("(no %1)").arg(QLatin1String(label));
}

int checkedOption(const SearchDialog& dialog)
{
    for (int option = 0; option < kScopeOptionCount; ++option) {
        const auto* button = dialog.findChild<const QRadioButton*>(QLatin1String(kOptions.at(static_cast<std::size_t>(option))));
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
    if (const auto* box = dialog.findChild<const QComboBox*>(QStringLiteral("cboSearchText"))) {
        view.boxText = box->currentText();
        for (int i = 0; i < box->count(); ++i) {
            view.recentSearches << box->itemText(i);
        }
    }
    return view;
}

const char* scopeOptionName(int option)
{
    return kOptions.at(static_cast<std::size_t>(option));
}

} // namespace morvane::testing
