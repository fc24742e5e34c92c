#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

/// How a control point shapes the curve through it.
enum class TangentMode {
    Linear = 0,      ///< straight segments meet at a corner; tangents are ignored
    Continuous = 1,  ///< a smooth curve: the left tangent mirrors the right one
    Broken = 2,      ///< both tangents as given, so the curve may kink
};

/// A control point: position, tangents relative to it, and a thickness factor.
struct SplinePoint {
    Vec2 position;
    Vec2 leftTangent;
    Vec2 rightTangent;
    float height = 1;
    TangentMode mode = TangentMode::Linear;
};

/// An ordered list of control points joined by cubic curves, open or closed, in the owner's
/// local space (world units).
class Spline {
public:
    /// Neighbouring points closer than this are refused.
    static constexpr float kMinPointDistance = 0.005f;

    int GetPointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<SplinePoint>& points() const { return points_; }
    void Clear();
    /// Inserts a point at `index` (0..count). Throws std::out_of_range for a bad index and
    /// std::invalid_argument when it lies too close to a neighbour.
    void InsertPointAt(int index, Vec2 position);
    void RemovePointAt(int index);

    Vec2 GetPosition(int index) const { return At(index).position; }
    Vec2 GetLeftTangent(int index) const { return At(index).leftTangent; }
    Vec2 GetRightTangent(int index) const { return At(index).rightTangent; }
    float GetHeight(int index) const { return At(index).height; }
    TangentMode GetTangentMode(int index) const { return At(index).mode; }
    /// Throws std::invalid_argument when the new position lies too close to a neighbour.
    void SetPosition(int index, Vec2 position);
    void SetLeftTangent(int index, Vec2 tangent);
    void SetRightTangent(int index, Vec2 tangent);
    void SetHeight(int index, float height);
    void SetTangentMode(int index, TangentMode mode);

    bool isOpenEnded() const { return open_; }
    void SetOpenEnded(bool open);

    /// Grows with every change, so shapes know when to rebuild.
    uint32_t version() const { return version_; }

    /// Point on segment `segment` (from point i to point i + 1, the last one of a closed
    /// spline back to point 0) at t in 0..1.
    Vec2 Evaluate(int segment, float t) const;
    int segmentCount() const;
    /// Appends the curve sampled with `detail` pieces per curved segment (straight segments
    /// take one), with the height at each sample. A closed spline does not repeat its first
    /// point at the end.
    void Sample(int detail, std::vector<Vec2>& points, std::vector<float>* heights) const;

private:
    const SplinePoint& At(int index) const;
    SplinePoint& At(int index);
    void CheckSpacing(int index, Vec2 position, int ignore) const;
    Vec2 OutTangent(const SplinePoint& p) const;
    Vec2 InTangent(const SplinePoint& p) const;

    std::vector<SplinePoint> points_;
    bool open_ = false;
    uint32_t version_ = 1;
};

}  // namespace engine
