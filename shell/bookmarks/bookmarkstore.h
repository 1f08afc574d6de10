#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace morvane {

// A page the reader bookmarked: its name as the menu shows it and its catalogue address, kept as an
// address rather than a file path so that a catalogue moved elsewhere keeps its bookmarks.
struct Bookmark {
    QString title;
    QUrl address;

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
    const QList<Bookmark>& bookmarks() const { return bookmarks_; }
    bool contains(const QUrl& address) const;
    // The bookmark of the page, if it has one.
    const Bookmark* find(const QUrl& address) const;

    // Reads the file; a missing one holds no bookmarks. An unreadable one is moved aside and the
    // list starts empty.
    std::optional<BookmarkProblem> load();
    // A page already bookmarked is not added again. The change stays in the list even when it
    // cannot be written.
    std::optional<BookmarkProblem> add(const Bookmark& bookmark);
    std::optional<BookmarkProblem> remove(const QUrl& address);

private:
    std::optional<BookmarkProblem> save() const;
    BookmarkProblem setAside(const QString& reason);

    QString file_;
    QList<Bookmark> bookmarks_;
    // An unreadable file that could not be moved aside is left alone rather than written over.
    bool keepFileAsItIs_ = false;
};

} // namespace morvane
