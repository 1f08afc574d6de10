#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace morvane {

// A page the reader bookmarked: its name as the menu shows it and its catalogue address, kept as an
// address rather than a file path so that a catalogue moved elsewhere keeps its bookmarks; and the
// real path of the catalogue folder it was made in, since every catalogue is shown under the same
// addresses. One made before bookmarks kept their catalogue has none ("") and is every catalogue's.
struct Bookmark {
    QString title;
    QUrl address;
    QString catalogue{};

    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

// Why the bookmarks file could not be used, for the reader's message.
struct BookmarkProblem {
    enum class Kind {
        Unreadable, // the file was there but could not be read as bookmarks
        NotSaved,   // a change could not be written
    };
    Kind kind = Kind::Unreadable;
    QString file;
    QString setAsideAs; // where an unreadable file now is; "" when it could not be moved
    QString reason;

    friend bool operator==(const BookmarkProblem&, const BookmarkProblem&) = default;
};

// The words the reader is shown for a problem.
QString describeBookmarkProblem(const BookmarkProblem& problem);

// The reader's bookmarks, in the order they were made, kept in a JSON file that every change
// writes anew whole. A file that cannot be read is moved aside under a name of its own, never
// written over, so that whatever it held can still be recovered by hand.
//
// A catalogue lists its own bookmarks and those of every catalogue; what is asked of the bookmarks
// is asked within the catalogue shown, named by the real path of its folder.
class BookmarkStore final {
public:
    static constexpr int kVersion = 1;
    // A longer title, a page's or one the file holds, is cut to this many characters, the last an
    // ellipsis: a title names a page in a menu.
    static constexpr qsizetype kLongestTitle = 100;

    // bookmarks.json in the program's folder of the reader's data, $XDG_DATA_HOME/Morvane.
    static QString defaultFile();

    explicit BookmarkStore(QString file);

    const QString& file() const { return file_; }
    // Every catalogue's bookmarks.
    const QList<Bookmark>& bookmarks() const { return bookmarks_; }
    // The bookmarks `catalogue` lists, in the order they were made.
    QList<Bookmark> listedIn(const QString& catalogue) const;
    bool contains(const QString& catalogue, const QUrl& address) const;
    // The bookmark of the page that `catalogue` lists, if it has one.
    const Bookmark* find(const QString& catalogue, const QUrl& address) const;

    // Reads the file; a missing one holds no bookmarks. An unreadable one is moved aside and the
    // list starts empty.
    std::optional<BookmarkProblem> load();
    // A page its catalogue lists already is not added again. The change stays in the list even
    // when it cannot be written.
    std::optional<BookmarkProblem> add(const Bookmark& bookmark);
    // Takes out the bookmarks of the page that `catalogue` lists.
    std::optional<BookmarkProblem> remove(const QString& catalogue, const QUrl& address);

private:
    std::optional<BookmarkProblem> save() const;
    BookmarkProblem setAside(const QString& reason);

    QString file_;
    QList<Bookmark> bookmarks_;
    // An unreadable file that could not be moved aside is left alone rather than written over.
    bool keepFileAsItIs_ = false;
};

} // namespace morvane
