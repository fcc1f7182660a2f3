#include "window_place.h"

#include "twips.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace telvo::platform {

void ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

void EndProgram(QWidget *window) {
    // Every handler of the window hangs on a signal of the window or of one
    // of its children; silence them all so none runs while the event loop
    // winds down.
    window->blockSignals(true);
    for (QObject *child : window->findChildren<QObject *>()) {
        child->blockSignals(true);
    }
    window->hide();
    QCoreApplication::exit(0);
}

QRect WindowPlace(const QWidget *window) {
    // A window manager may clamp or refuse a move. The native window follows
    // what the server reports; the widget may still hold the place last asked for.
    const QWindow *native = window->windowHandle();
    return native != nullptr ? native->geometry() : window->geometry();
}

double WindowLeft(const QWidget *window) {
    return WindowPlace(window).x() * double(kTwipsPerPixel);
}
double WindowTop(const QWidget *window) {
    return WindowPlace(window).y() * double(kTwipsPerPixel);
}

namespace {

void MoveWindow(QWidget *window, QPoint place) {
    // Through the native window, which compares with where the window really
    // is: the widget would skip a move to the place it wrongly believes it holds.
    if (QWindow *native = window->windowHandle()) {
        native->setPosition(place);
    } else {
        window->move(place);
    }
}

} // namespace

void SetWindowLeft(QWidget *window, double twips) {
    MoveWindow(window, {PixelsFromTwips(twips), WindowPlace(window).y()});
}
void SetWindowTop(QWidget *window, double twips) {
    MoveWindow(window, {WindowPlace(window).x(), PixelsFromTwips(twips)});
}

} // namespace telvo::platform
