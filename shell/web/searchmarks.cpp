#include "shell/web/searchmarks.h"

#include "engine/text/textcase.h"
#include "engine/text/windows1252.h"
#include "shell/web/cataloguepage.h"
#include "shell/web/framescript.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QVariant>
#include <QWebEngineScript>

namespace morvane {
namespace {

// The search's case folding in the page's characters: each capital of the code page with the small
// letter it folds to, and a pattern that finds the capitals.
struct CaseFolding {
    QJsonObject folds;
    QString capitals;
};

const CaseFolding& searchCaseFolding()
{
    static const CaseFolding folding = [] {
        CaseFolding table;
        table.capitals = QStringLiteral("[");
        for (std::size_t byte = 0; byte < kFoldedByte.size(); ++byte) {
            if (kFoldedByte[byte] == byte) {
                continue;
            }
            const QString capital(QChar(static_cast<char16_t>(windows1252Character(static_cast<unsigned char>(byte)))));
            const QChar small(static_cast<char16_t>(windows1252Character(kFoldedByte[byte])));
            table.folds.insert(capital, QString(small));
            table.capitals += capital;
        }
        table.capitals += QLatin1Char(']');
        return table;
    }();
    return folding;
}

const QString& marksScript()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/shell/searchmarks.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

const QString kState = QStringLiteral("state");
const QString kMarked = QStringLiteral("marked");
const QString kGone = QStringLiteral("gone");

} // namespace

SearchMarks::SearchMarks(CataloguePage* page, QString frameName, QObject* parent)
    : QObject(parent),
      page_(page),
      frameName_(std::move(frameName))
{
    // Whatever a page or frame loads ends with the page idle: the moment to look at the frame again.
    connect(page_, &CataloguePage::busyChanged, this, [this](bool busy) {
        if (!busy) {
            handleIdle();
        }
    });
    // The marks went with the page's old content; the page is marked again.
    connect(page_, &CataloguePage::documentRewritten, this, [this] {
        if (!page_->isBusy()) {
            handleIdle();
        }
    });
}

void SearchMarks::expectResult(const QUrl& url, const QString& text)
{
    if (isMarking()) {
        emit unmarked();
    }
    ++generation_;
    text_ = text;
    resultUrl_ = url;
    // A page shown for no text has nothing to light, and no find bar to open on it.
    stage_ = text.isEmpty() ? Stage::Idle : Stage::AwaitingResult;
    if (stage_ == Stage::AwaitingResult) {
        run(QStringLiteral("expect"), {{QStringLiteral("url"), resultUrl_.toString(QUrl::FullyEncoded)}});
        emit counting(text_);
    }
}

void SearchMarks::step(bool backward)
{
    if (!isMarking() || total_ == 0) {
        return;
    }
    const int next = (current_ + (backward ? total_ - 1 : 1)) % total_;
    run(QStringLiteral("step"), {{QStringLiteral("index"), next}, {QStringLiteral("previous"), current_}},
        [this, next](const QVariant& answer) {
            if (answer.toMap().value(kState) == kMarked) {
                current_ = next;
                emit stepped(current_ + 1, total_);
            } else {
                handleAnswer(answer);
            }
        });
}

void SearchMarks::clear()
{
    if (stage_ == Stage::Idle) {
        return;
    }
    stage_ = Stage::Idle;
    ++generation_;
    run(QStringLiteral("clear"), {});
}

// The question for the stage: has the result page come, has the reader followed one of its links,
// is the marked page still there?
void SearchMarks::handleIdle()
{
    switch (stage_) {
    case Stage::Idle:
        return;
    case Stage::AwaitingResult:
        run(QStringLiteral("result"), {{QStringLiteral("url"), resultUrl_.toString(QUrl::FullyEncoded)}},
            [this](const QVariant& answer) { handleAnswer(answer); });
        return;
    case Stage::ResultMarked:
        run(QStringLiteral("follow"), {}, [this](const QVariant& answer) { handleAnswer(answer); });
        return;
    case Stage::SectionMarked:
        run(QStringLiteral("section"), {}, [this](const QVariant& answer) { handleAnswer(answer); });
        return;
    }
}

void SearchMarks::handleAnswer(const QVariant& answer)
{
    const QVariantMap fields = answer.toMap();
    const QString state = fields.value(kState).toString();
    if (state == kGone) {
        const bool wasShowing = stage_ != Stage::Idle;
        stage_ = Stage::Idle;
        ++generation_;
        if (wasShowing) {
            emit unmarked();
        }
    } else if (state == kMarked) {
        // A page written anew by its own script is the same page, marked again.
        if (!fields.value(QStringLiteral("rewritten")).toBool()) {
            stage_ = stage_ == Stage::AwaitingResult ? Stage::ResultMarked : Stage::SectionMarked;
        }
        ++generation_;
        total_ = fields.value(QStringLiteral("total")).toInt();
        current_ = fields.value(QStringLiteral("current")).toInt();
        emit marked(text_, total_ == 0 ? 0 : current_ + 1, total_);
    }
}

// Answers that come after the stage has moved on are let go.
void SearchMarks::run(const QString& operation, const QJsonObject& arguments,
                      const std::function<void(const QVariant&)>& answered)
{
    const CaseFolding& folding = searchCaseFolding();
    QJsonObject request = arguments;
    request.insert(QStringLiteral("operation"), operation);
    request.insert(QStringLiteral("frame"), frameName_);
    request.insert(QStringLiteral("text"), text_);
    request.insert(QStringLiteral("folds"), folding.folds);
    request.insert(QStringLiteral("capitals"), folding.capitals);
    const QString script = QStringLiteral("%1(%2, %3)")
                               .arg(marksScript(), namedFrameFinder(),
                                    QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [marks = QPointer<SearchMarks>(this), generation = generation_,
                          answered](const QVariant& answer) {
                             if (marks && answered && marks->generation_ == generation) {
                                 answered(answer);
                             }
                         });
}

} // namespace morvane
