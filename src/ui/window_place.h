#pragma once

#include <QRect>

class QWidget;

namespace telvo::platform {

// Handles queued input and repaints before returning.
void ProcessPendingEvents();

// Ends the program with status 0. No handler of the window runs afterwards.
void EndProgram(QWidget *window);

// Where the window is on the screen, in pixels, as the windowing system
// last reported it.
QRect WindowPlace(const QWidget *window);

// The window's position on the screen, in twips.
double WindowLeft(const QWidget *window);
double WindowTop(const QWidget *window);
void SetWindowLeft(QWidget *window, double twips);
void SetWindowTop(QWidget *window, double twips);

} // namespace telvo::platform
