#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

namespace morvane {

// The address strip under the toolbar: the label "Address:" and the box that names the location
// shown, with the locations visited listed under it, the latest first. Enter in the box, or a
// location chosen from its list, asks for the text there; nothing typed joins the list, and
// nothing completes the text. A link dropped on the box puts its address there, in place of the
// text, for Enter to go to.
class AddressBox final : public QWidget {
    Q_OBJECT

public:
    explicit AddressBox(QWidget* parent = nullptr);

    // Lays the strip out at `top`, `width` wide (in twips), as the window's design has it.
    void placeAt(int top, int width);

    // Names `address` as the first location, before any page has loaded there.
    void showFirst(const QString& address);
    // Leaves no location in the list, as before the first.
    void forgetLocations();
    // Names `location`, just reached, at the head of the list, in place of any text typed there.
    void showLocation(const QString& location);
    // Puts the keyboard in the box, its text selected.
    void takeKeyboard();

    // The controls the Tab key stops at, in their order.
    QList<QWidget*> keyboardStops() const;

signals:
    void addressChosen(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleChosen();
    bool takeDrop(QEvent* event);

    QLabel* label_;
    QComboBox* box_;
    bool showingLocation_ = false;
};

} // namespace morvane
