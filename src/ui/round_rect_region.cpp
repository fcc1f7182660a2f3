#include "round_rect_region.h"

#include <algorithm>
#include <cmath>

namespace telvo::platform {

namespace {

// The pixels whose centres lie inside the rounded rectangle, row by row.
// Measuring every row from the nearer edge, and every pixel from the middle,
// makes the region the same mirrored top to bottom and left to right.
QRegion RoundRectPixels(int left, int top, int right, int bottom, double ellipseWidth, double ellipseHeight) {
    const int width = std::max(right - left, 0);
    const int height = std::max(bottom - top, 0);
    const double rx = std::clamp(ellipseWidth, 0.0, double(width)) / 2.0;
    const double ry = std::clamp(ellipseHeight, 0.0, double(height)) / 2.0;
    QRegion region;
    int runStart = top;
    QRect run;
    for (int y = top; y <= bottom; ++y) {
        QRect row;
        if (y < bottom) {
            const double fromEdge = std::min(y + 0.5 - top, bottom - (y + 0.5));
            double inset = 0;
            if (ry > 0 && fromEdge < ry) {
                const double dy = (ry - fromEdge) / ry;
                inset = rx * (1 - std::sqrt(std::max(0.0, 1 - dy * dy)));
            }
            // Pixels whose centres lie at least `inset` inside the left and right edges.
            const int skip = std::max(0, static_cast<int>(std::ceil(inset - 0.5)));
            row = QRect(left + skip, y, width - 2 * skip, 1);
        }
        if (y == bottom || row.left() != run.left() || row.width() != run.width()) {
            if (run.width() > 0) {
                region += QRect(run.left(), runStart, run.width(), y - runStart);
            }
            run = row;
            runStart = y;
        }
    }
    return region;
}

} // namespace

QRegion RoundRectRegion::Pixels(qreal ratio) const {
    auto device = [ratio](int pixels) { return static_cast<int>(std::lround(pixels * ratio)); };
    return RoundRectPixels(device(left_), device(top_), device(right_), device(bottom_),
                           ellipseWidth_ * ratio, ellipseHeight_ * ratio);
}

RoundRectRegion::Rounded RoundRectRegion::Shape() const {
    const QRectF box(left_, top_, std::max(right_ - left_, 0), std::max(bottom_ - top_, 0));
    return {box, std::clamp(ellipseWidth_ / 2.0, 0.0, box.width() / 2),
            std::clamp(ellipseHeight_ / 2.0, 0.0, box.height() / 2)};
}

QPainterPath RoundRectRegion::Outline() const {
    const Rounded shape = Shape();
    QPainterPath outline;
    outline.addRoundedRect(shape.box, shape.rx, shape.ry);
    return outline;
}

bool RoundRectRegion::Encloses(const QRectF &area) const {
    const Rounded shape = Shape();
    const QRectF &box = shape.box;
    const double rx = shape.rx;
    const double ry = shape.ry;
    const QRectF spared = area.adjusted(-1, -1, 1, 1);
    if (!box.contains(spared)) {
        return false;
    }
    if (rx == 0 || ry == 0) {
        return true;
    }
    // The shape is convex: the area is inside when its corners are. A corner
    // is measured from the nearest point of the box less its rounded corners.
    const auto inside = [&](QPointF p) {
        const double dx = (p.x() - std::clamp(p.x(), box.left() + rx, box.right() - rx)) / rx;
        const double dy = (p.y() - std::clamp(p.y(), box.top() + ry, box.bottom() - ry)) / ry;
        return dx * dx + dy * dy <= 1;
    };
    return inside(spared.topLeft()) && inside(spared.topRight()) && inside(spared.bottomLeft()) &&
           inside(spared.bottomRight());
}

RoundRectRegion CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                                   int ellipseHeight) {
    return {left, top, right, bottom, ellipseWidth, ellipseHeight};
}

} // namespace telvo::platform
