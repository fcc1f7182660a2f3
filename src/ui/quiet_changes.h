#pragma once

namespace telvo::platform {

// Assistive technologies hear of every change to a control as it happens,
// and a screen reader reads out what changes in the focused box as if the
// user had typed it: the seconds box, rewritten by the clock every second,
// would be read every second. While a QuietChanges scope lives, the
// accessibility updates of what changes are not passed on; whoever asks
// afterwards still reads the controls as they are.
//
// The updates pass through a filter that Announcements puts in front of
// whichever update handler is there when the first of them is created (Qt's
// own delivery, or one a test installed), until the last is gone. With no
// assistive technology listening, Qt raises no updates and nothing of this runs.
class Announcements {
public:
    Announcements();
    ~Announcements();
    Announcements(const Announcements &) = delete;
    Announcements &operator=(const Announcements &) = delete;
};

class QuietChanges {
public:
    QuietChanges();
    ~QuietChanges();
    QuietChanges(const QuietChanges &) = delete;
    QuietChanges &operator=(const QuietChanges &) = delete;
};

} // namespace telvo::platform
