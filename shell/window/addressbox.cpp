#include "shell/window/addressbox.h"

#include "shell/widgets/enterkey.h"
#include "shell/window/windowdesign.h"

#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace morvane {

using namespace design;

namespace {

// The address a drop carries: a link's (the first of several), else a text's first line. Nothing
// else that may come with it (the link's markup, a file's contents) is taken.
QString droppedAddress(const QMimeData* data)
{
    if (data->hasUrls() && !data->urls().isEmpty()) {
        return data->urls().constFirst().toString();
    }
    if (data->hasText()) {
        return data->text().section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    return {};
}

} // namespace

AddressBox::AddressBox(QWidget* parent)
    : QWidget(parent),
      label_(new QLabel(tr("&Address:"), this)),
      box_(new QComboBox(this))
{
    setObjectName(QStringLiteral("picAddress"));
    label_->setObjectName(QStringLiteral("lblAddress"));
    placeTwips(label_, kAddressLabelLeft, kAddressLabelTop, kAddressLabelWidth, kAddressLabelHeight);
    box_->setObjectName(QStringLiteral("cboAddress"));
    box_->setEditable(true);
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setCompleter(nullptr);
    box_->setEditText(QStringLiteral("Combo1"));
    placeTwips(box_, kAddressBoxLeft, topOf(label_) + heightOf(label_) + kAddressBoxBelowLabel, kInitialWidth,
               kAddressBoxHeight);
    label_->setBuddy(box_);
    // Enter goes to the typed text; the combo box must not act on it as well. The box holds the
    // keyboard focus for its text field and hands keys on to it past any filter, so both are watched.
    box_->installEventFilter(this);
    box_->lineEdit()->installEventFilter(this);
    connect(box_, &QComboBox::activated, this, &AddressBox::handleChosen);
    // The strip and the box are named by no caption of their own.
    setAccessibleName(tr("Address"));
    box_->setAccessibleName(tr("Address"));
    box_->lineEdit()->setAccessibleName(tr("Address"));
}

void AddressBox::placeAt(int top, int width)
{
    placeTwips(this, 0, top, width, kStripHeight);
    setWidth(box_, width - 2 * kMargin);
}

void AddressBox::showFirst(const QString& address)
{
    box_->setEditText(address);
    box_->addItem(address);
}

void AddressBox::forgetLocations()
{
    showingLocation_ = true;
    box_->clear();
    showingLocation_ = false;
}

void AddressBox::showLocation(const QString& location)
{
    const int known = box_->findText(location, Qt::MatchExactly | Qt::MatchCaseSensitive);
    showingLocation_ = true;
    if (known >= 0) {
        box_->removeItem(known);
    }
    box_->insertItem(0, location);
    box_->setCurrentIndex(0);
    // Text the reader typed and left there goes too.
    box_->setEditText(location);
    showingLocation_ = false;
}

void AddressBox::takeKeyboard()
{
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->lineEdit()->selectAll();
}

QList<QWidget*> AddressBox::keyboardStops() const
{
    return {box_};
}

bool AddressBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_->lineEdit() && takeDrop(event)) {
        return true;
    }
    if ((watched == box_ || watched == box_->lineEdit()) && event->type() == QEvent::KeyPress
        && isEnter(static_cast<QKeyEvent*>(event))) {
        handleChosen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The line edit would put the text dropped into the text there, where it fell.
bool AddressBox::takeDrop(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QString address = droppedAddress(drop->mimeData());
    if (address.isEmpty()) {
        drop->ignore();
        return true;
    }
    // The link stays where it was taken from.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        box_->setEditText(address);
        box_->setFocus(Qt::OtherFocusReason);
        box_->lineEdit()->selectAll();
    }
    return true;
}

void AddressBox::handleChosen()
{
    if (!showingLocation_) {
        emit addressChosen(box_->currentText());
    }
}

} // namespace morvane
