#include "spoken_window.h"

#include <QWidget>

namespace telvo::platform {

SpokenWindow::SpokenWindow(QWidget *window, Saying saying)
    : QAccessibleWidget(window, QAccessible::Window), saying_(std::move(saying)) {}

QString SpokenWindow::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid()) {
        return QAccessibleWidget::text(t);
    }
    // The title the window was given, shown or not: some Qt versions read a
    // window's name from its native window, which a hidden one lacks.
    QString title = widget()->accessibleName();
    if (title.isEmpty()) {
        title = widget()->windowTitle();
    }
    const QString said = saying_();
    if (said.isEmpty() || title.isEmpty()) {
        return title + said;
    }
    return title + ", " + said;
}

} // namespace telvo::platform
