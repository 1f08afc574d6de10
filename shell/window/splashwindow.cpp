/*
 * Builds a frameless splash of fixed size, its contents laid out once from the constructor: the
 * cover at the left, a column of wrapped labels beside it. A click does not close the window here;
 * it emits dismissed() and leaves the closing to whoever listens. Once closed the window deletes
 * itself, so a plain pointer to it must not be used after that.
 */
#include "shell/window/splashwindow.h"

#include "engine/version.h"
#include "shell/productname.h"
#include "shell/window/shellpictures.h"
#include "shell/window/windowground.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QVBoxLayout>

namespace morvane {
namespace {

const QString kReleaseDate = QStringLiteral("9th June 2003");
constexpr QSize kCoverSize(139, 200);

// The label belongs to `parent` from the start; `layout` only arranges it, and may itself be put
// into another layout later.
QLabel* addLabel(QWidget* parent, QLayout* layout, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

} // namespace

// It never takes the keyboard, not even at a click: the desktop would leave the reader's window
// without it once the splash is gone.
SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(productName());
    createContents();
}

QString SplashWindow::versionCaption(int major, int minor, int patch)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(patch);
}

bool SplashWindow::event(QEvent* event)
{
    // Shown over the browser window's page, it must not open black before its first frame either.
    if (event->type() == QEvent::WinIdChange) {
        // The ground belongs to the native window, not to the widget, so it is set again whenever
        // Qt gives the widget a new one.
        setWindowGround(*this, palette().color(QPalette::Window));
    }
    return QWidget::event(event);
}

void SplashWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit dismissed();
}

void SplashWindow::createContents()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMainFrame"));
    frame->setFrameShape(QFrame::Box);
    frame->setAccessibleName(productName());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(frame);

    auto* logo = new QLabel(frame);
    logo->setObjectName(QStringLiteral("picLogo"));
    logo->setPixmap(coverPicture());
    logo->setFixedSize(kCoverSize);
    logo->setAccessibleName(tr("Cover picture"));

    auto* texts = new QVBoxLayout;
    QLabel* name = addLabel(frame, texts, "lblProductName", productName());
    QFont nameFont = name->font();
    nameFont.setPointSize(20);
    nameFont.setBold(true);
    name->setFont(nameFont);
    addLabel(frame, texts, "lblVersion", versionCaption(kVersionMajor, kVersionMinor, kVersionPatch));
    addLabel(frame, texts, "lblDate", kReleaseDate);
    // Takes the spare height, which keeps name, version and date at the top and pushes the notices
    // to the bottom.
    texts->addStretch();
    addLabel(frame, texts, "lblPurpose",
             tr("A companion viewer for the catalogue of bands, their line-ups and their records."));
    addLabel(frame, texts, "lblRights",
             tr("The catalogue pages and pictures belong to their editors and are shown here for reading."));
    addLabel(frame, texts, "lblNotice",
             tr("Searching writes one page, the list of results, into the catalogue folder; nothing else is "
                "changed."));

    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(16);
    row->addWidget(logo, 0, Qt::AlignTop);
    // Only the texts have a stretch factor, so all width the cover leaves goes to them.
    row->addLayout(texts, 1);

    // The window does not grow with its labels: a longer or translated notice has to fit into this
    // height.
    setFixedSize(520, 264);
}

} // namespace morvane
