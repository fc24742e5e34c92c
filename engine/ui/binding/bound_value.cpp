/*
 * Converts bound values to text, numbers and flags for widgets and comparisons. Conversions
 * without a sensible result return an empty optional, so callers can tell "no number" from zero.
 */
#include "engine/ui/binding/bound_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
std::string FormatNumber(double d) {
    // Whole numbers below 1e15 print without a fraction or exponent, so 3.0 gives "3" and 1234567
    // stays exact, where %.6g would give "1.23457e+06". Other values keep six significant digits,
    // which also hides float noise: 0.1f widened to double prints as "0.1".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", d);
    return buf;
}
}  // namespace

std::string ToDisplayString(const BoundValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(double d) const { return FormatNumber(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const AssetRef& r) const { return r.empty() ? "" : r.ToString(); }
        std::string operator()(const Color& c) const {
            return "(" + FormatNumber(c.r) + ", " + FormatNumber(c.g) + ", " + FormatNumber(c.b) +
                   ", " + FormatNumber(c.a) + ")";
        }
        std::string operator()(const Vec2& p) const {
            return "(" + FormatNumber(p.x) + ", " + FormatNumber(p.y) + ")";
        }
        std::string operator()(const Vec3& p) const {
            return "(" + FormatNumber(p.x) + ", " + FormatNumber(p.y) + ", " + FormatNumber(p.z) +
                   ")";
        }
        std::string operator()(const ContextPtr&) const { return {}; }
    };
    return std::visit(Visitor{}, v);
}

std::optional<double> AsNumber(const BoundValue& v) {
    if (auto* b = std::get_if<bool>(&v))
        return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int>(&v))
        return *i;
    if (auto* d = std::get_if<double>(&v))
        return *d;
    if (auto* s = std::get_if<std::string>(&v)) {
        if (s->empty())
            return std::nullopt;
        char* end = nullptr;
        double d = std::strtod(s->c_str(), &end);
        // The whole text must be consumed: "12" gives 12, "12px" gives nothing.
        if (end && *end == '\0')
            return d;
    }
    return std::nullopt;
}

std::optional<bool> AsBool(const BoundValue& v) {
    if (auto* b = std::get_if<bool>(&v))
        return *b;
    // Texts are left out on purpose of the truth test: "1" has a number but no flag. The
    // dereference holds because AsNumber always returns a value for int and double.
    if (std::holds_alternative<int>(v) || std::holds_alternative<double>(v))
        return *AsNumber(v) != 0;
    return std::nullopt;
}

const char* BoundKindName(const BoundValue& v) {
    // Indexed by the variant's alternative, so the names must stay in the order of the BoundValue
    // types, with one entry for each.
    static const char* const kNames[] = {"nothing", "bool",   "int",  "number", "string",
                                         "asset",   "colour", "vec2", "vec3",   "context"};
    return kNames[v.index()];
}

}  // namespace engine
