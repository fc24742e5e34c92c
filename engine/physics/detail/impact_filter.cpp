// Box2D asks for a time of impact for every contact of a fast or moving body with the static
// world once a step, whether or not the shapes can meet: a walker beside a ground made of many
// convex pieces has eight such contacts, most with pieces far below or beside it, and the root
// finder behind each costs more than the rest of the step. This definition takes the library's
// place (it calls its own through the symbol table, like the timer in quiet_timers.cpp) and
// answers "separated" at once when a bound proves the two shapes stay apart over the whole
// sweep; every other query goes to the library's own function. The world treats any answer
// but "touching" alike, so the play is the same, only cheaper.
#include "engine/physics/detail/impact_filter.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::physics_detail {

namespace {

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double s, Vec a) {
    return {s * a.x, s * a.y};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
Vec From(const b2Vec2& v) {
    return {v.x, v.y};
}

/// The cosine and sine of a body's angle. Single precision is plenty here: its rounding stays
/// far inside the margin.
struct TurnOf {
    double cos, sin;
};
TurnOf TurnOfAngle(float a0) {
    if (a0 == 0)
        return {1, 0};
    return {std::cos(a0), std::sin(a0)};
}

/// One side of the query: its core (the proxy's points, radius left out, as the library
/// measures it) relative to its centre of mass at the start pose, and where that centre goes
/// over [0, tMax].
class Side {
public:
    Side(const b2DistanceProxy& p, const b2Sweep& s, double tMax)
        : proxy(p),
          sweep(s),
          count(std::min<int>(p.m_count, b2_maxPolygonVertices)),
          center0(From(s.c0)),
          center1(center0 + tMax * (From(s.c) - center0)),
          turn(tMax * (static_cast<double>(s.a) - s.a0)),
          still(s.c0.x == s.c.x && s.c0.y == s.c.y && s.a0 == s.a) {}

    const b2DistanceProxy& proxy;
    const b2Sweep& sweep;
    const int count;
    const Vec center0, center1;  ///< centre of mass at the start and at tMax
    const double turn;           ///< rotation over [0, tMax], radians
    const bool still;            ///< the same pose throughout

    /// Core point `i` minus the centre of mass, at the start pose.
    Vec Arm(int i) {
        MakeArms();
        return arm_[i];
    }

    /// The core's farthest point from the centre of mass (the same at any angle).
    double Reach() {
        if (reach_ < 0) {
            const Vec lc = From(sweep.localCenter);
            double r2 = 0;
            for (int i = 0; i < count; ++i) {
                const Vec v = From(proxy.m_vertices[i]) - lc;
                r2 = std::max(r2, Dot(v, v));
            }
            reach_ = std::sqrt(r2);
        }
        return reach_;
    }

    /// Whether the side is a counter-clockwise polygon, as Box2D keeps them: only then are
    /// its faces' outward normals known.
    bool HasFaces() {
        if (count < 3)
            return false;
        MakeArms();
        double area = 0;
        for (int i = 0, j = count - 1; i < count; j = i++)
            area += arm_[j].x * arm_[i].y - arm_[j].y * arm_[i].x;
        return area > 0;
    }

    /// The lowest value of dot(n, x) over the core's points x at any time of the sweep
    /// (n of unit length). The normal is turned into the body's frame at the start pose, so
    /// the points are used as they are stored.
    double LowestAlong(Vec n) {
        MakeRotation();
        const Vec local{cos_ * n.x + sin_ * n.y, -sin_ * n.x + cos_ * n.y};
        double lowest = Dot(local, From(proxy.m_vertices[0]));
        for (int i = 1; i < count; ++i)
            lowest = std::min(lowest, Dot(local, From(proxy.m_vertices[i])));
        lowest -= Dot(local, From(sweep.localCenter));
        if (turn != 0) {
            // Turning moves a point at most reach × angle, and never beyond the reach.
            const double r = Reach();
            lowest = std::max(lowest - r * std::abs(turn), -r);
        }
        return std::min(Dot(n, center0), Dot(n, center1)) + lowest;
    }

private:
    void MakeRotation() {
        if (rotationMade_)
            return;
        rotationMade_ = true;
        const TurnOf turned = TurnOfAngle(sweep.a0);
        cos_ = turned.cos;
        sin_ = turned.sin;
    }

    void MakeArms() {
        if (armsMade_)
            return;
        armsMade_ = true;
        MakeRotation();
        const Vec lc = From(sweep.localCenter);
        for (int i = 0; i < count; ++i) {
            const Vec v = From(proxy.m_vertices[i]) - lc;
            arm_[i] = {cos_ * v.x - sin_ * v.y, sin_ * v.x + cos_ * v.y};
        }
    }

    bool rotationMade_ = false;
    double cos_ = 1, sin_ = 0;
    bool armsMade_ = false;
    double reach_ = -1;
    Vec arm_[b2_maxPolygonVertices];
};

/// Closest the two centres of mass come over the sweep (both move linearly in time).
double ClosestCenters(const Side& a, const Side& b) {
    const Vec d0 = a.center0 - b.center0;
    const Vec dv = (a.center1 - b.center1) - d0;
    const double vv = Dot(dv, dv);
    const double t = vv > 0 ? std::clamp(-Dot(d0, dv) / vv, 0.0, 1.0) : 0.0;
    const Vec d = d0 + t * dv;
    return std::sqrt(Dot(d, d));
}

/// The line of a still polygon's face: dot(normal, x) <= offset holds all over the polygon.
struct FaceLine {
    Vec normal;
    double offset;
};

bool FaceLineOf(Side& still, int i, FaceLine& line) {
    const Vec from = still.Arm(i);
    const Vec e = still.Arm(i + 1 == still.count ? 0 : i + 1) - from;
    const double len = std::sqrt(Dot(e, e));
    if (!(len > 0))
        return false;
    line.normal = (1 / len) * Vec{e.y, -e.x};
    line.offset = Dot(line.normal, still.center0 + from);
    return true;
}

/// The face line that last separated a pair and what it was made from, tried first: the same
/// contacts come back every step, mostly with the same static pieces where they were.
struct FaceMemo {
    const b2Vec2* a = nullptr;
    const b2Vec2* b = nullptr;
    bool onA = false;  ///< the face is one of a's, else one of b's
    int face = 0;
    b2Vec2 from, to, localCenter, center;  ///< the face's points and its polygon's pose
    float angle = 0;
    FaceLine line;

    bool Matches(const b2DistanceProxy& proxy, const b2Sweep& s) const {
        const b2Vec2* v = proxy.m_vertices;
        const int count = proxy.m_count;
        return s.c0.x == s.c.x && s.c0.y == s.c.y && s.a0 == s.a && face < count &&
               Same(v[face], from) && Same(v[face + 1 == count ? 0 : face + 1], to) &&
               Same(s.localCenter, localCenter) && Same(s.c0, center) && s.a0 == angle;
    }
    static bool Same(b2Vec2 p, b2Vec2 q) { return p.x == q.x && p.y == q.y; }
};
thread_local FaceMemo faceMemo[256];

std::atomic<bool> filterOn{true};

FaceMemo& MemoOf(const b2Vec2* a, const b2Vec2* b) {
    const auto key = reinterpret_cast<uintptr_t>(a) ^ (reinterpret_cast<uintptr_t>(b) >> 4);
    return faceMemo[(key ^ (key >> 8) ^ (key >> 16)) & 255];
}

/// The remembered face tried on its own, with no Side built: the pair's common case, where
/// the other side is the moving body and only its pose is new. The other side's points are
/// read afresh: a shape made where a destroyed one lived may share its address.
bool MemoFaceSeparates(const FaceMemo& memo, const b2TOIInput& input, double apart) {
    const b2DistanceProxy& other = memo.onA ? input.proxyB : input.proxyA;
    const b2Sweep& sweep = memo.onA ? input.sweepB : input.sweepA;
    const int count = std::min<int>(other.m_count, b2_maxPolygonVertices);
    const Vec n = memo.line.normal;
    const TurnOf turned = TurnOfAngle(sweep.a0);
    const double c = turned.cos, sn = turned.sin;
    const Vec local{c * n.x + sn * n.y, -sn * n.x + c * n.y};
    double lowest = Dot(local, From(other.m_vertices[0]));
    for (int i = 1; i < count; ++i)
        lowest = std::min(lowest, Dot(local, From(other.m_vertices[i])));
    const Vec lc = From(sweep.localCenter);
    lowest -= Dot(local, lc);
    const double turn = input.tMax * (static_cast<double>(sweep.a) - sweep.a0);
    if (turn != 0) {
        // Turning moves a point at most reach × angle, and never beyond the reach.
        double r2 = 0;
        for (int i = 0; i < count; ++i) {
            const Vec v = From(other.m_vertices[i]) - lc;
            r2 = std::max(r2, Dot(v, v));
        }
        const double reach = std::sqrt(r2);
        lowest = std::max(lowest - reach * std::abs(turn), -reach);
    }
    const Vec center0 = From(sweep.c0);
    const Vec center1 = center0 + static_cast<double>(input.tMax) * (From(sweep.c) - center0);
    return std::min(Dot(n, center0), Dot(n, center1)) + lowest - memo.line.offset > apart;
}

/// Whether some face of a still side has the other side beyond `apart` all through the
/// sweep; remembers the face found.
bool SomeFaceSeparates(Side& a, Side& b, double apart, FaceMemo& memo) {
    for (const bool onA : {true, false}) {
        Side& still = onA ? a : b;
        Side& other = onA ? b : a;
        if (!still.still || !still.HasFaces())
            continue;
        for (int i = 0; i < still.count; ++i) {
            FaceLine line;
            if (FaceLineOf(still, i, line) &&
                other.LowestAlong(line.normal) - line.offset > apart) {
                const b2Vec2* v = still.proxy.m_vertices;
                memo = {a.proxy.m_vertices,
                        b.proxy.m_vertices,
                        onA,
                        i,
                        v[i],
                        v[i + 1 == still.count ? 0 : i + 1],
                        still.sweep.localCenter,
                        still.sweep.c0,
                        still.sweep.a0,
                        line};
                return true;
            }
        }
    }
    return false;
}

using ImpactFunction = void (*)(b2TOIOutput*, const b2TOIInput*);

ImpactFunction LibraryImpact() {
    static const ImpactFunction fn = [] {
        void* sym = dlsym(RTLD_NEXT, "_Z14b2TimeOfImpactP11b2TOIOutputPK10b2TOIInput");
        if (!sym) {
            std::fprintf(stderr, "physics: Box2D's b2TimeOfImpact was not found (%s)\n", dlerror());
            std::abort();
        }
        return reinterpret_cast<ImpactFunction>(sym);
    }();
    return fn;
}

}  // namespace

bool ProvablyApart(const b2TOIInput& input) {
    if (input.proxyA.m_count == 0 || input.proxyB.m_count == 0)
        return false;
    // The library reports a touch only once the cores come within this distance; the margin
    // lies far above any rounding of its single-precision arithmetic.
    const double totalRadius =
        static_cast<double>(input.proxyA.m_radius) + static_cast<double>(input.proxyB.m_radius);
    const double touch =
        std::max<double>(b2_linearSlop, totalRadius - 3.0 * b2_linearSlop) + 0.25 * b2_linearSlop;
    const double apart = touch + 0.25 * b2_linearSlop;
    FaceMemo& memo = MemoOf(input.proxyA.m_vertices, input.proxyB.m_vertices);
    if (memo.a == input.proxyA.m_vertices && memo.b == input.proxyB.m_vertices &&
        memo.Matches(memo.onA ? input.proxyA : input.proxyB,
                     memo.onA ? input.sweepA : input.sweepB) &&
        MemoFaceSeparates(memo, input, apart))
        return true;
    Side a(input.proxyA, input.sweepA, input.tMax);
    Side b(input.proxyB, input.sweepB, input.tMax);
    if ((a.still || b.still) && SomeFaceSeparates(a, b, apart, memo))
        return true;
    return ClosestCenters(a, b) - a.Reach() - b.Reach() > apart;
}

void LibraryTimeOfImpact(b2TOIOutput* output, const b2TOIInput* input) {
    LibraryImpact()(output, input);
}

void UseImpactFilter(bool on) {
    filterOn.store(on, std::memory_order_relaxed);
}

}  // namespace engine::physics_detail

void b2TimeOfImpact(b2TOIOutput* output, const b2TOIInput* input) {
    using namespace engine::physics_detail;
    if (filterOn.load(std::memory_order_relaxed) && ProvablyApart(*input)) {
        output->state = b2TOIOutput::e_separated;
        output->t = input->tMax;
        return;
    }
    LibraryTimeOfImpact(output, input);
}
