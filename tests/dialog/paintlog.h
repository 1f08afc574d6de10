#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace morvane::testkit {

// Takes note of every paint of the widgets it watches, with what each showed when it was painted:
// a label's text, a progress bar's value.
class PaintLog final : public QObject {
public:
    struct Paint {
        const QWidget* widget;
        QString shown;
    };

    explicit PaintLog(std::vector<QWidget*> watched);

    const std::vector<Paint>& paints() const { return paints_; }
    int count(const QWidget* widget) const;
    // What `widget` showed at its last paint; empty when it was never painted.
    QString lastShown(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<Paint> paints_;
};

} // namespace morvane::testkit
