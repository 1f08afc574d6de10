#pragma once

#include <QString>
#include <QStringList>

namespace morvane {

// What the program needs of a catalogue folder, and what a given folder lacks of it: the folder
// itself, the start page and the file lists the searches read.
class CatalogueFolder final {
public:
    // "morvane.html", the page the browser window opens first and Home leads back to.
    static QString startPageName();

    explicit CatalogueFolder(const QString& folder);

    bool exists() const { return exists_; }
    bool hasStartPage() const { return hasStartPage_; }
    // The file lists that are not there, each named once, in the order of the search scopes.
    const QStringList& missingLists() const { return missingLists_; }
    bool isComplete() const { return exists_ && hasStartPage_ && missingLists_.isEmpty(); }

    // What is wrong, as one sentence naming the folder and what it lacks; "" for a complete folder.
    QString problem() const;
    // A page of the program's own that tells the reader the same, and how to go on.
    QString messagePage() const;

    // A page of the program's own, shown in place of the page `name` that the catalogue folder
    // `folder` does not hold: it names both, and how to go on.
    static QString missingPageMessage(const QString& folder, const QString& name);

private:
    QString folder_;
    bool exists_ = false;
    bool hasStartPage_ = false;
    QStringList missingLists_;
};

} // namespace morvane
