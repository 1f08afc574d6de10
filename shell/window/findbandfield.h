#pragma once

#include "engine/bandindex/bandfinder.h"
#include "engine/files/failure.h"

#include <QFutureWatcher>
#include <QLineEdit>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QListWidget;
class QListWidgetItem;

namespace morvane {

// The band index as the field uses it: the finder over the names whose links stay in the catalogue,
// or why the index could not be read.
struct LoadedBandIndex {
    std::shared_ptr<const BandFinder> finder;
    std::optional<Failure> failure;
};

// The "Find a band" field: each keystroke lists at most twelve band names of the band index under
// it, and choosing one, by Up, Down and Enter or by a click, asks for the band's section. The index
// is read once, away from the window's thread, when the field is first used; a catalogue changed
// on disk is read again by the next program. An index that cannot be read leaves the field in
// place, saying so in its list.
//
// The list lies over whatever is under the field, so it belongs to the field's parent; the parent
// calls placeList() whenever it lays out the field.
class FindBandField final : public QLineEdit {
    Q_OBJECT

public:
    // `dataFolder` is the catalogue's folder; `parent` holds the field and its list.
    FindBandField(const QString& dataFolder, QWidget* parent);
    ~FindBandField() override;

    void placeList();

    // Finds the bands of the catalogue in `dataFolder` from now on, in place of the one before,
    // whose index is forgotten, the text typed and the list with it.
    void readCatalogue(const QString& dataFolder);

    bool isIndexRead() const { return index_.has_value(); }

signals:
    // The address of the section of the band the reader chose, inside the catalogue.
    void bandChosen(const QUrl& section);
    // The index has been read, or has failed to be.
    void indexRead();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createList();
    void startReadingIndex();
    void handleIndexRead();
    void handleTextEdited();
    void handleRowClicked(QListWidgetItem* item);

    void listNames();
    QString failureNote() const;
    void showNote(const QString& note);
    void showList();
    void hideList();
    void moveChoice(int step);
    void choose(const QListWidgetItem* item);
    bool isListShown() const;

    QString dataFolder_;
    QListWidget* list_ = nullptr;
    QFutureWatcher<LoadedBandIndex> reading_;
    std::optional<LoadedBandIndex> index_;
};

} // namespace morvane
