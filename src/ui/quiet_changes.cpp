#include "quiet_changes.h"

#include <QAccessible>

namespace telvo::platform {

namespace {

int filters = 0;     // Announcements alive
int quietScopes = 0; // QuietChanges alive
QAccessible::UpdateHandler passOn = nullptr;

void PassOnUnlessQuiet(QAccessibleEvent *event) {
    if (quietScopes > 0) {
        return;
    }
    if (passOn != nullptr) {
        passOn(event);
        return;
    }
    // With no handler installed, Qt hands the update to the platform's bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnUnlessQuiet);
}

} // namespace

Announcements::Announcements() {
    if (filters++ == 0) {
        passOn = QAccessible::installUpdateHandler(PassOnUnlessQuiet);
    }
}

Announcements::~Announcements() {
    if (--filters == 0) {
        QAccessible::installUpdateHandler(passOn);
        passOn = nullptr;
    }
}

QuietChanges::QuietChanges() {
    ++quietScopes;
}

QuietChanges::~QuietChanges() {
    --quietScopes;
}

} // namespace telvo::platform
