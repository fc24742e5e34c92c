/*
 * Stores the points of an open or closed curve and samples it as cubic Bézier segments. Edits that
 * take an index check it, and the spacing where a position is placed, before changing anything,
 * then raise the version. Sample uses each segment's tangents to tell straight from curved and
 * calls Evaluate for the positions, which builds its control points from the same tangents.
 * Results are appended to the caller's lists.
 */
#include "engine/render/spline.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
std::string Describe(Vec2 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}
}  // namespace

const SplinePoint& Spline::At(int index) const {
    if (index < 0 || index >= GetPointCount())
        throw std::out_of_range("spline point " + std::to_string(index) + " of " +
                                std::to_string(GetPointCount()));
    return points_[static_cast<size_t>(index)];
}

SplinePoint& Spline::At(int index) {
    return const_cast<SplinePoint&>(static_cast<const Spline&>(*this).At(index));
}

void Spline::Clear() {
    points_.clear();
    ++version_;
}

// Tests the points now at index - 1 and index, which become the two neighbours once something is
// inserted there. Indices outside the list are skipped, so an end has one check, and `ignore`
// leaves out a point being moved.
void Spline::CheckSpacing(int index, Vec2 position, int ignore) const {
    for (int n : {index - 1, index}) {
        if (n < 0 || n >= GetPointCount() || n == ignore)
            continue;
        if (Vec2::Distance(points_[static_cast<size_t>(n)].position, position) < kMinPointDistance)
            throw std::invalid_argument("spline point " + Describe(position) +
                                        " is too close to its neighbour " +
                                        Describe(points_[static_cast<size_t>(n)].position));
    }
}

void Spline::InsertPointAt(int index, Vec2 position) {
    if (index < 0 || index > GetPointCount())
        throw std::out_of_range("cannot insert a spline point at " + std::to_string(index) +
                                " of " + std::to_string(GetPointCount()));
    CheckSpacing(index, position, -1);
    SplinePoint p;
    p.position = position;
    points_.insert(points_.begin() + index, p);
    ++version_;
}

void Spline::RemovePointAt(int index) {
    // Called for its throw alone: erasing at an index outside the list is undefined.
    At(index);
    points_.erase(points_.begin() + index);
    ++version_;
}

void Spline::SetPosition(int index, Vec2 position) {
    At(index);
    // Neighbours are index - 1 and index + 1; CheckSpacing looks at (i - 1, i).
    CheckSpacing(index, position, index);
    // Moving point 2 tests point 1 above and point 3 here, both before the write, so a throw
    // leaves the spline as it was.
    CheckSpacing(index + 1, position, index);
    At(index).position = position;
    ++version_;
}

void Spline::SetLeftTangent(int index, Vec2 tangent) {
    At(index).leftTangent = tangent;
    ++version_;
}

void Spline::SetRightTangent(int index, Vec2 tangent) {
    At(index).rightTangent = tangent;
    ++version_;
}

void Spline::SetHeight(int index, float height) {
    At(index).height = height;
    ++version_;
}

void Spline::SetTangentMode(int index, TangentMode mode) {
    At(index).mode = mode;
    ++version_;
}

void Spline::SetOpenEnded(bool open) {
    open_ = open;
    ++version_;
}

int Spline::segmentCount() const {
    const int n = GetPointCount();
    if (n < 2)
        return 0;
    // A closed spline adds the segment from the last point to the first: 4 points give 4 segments,
    // or 3 when open.
    return open_ ? n - 1 : n;
}

Vec2 Spline::OutTangent(const SplinePoint& p) const {
    switch (p.mode) {
        case TangentMode::Linear:
            return {};
        case TangentMode::Continuous:
            // The right tangent wins when set, otherwise the left is mirrored: right (2, 0) leaves
            // as (2, 0) and arrives as (-2, 0), whatever the left holds.
            return p.rightTangent.SqrLength() > 0 ? p.rightTangent : -p.leftTangent;
        case TangentMode::Broken:
            return p.rightTangent;
    }
    return {};
}

Vec2 Spline::InTangent(const SplinePoint& p) const {
    switch (p.mode) {
        case TangentMode::Linear:
            return {};
        case TangentMode::Continuous:
            return p.rightTangent.SqrLength() > 0 ? -p.rightTangent : p.leftTangent;
        case TangentMode::Broken:
            return p.leftTangent;
    }
    return {};
}

Vec2 Spline::Evaluate(int segment, float t) const {
    const int n = GetPointCount();
    if (segment < 0 || segment >= segmentCount())
        throw std::out_of_range("spline segment " + std::to_string(segment) + " of " +
                                std::to_string(segmentCount()));
    const SplinePoint& a = points_[static_cast<size_t>(segment)];
    const SplinePoint& b = points_[static_cast<size_t>((segment + 1) % n)];
    // Tangents are offsets from their point, so a zero one puts the control point on the point
    // itself.
    const Vec2 p0 = a.position, p1 = a.position + OutTangent(a);
    const Vec2 p2 = b.position + InTangent(b), p3 = b.position;
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void Spline::Sample(int detail, std::vector<Vec2>& out, std::vector<float>* heights) const {
    const int n = GetPointCount();
    if (n == 0)
        return;
    if (detail < 1)
        detail = 1;
    const int segments = segmentCount();
    if (segments == 0) {
        out.push_back(points_[0].position);
        if (heights)
            heights->push_back(points_[0].height);
        return;
    }
    for (int s = 0; s < segments; ++s) {
        const SplinePoint& a = points_[static_cast<size_t>(s)];
        const SplinePoint& b = points_[static_cast<size_t>((s + 1) % n)];
        // With both tangents zero the curve is the line between the points, so its start alone
        // suffices.
        const bool straight = OutTangent(a).SqrLength() == 0 && InTangent(b).SqrLength() == 0;
        const int pieces = straight ? 1 : detail;
        // Stops short of t = 1 because the next segment emits the shared point: detail 4 gives 0,
        // 0.25, 0.5 and 0.75.
        for (int k = 0; k < pieces; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(pieces);
            out.push_back(Evaluate(s, t));
            if (heights)
                heights->push_back(a.height + (b.height - a.height) * t);
        }
    }
    // An open spline still lacks its end, while a closed one leaves its first point unrepeated.
    // Three points with curved segments at detail 4 give 9 samples open, 12 closed.
    if (open_) {
        out.push_back(points_.back().position);
        if (heights)
            heights->push_back(points_.back().height);
    }
}

}  // namespace engine
