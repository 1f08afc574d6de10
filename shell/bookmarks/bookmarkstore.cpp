/*
 * Keeps a list of bookmarks in memory and writes it out to a JSON file. Loading checks the whole
 * file and takes over either its full list or none of it; a file that fails the checks is renamed
 * out of the way. Adding and removing change the list first and then save all of it, so the list
 * can be ahead of the file when a write fails. Failures come back as values for the caller to
 * show. Call load() before the first change: a store that has not loaded is empty, and its first
 * save would replace what the file held.
 */
#include "shell/bookmarks/bookmarkstore.h"

#include "engine/files/failure.h"
#include "engine/files/readerfile.h"
#include "shell/productname.h"
#include "shell/web/catalogueaddress.h"
#include "ui/enginestrings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>
#include <utility>

namespace morvane {
namespace {

const QString kVersionKey = QStringLiteral("version");
const QString kBookmarksKey = QStringLiteral("bookmarks");
const QString kTitleKey = QStringLiteral("title");
const QString kAddressKey = QStringLiteral("address");
// Left out for a bookmark of every catalogue, as the file had it before bookmarks kept theirs.
const QString kCatalogueKey = QStringLiteral("catalogue");

// Beyond this many names taken on one second, the file is left where it is.
constexpr int kMostAsideNames = 100;

// Applied both to titles read from the file and to titles added, so no title in the list is longer
// than the limit.
QString keptTitle(QString title)
{
    if (title.size() <= BookmarkStore::kLongestTitle) {
        return title;
    }
    // One place is left for the ellipsis: with a limit of 100, a title of 150 characters keeps its
    // first 99. Index 99 is then the first character cut; if it is the second half of a pair, its
    // first half at 98 goes too, and the result is 99 long.
    qsizetype kept = BookmarkStore::kLongestTitle - 1;
    // A character of two halves is kept whole or not at all.
    if (title.at(kept).isLowSurrogate()) {
        --kept;
    }
    title.truncate(kept);
    return title + QChar(0x2026);
}

Expected<Bookmark, QString> bookmarkFrom(const QJsonValue& entry)
{
    // For a value that is not an object this gives an empty one, so the fields can be looked up
    // before the type is checked.
    const QJsonObject fields = entry.toObject();
    const QJsonValue title = fields.value(kTitleKey);
    const QJsonValue address = fields.value(kAddressKey);
    if (!entry.isObject() || !title.isString() || !address.isString()) {
        return QStringLiteral("a bookmark without a title and an address");
    }
    // Strict mode refuses a malformed address, where the default mode would try to correct it.
    const QUrl url(address.toString(), QUrl::StrictMode);
    if (!url.isValid() || !CatalogueAddress::isCatalogueUrl(url)) {
        return QStringLiteral("a bookmark whose address is not in the catalogue: %1").arg(address.toString());
    }
    const QJsonValue catalogue = fields.value(kCatalogueKey);
    if (!catalogue.isUndefined() && !catalogue.isString()) {
        return QStringLiteral("a bookmark whose catalogue is not a folder: %1").arg(address.toString());
    }
    // A missing catalogue field turns into "" here, which isListedIn() takes as belonging to every
    // catalogue.
    return Bookmark{keptTitle(title.toString()), url, catalogue.toString()};
}

// The one rule for which bookmarks a catalogue sees, shared by listing, finding and removing. A
// bookmark made in "/a" is listed in "/a" alone; one with "" is listed in "/a" and "/b" alike.
bool isListedIn(const Bookmark& bookmark, const QString& catalogue)
{
    return bookmark.catalogue.isEmpty() || bookmark.catalogue == catalogue;
}

Expected<QList<Bookmark>, QString> bookmarksFrom(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return QStringLiteral("not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset);
    }
    const QJsonObject top = document.object();
    const QJsonValue version = top.value(kVersionKey);
    if (!document.isObject() || !version.isDouble()) {
        return QStringLiteral("no version of the bookmarks file");
    }
    // A version that is not a whole number, such as 1.5, becomes 0 here and is refused too; the
    // message prints the number as the file has it.
    if (version.toInt(0) != BookmarkStore::kVersion) {
        return QStringLiteral("version %1, where this program reads version %2")
            .arg(version.toDouble())
            .arg(BookmarkStore::kVersion);
    }
    const QJsonValue entries = top.value(kBookmarksKey);
    if (!entries.isArray()) {
        return QStringLiteral("no list of bookmarks");
    }
    QList<Bookmark> bookmarks;
    for (const QJsonValue& entry : entries.toArray()) {
        Expected<Bookmark, QString> bookmark = bookmarkFrom(entry);
        if (!bookmark) {
            // One bad entry fails the whole file. Skipping it instead would lose it for good, as
            // the next save writes only what is in the list.
            return bookmark.failure();
        }
        bookmarks.append(std::move(*bookmark));
    }
    return bookmarks;
}

QByteArray fileBytesOf(const QList<Bookmark>& bookmarks)
{
    QJsonArray entries;
    for (const Bookmark& bookmark : bookmarks) {
        // The fully encoded form is plain ASCII and reads back under the strict parsing in
        // bookmarkFrom().
        QJsonObject entry{{kTitleKey, bookmark.title}, {kAddressKey, bookmark.address.toString(QUrl::FullyEncoded)}};
        if (!bookmark.catalogue.isEmpty()) {
            entry.insert(kCatalogueKey, bookmark.catalogue);
        }
        entries.append(entry);
    }
    QByteArray bytes = QJsonDocument(QJsonObject{{kVersionKey, BookmarkStore::kVersion}, {kBookmarksKey, entries}})
                           .toJson(QJsonDocument::Indented);
    // The program's text files end their lines with CR LF; JSON writes a line break inside a string
    // as \n, so every LF here is a line end.
    return bytes.replace('\n', "\r\n");
}

QString reasonOf(const std::error_code& cause)
{
    return QString::fromStdString(describeCause(cause));
}

// "bookmarks.json.unreadable-20261221-093005", then with "-2", "-3" ... where that is taken.
QString asideName(const QString& file, const QDateTime& when, int attempt)
{
    QString name = file + QStringLiteral(".unreadable-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return attempt == 1 ? name : name + QStringLiteral("-%1").arg(attempt);
}

} // namespace

QString describeBookmarkProblem(const BookmarkProblem& problem)
{
    // The texts below pass their values to a single arg() call, which fills the places in one
    // pass, so a "%1" inside a file name or a reason is left as it is.
    switch (problem.kind) {
    case BookmarkProblem::Kind::Unreadable:
        if (!problem.setAsideAs.isEmpty()) {
            return QStringLiteral("The bookmarks file %1 could not be read (%2).\n\nIt has been moved to %3, as it "
                                  "was, and the bookmarks start again empty.")
                .arg(problem.file, problem.reason, problem.setAsideAs);
        }
        return QStringLiteral("The bookmarks file %1 could not be read (%2), nor moved aside.\n\nIt is left as it "
                              "was; bookmarks made now are kept only until the program ends.")
            .arg(problem.file, problem.reason);
    case BookmarkProblem::Kind::NotSaved:
        return QStringLiteral("The bookmarks could not be saved in %1 (%2).\n\nThey are kept until the program "
                              "ends.")
            .arg(problem.file, problem.reason);
    }
    return problem.reason;
}

QString BookmarkStore::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + productName()
         + QStringLiteral("/bookmarks.json");
}

BookmarkStore::BookmarkStore(QString file)
    : file_(std::move(file))
{
}

QList<Bookmark> BookmarkStore::listedIn(const QString& catalogue) const
{
    QList<Bookmark> listed;
    std::copy_if(bookmarks_.begin(), bookmarks_.end(), std::back_inserter(listed),
                 [&catalogue](const Bookmark& bookmark) { return isListedIn(bookmark, catalogue); });
    return listed;
}

bool BookmarkStore::contains(const QString& catalogue, const QUrl& address) const
{
    return find(catalogue, address) != nullptr;
}

const Bookmark* BookmarkStore::find(const QString& catalogue, const QUrl& address) const
{
    // The first match in the order of the list wins. The pointer returned points into the list, so
    // it holds only until the next load, addition or removal.
    const auto found = std::find_if(bookmarks_.begin(), bookmarks_.end(), [&](const Bookmark& bookmark) {
        return bookmark.address == address && isListedIn(bookmark, catalogue);
    });
    return found == bookmarks_.end() ? nullptr : &*found;
}

std::optional<BookmarkProblem> BookmarkStore::load()
{
    // The list is emptied before reading, so each early return below leaves the store with no
    // bookmarks.
    bookmarks_.clear();
    keepFileAsItIs_ = false;
    const Expected<std::string, std::error_code> bytes = readReaderFile(systemPathOf(file_));
    if (!bytes) {
        // No file yet is the normal first start and not a problem; any other read error sends the
        // file to setAside().
        if (bytes.failure() == std::errc::no_such_file_or_directory) {
            return std::nullopt;
        }
        return setAside(reasonOf(bytes.failure()));
    }
    Expected<QList<Bookmark>, QString> read = bookmarksFrom(QByteArray::fromStdString(*bytes));
    if (!read) {
        return setAside(read.failure());
    }
    bookmarks_ = std::move(*read);
    return std::nullopt;
}

std::optional<BookmarkProblem> BookmarkStore::add(const Bookmark& bookmark)
{
    if (contains(bookmark.catalogue, bookmark.address)) {
        return std::nullopt;
    }
    bookmarks_.append(Bookmark{keptTitle(bookmark.title), bookmark.address, bookmark.catalogue});
    return save();
}

std::optional<BookmarkProblem> BookmarkStore::remove(const QString& catalogue, const QUrl& address)
{
    // More than one can go: the catalogue's own bookmark of the page and one with no catalogue
    // both match. Removing the latter takes it out of every other catalogue's list as well.
    const qsizetype removed = bookmarks_.removeIf([&](const Bookmark& bookmark) {
        return bookmark.address == address && isListedIn(bookmark, catalogue);
    });
    // With nothing taken out, the file is not written.
    if (removed == 0) {
        return std::nullopt;
    }
    return save();
}

std::optional<BookmarkProblem> BookmarkStore::save() const
{
    // Filled in ahead for both ways of failing, which differ only in the reason. The change
    // already made to the list is not undone.
    BookmarkProblem problem{BookmarkProblem::Kind::NotSaved, file_, QString(), QString()};
    if (keepFileAsItIs_) {
        problem.reason = QStringLiteral("the file there could not be read, and is left as it was");
        return problem;
    }
    // The new bookmarks go into a file beside the old one, which takes its place only once whole:
    // an end of the program or a full disk midway leaves the old file as it was.
    if (const std::error_code error = writeReaderFile(systemPathOf(file_), fileBytesOf(bookmarks_).toStdString())) {
        problem.reason = reasonOf(error);
        return problem;
    }
    return std::nullopt;
}

BookmarkProblem BookmarkStore::setAside(const QString& reason)
{
    BookmarkProblem problem{BookmarkProblem::Kind::Unreadable, file_, QString(), reason};
    // Taken once, so that all attempts share one time stamp and differ only in their number.
    const QDateTime now = QDateTime::currentDateTime();
    for (int attempt = 1; attempt <= kMostAsideNames; ++attempt) {
        const QString aside = asideName(file_, now, attempt);
        if (QFileInfo::exists(aside)) {
            continue;
        }
        // Qt's rename never replaces a file that is there, should one appear meanwhile.
        if (QFile::rename(file_, aside)) {
            problem.setAsideAs = aside;
            return problem;
        }
        // The rename failed though the name is still free, so the name was not the obstacle and
        // another would not help. If the name has been taken meanwhile, the loop goes on to the
        // next.
        if (!QFileInfo::exists(aside)) {
            break;
        }
    }
    // Reached when the rename failed or all the names were taken. From here save() refuses to
    // write until load() runs again, and the empty setAsideAs selects the message saying that the
    // file was not moved.
    keepFileAsItIs_ = true;
    return problem;
}

} // namespace morvane
