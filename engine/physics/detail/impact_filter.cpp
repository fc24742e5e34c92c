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

/// One side of the query: its core (the proxy's points, radius left out, as the library
/// measures it) relative to its centre of mass at the start pose, and where that centre goes
/// over [0, tMax].
struct Side {
    const b2DistanceProxy& proxy;
    int count;
    Vec center0, center1;            ///< centre of mass at the start and at tMax
    double turn;                     ///< rotation over [0, tMax], radians
    bool still;                      ///< the same pose throughout
    double reach = -1;               ///< farthest core point from the centre of mass, once asked
    Vec arm[b2_maxPolygonVertices];  ///< each core point minus the centre, at the start pose

    Side(const b2DistanceProxy& p, const b2Sweep& s, double tMax)
        : proxy(p),
          count(std::min<int>(p.m_count, b2_maxPolygonVertices)),
          center0(From(s.c0)),
          center1(center0 + tMax * (From(s.c) - center0)),
          turn(tMax * (static_cast<double>(s.a) - s.a0)),
          still(s.c0.x == s.c.x && s.c0.y == s.c.y && s.a0 == s.a) {
        const double c = s.a0 == 0 ? 1.0 : std::cos(static_cast<double>(s.a0));
        const double sn = s.a0 == 0 ? 0.0 : std::sin(static_cast<double>(s.a0));
        const Vec lc = From(s.localCenter);
        for (int i = 0; i < count; ++i) {
            const Vec v = From(p.m_vertices[i]) - lc;
            arm[i] = {c * v.x - sn * v.y, sn * v.x + c * v.y};
        }
    }

    double Reach() {
        if (reach < 0) {
            double r2 = 0;
            for (int i = 0; i < count; ++i)
                r2 = std::max(r2, Dot(arm[i], arm[i]));
            reach = std::sqrt(r2);
        }
        return reach;
    }

    /// The lowest value of dot(n, x) over the core's points x at any time of the sweep
    /// (n of unit length).
    double LowestAlong(Vec n) {
        double lowest = Dot(n, arm[0]);
        for (int i = 1; i < count; ++i)
            lowest = std::min(lowest, Dot(n, arm[i]));
        if (turn != 0) {
            // Turning moves a point at most reach × angle, and never beyond the reach.
            const double r = Reach();
            lowest = std::max(lowest - r * std::abs(turn), -r);
        }
        return std::min(Dot(n, center0), Dot(n, center1)) + lowest;
    }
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

/// Whether face `i` of a still side's polygon (counter-clockwise, as Box2D keeps them) has
/// the other side's core beyond `apart` all through the sweep.
bool FaceSeparates(const Side& still, int i, Side& other, double apart) {
    const Vec from = still.arm[i];
    const Vec e = still.arm[i + 1 == still.count ? 0 : i + 1] - from;
    const double len = std::sqrt(Dot(e, e));
    if (!(len > 0))
        return false;
    const Vec normal = (1 / len) * Vec{e.y, -e.x};
    return other.LowestAlong(normal) - Dot(normal, still.center0 + from) > apart;
}

/// The face that last separated a pair, tried first: the same contacts come back every step.
struct FaceMemo {
    const b2Vec2* still = nullptr;
    const b2Vec2* other = nullptr;
    int face = 0;
};
thread_local FaceMemo faceMemo[256];

std::atomic<bool> filterOn{true};

FaceMemo& MemoOf(const b2Vec2* still, const b2Vec2* other) {
    const auto key = reinterpret_cast<uintptr_t>(still) ^ (reinterpret_cast<uintptr_t>(other) >> 4);
    return faceMemo[(key ^ (key >> 8) ^ (key >> 16)) & 255];
}

bool AnyFaceSeparates(const Side& still, Side& other, double apart) {
    const int n = still.count;
    if (n < 3)
        return false;
    double area = 0;
    for (int i = 0, j = n - 1; i < n; j = i++)
        area += still.arm[j].x * still.arm[i].y - still.arm[j].y * still.arm[i].x;
    if (!(area > 0))
        return false;  // not a counter-clockwise polygon: no face to trust
    FaceMemo& memo = MemoOf(still.proxy.m_vertices, other.proxy.m_vertices);
    const bool known = memo.still == still.proxy.m_vertices && memo.other == other.proxy.m_vertices;
    if (known && memo.face < n && FaceSeparates(still, memo.face, other, apart))
        return true;
    for (int i = 0; i < n; ++i) {
        if (known && i == memo.face)
            continue;
        if (FaceSeparates(still, i, other, apart)) {
            memo = {still.proxy.m_vertices, other.proxy.m_vertices, i};
            return true;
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
    Side a(input.proxyA, input.sweepA, input.tMax);
    Side b(input.proxyB, input.sweepB, input.tMax);
    if (a.count == 0 || b.count == 0)
        return false;
    // The library reports a touch only once the cores come within this distance; the margin
    // lies far above any rounding of its single-precision arithmetic.
    const double totalRadius =
        static_cast<double>(input.proxyA.m_radius) + static_cast<double>(input.proxyB.m_radius);
    const double touch =
        std::max<double>(b2_linearSlop, totalRadius - 3.0 * b2_linearSlop) + 0.25 * b2_linearSlop;
    const double apart = touch + 2.0 * b2_linearSlop;
    if (a.still && AnyFaceSeparates(a, b, apart))
        return true;
    if (b.still && AnyFaceSeparates(b, a, apart))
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
