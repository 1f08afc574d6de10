/*
 * Restores the main window's stored geometry on load and runs the program's shutdown on unload.
 * Closing the window and calling unload() take the same path: the other windows go first, then the
 * geometry is saved, and unloaded() is emitted last.
 */
#include "shell/window/mainwindow.h"

#include "shell/productname.h"
#include "shell/window/windowregistry.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>

namespace morvane {

MainWindow::MainWindow(WindowRegistry& windows, QWidget* parent)
    : QMainWindow(parent),
      windows_(windows)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(productName());
    menuBar()->addMenu(tr("&View"));
    statusBar();
}

void MainWindow::load()
{
    geometry_ = WindowSettings().loadMainWindow();
    applyGeometry();
}

void MainWindow::unload()
{
    // The windows it closes end the program through this window again; the first unload is the one.
    if (unloading_) {
        return;
    }
    unloading_ = true;
    unloadOtherWindows();
    // When the window is minimized nothing is written, so the geometry stored earlier stays.
    if (!windowState().testFlag(Qt::WindowMinimized)) {
        WindowSettings().saveMainWindow(geometry_);
    }
    emit unloaded();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    unload();
    event->accept();
}

void MainWindow::unloadOtherWindows()
{
    // Entry 0 is this window, so the loop stops at 1. Unloading one window may destroy another;
    // its QPointer then reads null and is skipped.
    const QList<QPointer<QWidget>> windows = windows_.loaded();
    for (qsizetype position = windows.size() - 1; position >= 1; --position) {
        if (windows[position]) {
            windows_.unload(windows[position]);
        }
    }
}

void MainWindow::applyGeometry()
{
    setGeometry(WindowSettings::pixelsOf(geometry_.left), WindowSettings::pixelsOf(geometry_.top),
                WindowSettings::pixelsOf(geometry_.width), WindowSettings::pixelsOf(geometry_.height));
}

} // namespace morvane
