#pragma once

#include <QPainterPath>
#include <QRect>
#include <QRegion>

namespace telvo::platform {

// A window region: the rounded rectangle from (left, top) to (right,
// bottom), right and bottom edges excluded, whose corners are quarters of an
// ellipse ellipseWidth by ellipseHeight. All in window pixels; it keeps its
// shape, so that a screen of any scale gets it at its own resolution.
class RoundRectRegion {
public:
    RoundRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
        : left_(left), top_(top), right_(right), bottom_(bottom), ellipseWidth_(ellipseWidth),
          ellipseHeight_(ellipseHeight) {}

    // The device pixels whose centres lie inside, at `ratio` device pixels
    // to the window pixel; at 1, window pixels.
    QRegion Pixels(qreal ratio = 1) const;
    // The outline itself, in window pixels.
    QPainterPath Outline() const;
    // Whether an area, in window pixels, lies wholly inside the outline with
    // a pixel to spare, so that nothing drawn along the outline reaches it.
    bool Encloses(const QRectF &area) const;

private:
    // The outline's box, and the radii of its corners within it.
    struct Rounded {
        QRectF box;
        double rx, ry;
    };
    Rounded Shape() const;

    int left_, top_, right_, bottom_, ellipseWidth_, ellipseHeight_;
};

RoundRectRegion CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                                   int ellipseHeight);

} // namespace telvo::platform
