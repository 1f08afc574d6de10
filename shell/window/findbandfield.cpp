#include "shell/window/findbandfield.h"

#include "engine/bandindex/bandindex.h"
#include "shell/web/catalogueaddress.h"
#include "shell/widgets/enterkey.h"
#include "shell/widgets/plaintext.h"
#include "ui/enginestrings.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace morvane {
namespace {

constexpr int kSectionRole = Qt::UserRole;
// The list is at least this wide, so that it reads as a list under a narrow field.
constexpr int kLeastListWidth = 320;

// Where a link of an index page leads: the index pages lie in the catalogue's own folder.
QUrl sectionUrlOf(const std::string& link)
{
    QUrl folder;
    folder.setScheme(QLatin1String(CatalogueAddress::kScheme));
    folder.setHost(QLatin1String(CatalogueAddress::kHost));
    folder.setPath(QStringLiteral("/"));
    return folder.resolved(QUrl(QString::fromStdString(link)));
}

bool leadsIntoTheCatalogue(const BandIndexEntry& entry)
{
    const QUrl section = sectionUrlOf(entry.link);
    return section.isValid() && CatalogueAddress::isCatalogueUrl(section);
}

// Runs away from the window's thread: the engine and URLs only, nothing of the application. A link
// that leads out of the catalogue could not be followed, so its band is not offered.
LoadedBandIndex loadBandIndex(const QString& dataFolder)
{
    Expected<std::vector<BandIndexEntry>> entries = readBandIndex(systemPathOf(dataFolder));
    if (!entries) {
        return LoadedBandIndex{nullptr, entries.failure()};
    }
    std::erase_if(*entries, [](const BandIndexEntry& entry) { return !leadsIntoTheCatalogue(entry); });
    return LoadedBandIndex{std::make_shared<const BandFinder>(std::move(*entries)), std::nullopt};
}

} // namespace

FindBandField::FindBandField(const QString& dataFolder, QWidget* parent)
    : QLineEdit(parent),
      dataFolder_(dataFolder)
{
    setObjectName(QStringLiteral("txtFindBand"));
    setPlaceholderText(tr("Find a band"));
    setAccessibleName(tr("Find a band"));
    createList();
    connect(this, &QLineEdit::textEdited, this, &FindBandField::handleTextEdited);
    connect(&reading_, &QFutureWatcher<LoadedBandIndex>::finished, this, &FindBandField::handleIndexRead);
}

// A reading still under way finishes on its own thread; its result goes nowhere.
FindBandField::~FindBandField() = default;

void FindBandField::createList()
{
    list_ = new QListWidget(parentWidget());
    list_->setObjectName(QStringLiteral("lstBands"));
    list_->setAccessibleName(tr("Bands found"));
    // The keyboard stays in the field, which moves the choice; a click chooses without taking it.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->hide();
    connect(list_, &QListWidget::itemClicked, this, &FindBandField::handleRowClicked);
}

void FindBandField::placeList()
{
    if (list_->count() == 0) {
        return;
    }
    // As wide as its longest line, within the window.
    const int frame = 2 * list_->frameWidth();
    const int wanted = std::max({this->width(), kLeastListWidth, list_->sizeHintForColumn(0) + frame});
    const int width = std::min(wanted, parentWidget()->width());
    const int height = list_->sizeHintForRow(0) * list_->count() + frame;
    const QPoint below = mapTo(parentWidget(), QPoint(this->width() - width, this->height()));
    list_->setGeometry(std::max(below.x(), 0), below.y() + 1, width, height);
    list_->raise();
}

bool FindBandField::event(QEvent* event)
{
    // Esc closes the list first, before any shortcut of the window takes it.
    if (event->type() == QEvent::ShortcutOverride && isListShown()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void FindBandField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    startReadingIndex();
}

void FindBandField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    hideList();
}

void FindBandField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        if (!isListShown() && !text().isEmpty()) {
            listNames();
        } else {
            moveChoice(event->key() == Qt::Key_Down ? 1 : -1);
        }
        event->accept();
    } else if (isEnter(event)) {
        if (isListShown()) {
            choose(list_->currentItem());
        }
        event->accept();
    } else if (event->key() == Qt::Key_Escape && isListShown()) {
        hideList();
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void FindBandField::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    placeList();
}

void FindBandField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeList();
}

void FindBandField::readCatalogue(const QString& dataFolder)
{
    const bool reading = reading_.isRunning();
    dataFolder_ = dataFolder;
    index_.reset();
    clear();
    setToolTip(QString());
    hideList();
    // The reading of the other catalogue's index is left to end unwatched.
    if (reading) {
        reading_.setFuture(QtConcurrent::run(loadBandIndex, dataFolder_));
    }
}

void FindBandField::startReadingIndex()
{
    if (index_ || reading_.isRunning()) {
        return;
    }
    reading_.setFuture(QtConcurrent::run(loadBandIndex, dataFolder_));
}

void FindBandField::handleIndexRead()
{
    index_ = reading_.result();
    if (index_->failure) {
        setToolTip(plainToolTip(failureNote()));
    }
    emit indexRead();
    if (hasFocus() && !text().isEmpty()) {
        listNames();
    }
}

void FindBandField::handleTextEdited()
{
    startReadingIndex();
    listNames();
}

void FindBandField::handleRowClicked(QListWidgetItem* item)
{
    choose(item);
}

void FindBandField::listNames()
{
    if (text().isEmpty()) {
        hideList();
        return;
    }
    if (!index_) {
        showNote(tr("Reading the band index..."));
        return;
    }
    if (index_->failure) {
        showNote(failureNote());
        return;
    }
    const std::vector<const BandIndexEntry*> found = index_->finder->find(text().toStdString());
    if (found.empty()) {
        showNote(tr("No band found"));
        return;
    }
    list_->clear();
    for (const BandIndexEntry* entry : found) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry->name), list_);
        item->setData(kSectionRole, sectionUrlOf(entry->link));
    }
    list_->setCurrentRow(0);
    showList();
}

QString FindBandField::failureNote() const
{
    return tr("The band index cannot be read: %1")
        .arg(fromEngine(describeFailure(*index_->failure, systemPathOf(dataFolder_))));
}

// A line that tells rather than offers: nothing to choose.
void FindBandField::showNote(const QString& note)
{
    list_->clear();
    auto* item = new QListWidgetItem(note, list_);
    item->setFlags(Qt::NoItemFlags);
    item->setToolTip(plainToolTip(note));
    showList();
}

void FindBandField::showList()
{
    placeList();
    list_->show();
}

void FindBandField::hideList()
{
    list_->hide();
}

bool FindBandField::isListShown() const
{
    return list_->isVisible();
}

void FindBandField::moveChoice(int step)
{
    const int row = list_->currentRow() + step;
    if (row >= 0 && row < list_->count() && list_->item(row)->flags().testFlag(Qt::ItemIsEnabled)) {
        list_->setCurrentRow(row);
    }
}

void FindBandField::choose(const QListWidgetItem* item)
{
    if (item == nullptr || !item->data(kSectionRole).isValid()) {
        return;
    }
    const QUrl section = item->data(kSectionRole).toUrl();
    setText(item->text());
    hideList();
    emit bandChosen(section);
}

} // namespace morvane
