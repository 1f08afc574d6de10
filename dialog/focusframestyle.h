#pragma once

#include <QProxyStyle>

namespace morvane {

// The desktop's style, with a push button that has the keyboard framed plainly: some styles (Fusion
// among them) tell it only by a shade of the button's own outline. The style belongs to `owner`,
// the control it is set on.
class FocusFrameStyle final : public QProxyStyle {
    Q_OBJECT

public:
    explicit FocusFrameStyle(QObject* owner);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

} // namespace morvane
