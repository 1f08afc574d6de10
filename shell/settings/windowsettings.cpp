/*
 * Keeps the windows' state as text values, working on a private copy of the reader's settings
 * file. The constructor fills the copy and opens QSettings on it; the load methods read it through
 * text and numberAt. The public save methods change it through setText, setNumber and remove, and
 * end with writeFile, which syncs the copy and hands its bytes on to the reader's file. Two states
 * set while reading steer the rest: without settings_, loads give defaults and changes are
 * dropped; with keepFileAsItIs_, writeFile does nothing.
 */
#include "shell/settings/windowsettings.h"

#include "engine/files/readerfile.h"
#include "shell/productname.h"
#include "ui/enginestrings.h"
#include "ui/twips.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace morvane {
namespace {

// Pairs a key with the member kept under it, so that loading and saving walk one list and cannot
// disagree.
struct Side {
    const char* key;
    float WindowGeometry::*value;
};

constexpr std::array kSides{
    Side{WindowSettings::kMainLeftKey, &WindowGeometry::left},
    Side{WindowSettings::kMainTopKey, &WindowGeometry::top},
    Side{WindowSettings::kMainWidthKey, &WindowGeometry::width},
    Side{WindowSettings::kMainHeightKey, &WindowGeometry::height},
};

// Said once a run, however many windows find it so.
void tellFileNotKept(const QString& file, const std::string& why)
{
    static bool told = false;
    // exchange returns the old value, so the first call prints and later ones stay silent,
    // whatever their file or cause.
    if (!std::exchange(told, true)) {
        std::fprintf(stderr,
                     "morvane: the settings file %s cannot be read (%s); it is left as it is, and the "
                     "windows' places and sizes are not kept\n",
                     qPrintable(file), why.c_str());
    }
}

// The key is a temporary: a pointer from its constData holds only until the end of the caller's
// statement.
QByteArray tabKey(int number)
{
    return WindowSettings::kTabKeyPrefix + QByteArray::number(number);
}

// A URL written out whole holds no space.
QString tabText(const SavedTab& tab)
{
    QString text = tab.top.toString(QUrl::FullyEncoded);
    // Without a content page not even the space is added, so tabOf gets a single part back.
    if (!tab.content.isEmpty()) {
        text += u' ' + tab.content.toString(QUrl::FullyEncoded);
    }
    return text;
}

// Strict mode refuses malformed text where the tolerant mode would mend it. Empty text is not
// valid either, and "page.htm" is refused as relative.
std::optional<QUrl> wholeUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) {
        return std::nullopt;
    }
    return url;
}

std::optional<SavedTab> tabOf(const QString& text)
{
    // split gives at least one part, even for empty text, so first() has something to take. A
    // space at the end gives an empty second part, which wholeUrl refuses, and the whole tab with
    // it.
    const QStringList parts = text.split(u' ');
    if (parts.size() > 2) {
        return std::nullopt;
    }
    const std::optional<QUrl> top = wholeUrl(parts.first());
    // A content page that is not there counts as an empty URL; one that is there but malformed
    // gives nothing and fails the tab.
    const std::optional<QUrl> content = parts.size() == 2 ? wholeUrl(parts.last()) : QUrl();
    if (!top || !content) {
        return std::nullopt;
    }
    return SavedTab{*top, *content};
}

} // namespace

QString WindowSettings::file()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + productName() + u'/'
         + productName() + QStringLiteral(".conf");
}

WindowSettings::WindowSettings()
    : file_(file())
{
    readFile();
}

WindowSettings::~WindowSettings() = default;

void WindowSettings::readFile()
{
    const Expected<std::string, std::error_code> read = readReaderFile(systemPathOf(file_));
    // A file that does not exist yet is no failure: the copy starts empty and saving stays
    // allowed.
    if (!read && read.failure() != std::errc::no_such_file_or_directory) {
        keepFileAsItIs_ = true;
        tellFileNotKept(file_, describeCause(read.failure()));
        return;
    }
    const QString copy = copyFolder_.filePath(productName() + QStringLiteral(".conf"));
    QFile copyFile(copy);
    if (!copyFolder_.isValid() || !copyFile.open(QIODevice::WriteOnly)) {
        keepFileAsItIs_ = true;
        return;
    }
    if (read) {
        copyFile.write(read->data(), static_cast<qint64>(read->size()));
    }
    // Closed before QSettings opens the same path, so that the bytes are out of the buffer and can
    // be read.
    copyFile.close();
    settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    // The group is left open for good, which is why the keys elsewhere are given without the
    // section.
    settings_->beginGroup(QLatin1String(kSection));
    // Qt keeps what it understood of the file and would drop the rest as it writes the file anew.
    if (settings_->status() == QSettings::FormatError) {
        // settings_ stays in use here: what was understood can be loaded and changed during this
        // run, but is not written back.
        keepFileAsItIs_ = true;
        tellFileNotKept(file_, "it holds lines that are no settings");
    }
}

void WindowSettings::writeFile()
{
    if (!settings_ || keepFileAsItIs_) {
        return;
    }
    // Pending changes must reach the copy before it is read back below. If that fails, the save
    // ends with the reader's file untouched.
    settings_->sync();
    QFile copy(settings_->fileName());
    if (settings_->status() != QSettings::NoError || !copy.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray bytes = copy.readAll();
    if (const std::error_code error = writeReaderFile(systemPathOf(file_), bytes.toStdString())) {
        std::fprintf(stderr, "morvane: the settings cannot be saved in %s (%s)\n", qPrintable(file_),
                     describeCause(error).c_str());
    }
}

WindowGeometry WindowSettings::loadMainWindow() const
{
    WindowGeometry geometry;
    // Each side falls back alone: with only MainLeft saved, as "2000", the result is 2000, 1000,
    // 6500, 6500.
    for (const Side& side : kSides) {
        geometry.*side.value = numberOrDefault(side.key, kDefaultGeometry.*side.value);
    }
    return geometry;
}

void WindowSettings::saveMainWindow(const WindowGeometry& geometry)
{
    for (const Side& side : kSides) {
        setNumber(side.key, geometry.*side.value);
    }
    writeFile();
}

BrowserWindowState WindowSettings::loadBrowserWindow() const
{
    const BrowserWindowState kDefaults;
    BrowserWindowState state;
    // A missing place stays empty instead of becoming 0, which would be a real position.
    state.left = numberAt(kBrowserLeftKey);
    state.top = numberAt(kBrowserTopKey);
    state.width = numberOrDefault(kBrowserWidthKey, kDefaults.width);
    state.height = numberOrDefault(kBrowserHeightKey, kDefaults.height);
    state.maximized = text(kBrowserStateKey) == QLatin1String(kMaximizedState);
    state.zoom = numberOrDefault(kBrowserZoomKey, kDefaults.zoom);
    state.tabs = loadTabs();
    bool isNumber = false;
    // The saved number counts from 1, the state from 0. The tabs must be loaded by now, as the
    // range is checked against them: a saved "3" becomes 2, which stands with three tabs but gives
    // 0 with two.
    const int current = text(kCurrentTabKey).toInt(&isNumber) - 1;
    state.currentTab = isNumber && current >= 0 && current < static_cast<int>(state.tabs.size()) ? current : 0;
    state.tabsCatalogue = state.tabs.empty() ? QString() : text(kTabsCatalogueKey);
    return state;
}

void WindowSettings::saveBrowserWindow(const BrowserWindowState& state)
{
    // The place is kept as a pair: when either half is missing both keys go, so an old left is
    // never joined to a new top.
    if (state.left && state.top) {
        setNumber(kBrowserLeftKey, *state.left);
        setNumber(kBrowserTopKey, *state.top);
    } else {
        remove(kBrowserLeftKey);
        remove(kBrowserTopKey);
    }
    setNumber(kBrowserWidthKey, state.width);
    setNumber(kBrowserHeightKey, state.height);
    setText(kBrowserStateKey, QLatin1String(state.maximized ? kMaximizedState : kNormalState));
    setNumber(kBrowserZoomKey, state.zoom);
    saveTabs(state);
    writeFile();
}

std::vector<SavedTab> WindowSettings::loadTabs() const
{
    std::vector<SavedTab> tabs;
    for (int number = 1; number <= kMostTabs; ++number) {
        const QString saved = text(tabKey(number).constData());
        // A missing number ends the list, while a tab that cannot be understood is passed over and
        // the ones after it are still read.
        if (saved.isEmpty()) {
            break;
        }
        if (const std::optional<SavedTab> tab = tabOf(saved)) {
            tabs.push_back(*tab);
        }
    }
    return tabs;
}

void WindowSettings::saveTabs(const BrowserWindowState& state)
{
    const std::vector<SavedTab>& tabs = state.tabs;
    // The smaller count is taken before the cast, so it fits an int: of 60 tabs the first 50 are
    // kept.
    const auto kept = static_cast<int>(std::min<std::size_t>(tabs.size(), kMostTabs));
    // Goes through all the numbers, not just those in use. When two tabs follow five, Tab3 to Tab5
    // are removed; loadTabs would otherwise read them as open.
    for (int number = 1; number <= kMostTabs; ++number) {
        if (number <= kept) {
            setText(tabKey(number).constData(), tabText(tabs[static_cast<std::size_t>(number - 1)]));
        } else {
            remove(tabKey(number).constData());
        }
    }
    if (kept > 0) {
        // Held to the tabs that were kept: with 60 tabs and index 55 in front, clamp gives 49 and
        // "50" is saved. clamp needs at least one tab, or its upper bound would lie below 0.
        setText(kCurrentTabKey, QString::number(std::clamp(state.currentTab, 0, kept - 1) + 1));
    } else {
        remove(kCurrentTabKey);
    }
    if (kept > 0 && !state.tabsCatalogue.isEmpty()) {
        setText(kTabsCatalogueKey, state.tabsCatalogue);
    } else {
        remove(kTabsCatalogueKey);
    }
}

std::optional<bool> WindowSettings::loadDarkPages() const
{
    const QString saved = text(kDarkPagesKey);
    // The match is exact, so "On" counts as no choice.
    if (saved == QLatin1String(kOn) || saved == QLatin1String(kOff)) {
        return saved == QLatin1String(kOn);
    }
    return std::nullopt;
}

void WindowSettings::saveDarkPages(bool on)
{
    setText(kDarkPagesKey, QLatin1String(on ? kOn : kOff));
    writeFile();
}

namespace {

QString recentCatalogueKey(int number)
{
    return QLatin1String(WindowSettings::kRecentCatalogueKey) + QString::number(number);
}

} // namespace

QStringList WindowSettings::loadRecentCatalogues() const
{
    QStringList folders;
    for (int number = 1; number <= kRecentCatalogues; ++number) {
        const QString folder = text(recentCatalogueKey(number));
        // An empty entry is skipped and does not end the list, unlike with the tabs. A folder met
        // twice keeps its earlier, more recent place.
        if (!folder.isEmpty() && !folders.contains(folder)) {
            folders.append(folder);
        }
    }
    return folders;
}

void WindowSettings::saveRecentCatalogues(const QStringList& folders)
{
    for (int number = 1; number <= kRecentCatalogues; ++number) {
        // Folders past the eighth are dropped, and numbers no longer used are removed so that old
        // entries do not come back.
        if (number <= folders.size()) {
            setText(recentCatalogueKey(number), folders[number - 1]);
        } else {
            remove(recentCatalogueKey(number));
        }
    }
    writeFile();
}

int WindowSettings::pixelsOf(float twips)
{
    // Half the range of int, 1073741823, so that two results added together, such as a left and a
    // width, still fit an int. The clamp comes before the cast, which is undefined for a double
    // outside that range.
    constexpr double kLargest = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(std::round(static_cast<double>(twips) / kTwipsPerPixel), -kLargest, kLargest));
}

QString WindowSettings::textOf(float value)
{
    // The largest float takes 39 digits and a tiny fraction fewer than 50 characters, so 64 hold
    // any value. The fixed form avoids exponents, and to_chars writes a point whatever the locale.
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return QString::fromLatin1(text.data(), written.ptr - text.data());
}

QString WindowSettings::text(const char* key) const
{
    // The wrapping picks the QString overload; passing key as it is would call this method again
    // without end.
    return text(QLatin1String(key));
}

void WindowSettings::setText(const char* key, const QString& text)
{
    setText(QLatin1String(key), text);
}

void WindowSettings::remove(const char* key)
{
    remove(QLatin1String(key));
}

QString WindowSettings::text(const QString& key) const
{
    // Without settings the answer is the same empty text as for a missing key, so callers need no
    // case of their own for it.
    return settings_ ? settings_->value(key).toString() : QString();
}

// The change goes no further than the copy until writeFile runs, so a group of changes has to end
// with it.
void WindowSettings::setText(const QString& key, const QString& text)
{
    if (settings_) {
        settings_->setValue(key, text);
    }
}

void WindowSettings::remove(const QString& key)
{
    if (settings_) {
        settings_->remove(key);
    }
}

std::optional<float> WindowSettings::numberAt(const char* key) const
{
    bool isNumber = false;
    // toFloat takes "inf" and "nan" as numbers, hence the finite test after it; empty text is no
    // number. It reads with a decimal point in any locale, matching what textOf writes.
    const float value = text(key).toFloat(&isNumber);
    if (!isNumber || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

float WindowSettings::numberOrDefault(const char* key, float fallback) const
{
    return numberAt(key).value_or(fallback);
}

void WindowSettings::setNumber(const char* key, float value)
{
    setText(key, textOf(value));
}

} // namespace morvane
