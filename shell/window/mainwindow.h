#pragma once

#include "shell/settings/windowsettings.h"

#include <QMainWindow>

namespace morvane {

class WindowRegistry;

// The hidden owner of the program's lifetime. It is never shown: loading it restores its saved
// geometry, and unloading it unloads every other window, saves the geometry and ends the program.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // `windows` lists the program's windows with this one first.
    explicit MainWindow(WindowRegistry& windows, QWidget* parent = nullptr);

    void load();
    void unload();

signals:
    // The program has nothing left to run.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void unloadOtherWindows();
    void applyGeometry();

    WindowRegistry& windows_;
    WindowGeometry geometry_ = WindowSettings::kDefaultGeometry;
    bool unloading_ = false;
};

} // namespace morvane
