#pragma once

#include <QAccessibleWidget>
#include <QString>

#include <functional>

namespace telvo::platform {

// A window whose accessible name is its title followed by what it says at
// the moment an assistive technology asks: a screen reader reads a window's
// name when the window becomes active, when asked where the user is and when
// asked for the title, so a clock answers all three with the time of that
// moment, not with a text pushed every second for nobody. The title the
// window manager shows stays the bare title.
class SpokenWindow : public QAccessibleWidget {
public:
    using Saying = std::function<QString()>;

    SpokenWindow(QWidget *window, Saying saying);

    QString text(QAccessible::Text t) const override;

private:
    Saying saying_;
};

} // namespace telvo::platform
