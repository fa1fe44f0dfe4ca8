// SPLINE: a B-spline from its degree, knots, control points and weights,
// or, without control points, the cubic through its fit points; written as
// lines (a polygon when closed) through points on the curve, as finely as
// the curve rule asks.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "dxf/converters.h"
#include "dxf/curve_rule.h"
#include "dxf/splines.h"
#include "dxf/entity_fields.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"

namespace dxf {
namespace {

constexpr int kClosed = 1;
constexpr int kMaxDegree = 16;
// Halvings of one knot span at most; the first ones are always taken.
constexpr int kMaxDepth = 14;
constexpr int kMinDepth = 2;
// More control or fit points than this are not read.
constexpr std::size_t kMaxPoints = 1 << 20;
// Fit points beyond this many are joined by lines: the interpolation's
// system grows with their square.
constexpr int kMaxInterpolated = 200;

struct SplineData {
  std::vector<Vec3> control, fit;
  std::vector<double> knots, weights;
  bool failed = false;
};

SplineData data;

struct Spline : EntityCommon {
  int flags = 0;
  int degree = 3;
};

template <class T>
void Add(std::vector<T>& to, const T& value) {
  if (data.failed || to.size() >= kMaxPoints) return;
  try {
    to.push_back(value);
  } catch (const std::bad_alloc&) {
    data.failed = true;
  }
}

template <int Which, int Axis>
void StorePoint(Spline&, const GroupValue& v) {
  std::vector<Vec3>& points = Which == 0 ? data.control : data.fit;
  if (Axis == 0) {
    Add(points, Vec3{v.number, 0.0, 0.0});
    return;
  }
  if (points.empty()) Add(points, Vec3{0.0, 0.0, 0.0});
  if (points.empty()) return;
  (Axis == 1 ? points.back().y : points.back().z) = v.number;
}

void Ignore(Spline&, const GroupValue&) {}

constexpr Field<Spline> kSplineFields[] = {
    {70, Read::Int, [](Spline& s, const GroupValue& v) { s.flags = v.integer; }},
    {71, Read::Int, [](Spline& s, const GroupValue& v) { s.degree = v.integer; }},
    {40, Read::Float, [](Spline&, const GroupValue& v) { Add(data.knots, v.number); }},
    {41, Read::Float, [](Spline&, const GroupValue& v) { Add(data.weights, v.number); }},
    {10, Read::Scaled, StorePoint<0, 0>},
    {20, Read::Scaled, StorePoint<0, 1>},
    {30, Read::Scaled, StorePoint<0, 2>},
    {11, Read::Scaled, StorePoint<1, 0>},
    {21, Read::Scaled, StorePoint<1, 1>},
    {31, Read::Scaled, StorePoint<1, 2>},
    // Counts (the points themselves tell), tolerances and end tangents.
    {72, Read::Skip, Ignore}, {73, Read::Skip, Ignore}, {74, Read::Skip, Ignore},
    {42, Read::Skip, Ignore}, {43, Read::Skip, Ignore}, {44, Read::Skip, Ignore},
    {12, Read::Skip, Ignore}, {22, Read::Skip, Ignore}, {32, Read::Skip, Ignore},
    {13, Read::Skip, Ignore}, {23, Read::Skip, Ignore}, {33, Read::Skip, Ignore},
};
constexpr auto kSplineTable = MakeFieldTable("*** Spline: %d %f\n", "Spline", kLayer | kExtrusion, kSplineFields);

// A B-spline of degree p over knots, with weights (all 1 when empty).
class BSpline {
 public:
  BSpline(int degree, const std::vector<Vec3>& control, const std::vector<double>& knots,
          const std::vector<double>& weights)
      : p_(degree), control_(control), knots_(knots), weights_(weights) {}

  Vec3 At(double t) const {
    const int n = static_cast<int>(control_.size());
    int span = p_;
    while (span < n - 1 && t >= knots_[static_cast<std::size_t>(span + 1)]) ++span;
    double x[kMaxDegree + 1][4];
    for (int j = 0; j <= p_; ++j) {
      const std::size_t i = static_cast<std::size_t>(span - p_ + j);
      const double w = weights_.empty() ? 1.0 : weights_[i];
      x[j][0] = control_[i].x * w;
      x[j][1] = control_[i].y * w;
      x[j][2] = control_[i].z * w;
      x[j][3] = w;
    }
    // de Boor's recursion.
    for (int r = 1; r <= p_; ++r) {
      for (int j = p_; j >= r; --j) {
        const double lo = knots_[static_cast<std::size_t>(span - p_ + j)];
        const double hi = knots_[static_cast<std::size_t>(span + 1 + j - r)];
        const double a = hi > lo ? (t - lo) / (hi - lo) : 0.0;
        for (int k = 0; k < 4; ++k) x[j][k] = (1.0 - a) * x[j - 1][k] + a * x[j][k];
      }
    }
    const double w = x[p_][3] != 0.0 ? x[p_][3] : 1.0;
    return {x[p_][0] / w, x[p_][1] / w, x[p_][2] / w};
  }

 private:
  int p_;
  const std::vector<Vec3>& control_;
  const std::vector<double>& knots_;
  const std::vector<double>& weights_;
};

double Distance2(const Vec3& a, const Vec3& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Whether the chord from a to b stays within the curve rule of the curve
// through m: with s the distance of m from the chord and c the chord's
// length, the circle through the three has radius c^2 / 8s + s / 2, and
// s <= tolerance * radius.
bool Flat(const Vec3& a, const Vec3& m, const Vec3& b) {
  const double c2 = Distance2(a, b);
  Vec3 d = {b.x - a.x, b.y - a.y, b.z - a.z};
  const Vec3 e = {m.x - a.x, m.y - a.y, m.z - a.z};
  double s2;
  if (c2 == 0.0) {
    s2 = Distance2(a, m);
  } else {
    const double along = (e.x * d.x + e.y * d.y + e.z * d.z) / c2;
    d = {e.x - along * d.x, e.y - along * d.y, e.z - along * d.z};
    s2 = d.x * d.x + d.y * d.y + d.z * d.z;
  }
  return s2 * (1.0 - kCurveTolerance / 2.0) <= kCurveTolerance * c2 / 8.0;
}

void Flatten(const BSpline& s, double t0, const Vec3& p0, double t1, const Vec3& p1, int depth,
             std::vector<Vec3>& out) {
  const double tm = (t0 + t1) / 2.0;
  const Vec3 pm = s.At(tm);
  if (depth >= kMaxDepth || (depth >= kMinDepth && Flat(p0, pm, p1) && Flat(p0, s.At((t0 + tm) / 2), pm) &&
                             Flat(pm, s.At((tm + t1) / 2), p1))) {
    out.push_back(p1);
    return;
  }
  Flatten(s, t0, p0, tm, pm, depth + 1, out);
  Flatten(s, tm, pm, t1, p1, depth + 1, out);
}

// The cubic through the fit points (chord-length parameters, averaged
// knots): its control points and knots.
bool Interpolate(const std::vector<Vec3>& fit, int* degree, std::vector<Vec3>* control, std::vector<double>* knots) {
  const int n = static_cast<int>(fit.size());
  if (n < 2 || n > kMaxInterpolated) return false;
  const int p = std::min(3, n - 1);
  std::vector<double> u(static_cast<std::size_t>(n), 0.0);
  double total = 0.0;
  for (int i = 1; i < n; ++i) total += std::sqrt(Distance2(fit[static_cast<std::size_t>(i)], fit[static_cast<std::size_t>(i - 1)]));
  if (!(total > 0.0)) return false;
  for (int i = 1; i < n; ++i)
    u[static_cast<std::size_t>(i)] =
        u[static_cast<std::size_t>(i - 1)] + std::sqrt(Distance2(fit[static_cast<std::size_t>(i)], fit[static_cast<std::size_t>(i - 1)])) / total;
  u[static_cast<std::size_t>(n - 1)] = 1.0;
  knots->assign(static_cast<std::size_t>(n + p + 1), 0.0);
  for (int j = 1; j < n - p; ++j) {
    double sum = 0.0;
    for (int i = j; i < j + p; ++i) sum += u[static_cast<std::size_t>(i)];
    (*knots)[static_cast<std::size_t>(j + p)] = sum / p;
  }
  for (int j = 0; j <= p; ++j) (*knots)[static_cast<std::size_t>(n + j)] = 1.0;
  // The basis functions at each parameter form a banded system: solved by
  // elimination without pivoting (it is totally positive).
  std::vector<std::vector<double>> a(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
  std::vector<Vec3> unit(static_cast<std::size_t>(n), Vec3{0, 0, 0});
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      std::fill(unit.begin(), unit.end(), Vec3{0, 0, 0});
      unit[static_cast<std::size_t>(c)] = {1.0, 0, 0};
      a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = BSpline(p, unit, *knots, {}).At(u[static_cast<std::size_t>(r)]).x;
    }
  }
  *control = fit;
  for (int k = 0; k < n; ++k) {
    const double pivot = a[static_cast<std::size_t>(k)][static_cast<std::size_t>(k)];
    if (!(std::fabs(pivot) > 1e-300)) return false;
    for (int r = k + 1; r < n; ++r) {
      const double f = a[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] / pivot;
      if (f == 0.0) continue;
      for (int c = k; c < n; ++c) a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] -= f * a[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)];
      Vec3& v = (*control)[static_cast<std::size_t>(r)];
      const Vec3& w = (*control)[static_cast<std::size_t>(k)];
      v = {v.x - f * w.x, v.y - f * w.y, v.z - f * w.z};
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    Vec3 v = (*control)[static_cast<std::size_t>(k)];
    for (int c = k + 1; c < n; ++c) {
      const double f = a[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)];
      const Vec3& w = (*control)[static_cast<std::size_t>(c)];
      v = {v.x - f * w.x, v.y - f * w.y, v.z - f * w.z};
    }
    const double pivot = a[static_cast<std::size_t>(k)][static_cast<std::size_t>(k)];
    (*control)[static_cast<std::size_t>(k)] = {v.x / pivot, v.y / pivot, v.z / pivot};
  }
  *degree = p;
  return true;
}

bool Valid(int degree, const std::vector<Vec3>& control, const std::vector<double>& knots,
           const std::vector<double>& weights) {
  if (degree < 1 || degree > kMaxDegree) return false;
  const std::size_t n = control.size();
  if (n < static_cast<std::size_t>(degree) + 1 || knots.size() != n + static_cast<std::size_t>(degree) + 1) return false;
  if (!weights.empty() && weights.size() != n) return false;
  for (double w : weights)
    if (!(w > 0.0)) return false;
  for (std::size_t i = 1; i < knots.size(); ++i)
    if (knots[i] < knots[i - 1]) return false;
  return knots[static_cast<std::size_t>(degree)] < knots[n];
}

void WritePoints(const std::vector<Vec3>& points, bool closed) {
  if (closed) {
    const int count = static_cast<int>(points.size()) - (points.size() > 1 && Distance2(points.front(), points.back()) == 0.0);
    if (count < 3) {
      ShowStatus("*** Closed spline of %d points: not written\n", count);
      return;
    }
    WritePolygon(count, points.data());
    return;
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) WriteLine(points[i], points[i + 1]);
}

void Clear() {
  data.control.clear();
  data.fit.clear();
  data.knots.clear();
  data.weights.clear();
  data.failed = false;
}

}  // namespace

bool SplinePoints(int degree, const std::vector<Vec3>& control, const std::vector<double>& knots,
                  const std::vector<double>& weights, std::vector<Vec3>* points) {
  if (!Valid(degree, control, knots, weights)) return false;
  const BSpline curve(degree, control, knots, weights);
  const std::size_t n = control.size();
  points->push_back(curve.At(knots[static_cast<std::size_t>(degree)]));
  for (std::size_t i = static_cast<std::size_t>(degree); i < n; ++i) {
    const double t0 = knots[i], t1 = knots[i + 1];
    if (t1 <= t0) continue;
    Flatten(curve, t0, curve.At(t0), t1, curve.At(t1), 0, *points);
  }
  // The end of a clamped curve is its last control point, exactly.
  if (std::count(knots.end() - degree - 1, knots.end(), knots.back()) == degree + 1) points->back() = control.back();
  return true;
}

void HandleSpline() {
  Clear();
  Spline s;
  if (!ReadFields(s, kSplineTable)) return;
  try {
    int degree = s.degree;
    std::vector<Vec3> interpolated;
    std::vector<double> interpolatedKnots;
    const std::vector<Vec3>* control = &data.control;
    const std::vector<double>* knots = &data.knots;
    const std::vector<double>* weights = &data.weights;
    static const std::vector<double> kNoWeights;
    if (data.control.empty() && data.fit.size() > static_cast<std::size_t>(kMaxInterpolated)) {
      WritePoints(data.fit, (s.flags & kClosed) != 0);
      Clear();
      return;
    }
    if (data.control.empty() && Interpolate(data.fit, &degree, &interpolated, &interpolatedKnots)) {
      control = &interpolated;
      knots = &interpolatedKnots;
      weights = &kNoWeights;
    }
    std::vector<Vec3> points;
    if (data.failed || !SplinePoints(degree, *control, *knots, *weights, &points)) {
      ShowStatus("*** Spline of degree %d with %zu control points and %zu knots: not written\n", degree,
                 control->size(), knots->size());
      return;
    }
    WritePoints(points, (s.flags & kClosed) != 0);
  } catch (const std::bad_alloc&) {
    ShowStatus("Allocation failed");
  }
  Clear();
}

}  // namespace dxf
