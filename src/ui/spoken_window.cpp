#include "spoken_window.h"

#include <QWidget>

namespace telvo::platform {

SpokenWindow::SpokenWindow(QWidget *window, Saying saying)
    : QAccessibleWidget(window, QAccessible::Window), saying_(std::move(saying)) {}

QString SpokenWindow::text(QAccessible::Text t) const {
    const QString plain = QAccessibleWidget::text(t);
    if (t != QAccessible::Name || !isValid()) {
        return plain;
    }
    const QString said = saying_();
    if (said.isEmpty() || plain.isEmpty()) {
        return plain + said;
    }
    return plain + ", " + said;
}

} // namespace telvo::platform
