// A grid's construction lies in the plane of its base point: moving the base
// point by any (dx, dy, dz) moves every named point and every drawn
// primitive of every garment by exactly that, and prints nothing new.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/GridTesting.h"
#include "tests/support/Garments.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace {

using garments::Garment;

// What one drawing of a garment at one base point leaves behind: its named points, the owned
// recording of every primitive drawn, and the command-line text printed while it was drawn.
struct Drawn {
  NamedPoints points;
  std::unique_ptr<ZcGiRecordingWorldDraw> draw;
  std::wstring printed;
};

// The first take empties whatever earlier tests printed, and the second drops what setting the
// measurements printed, so `printed` holds only what moving the base point, drawing and reading
// the points print.
Drawn drawAt(const Garment& g, const ZcGePoint3d& base) {
  zcCommandLineTake();
  auto grid = garments::newGrid(g);
  grid->setMeasurements(garments::shippedMeasurements(g));
  zcCommandLineTake();  // the defaults reader's own lines, if any
  grid->setBasePoint(base);
  Drawn out;
  out.draw = std::make_unique<ZcGiRecordingWorldDraw>();
  grid->worldDraw(out.draw.get());
  out.points = grid_testing::pointsOf(*grid);
  out.printed = zcCommandLineTake();
  return out;
}

// Coordinates and sizes agree to 1e-9 of the garment's scale.
class Comparer {
 public:
  // The tolerance grows with the garment's size: a scale of 1000 allows 1e-6.
  Comparer(const ZcGeVector3d& shift, double scale, std::string where)
      : shift_(shift), tol_(1e-9 * scale), where_(std::move(where)) {}

  void moved(const ZcGePoint3d& a, const ZcGePoint3d& b, const std::string& what) const {
    EXPECT_LE(b.distanceTo(a + shift_), tol_) << where_ << " " << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                            << ") went to (" << b.x << ", " << b.y << ", " << b.z << ")";
  }
  void same(double a, double b, const std::string& what) const {
    EXPECT_LE(std::fabs(a - b), tol_) << where_ << " " << what << ": " << a << " against " << b;
  }
  // Vectors such as tangents do not move under a translation, so they are held to a relative bound
  // instead of the shift's scale; max(1, length) keeps zero vectors to an absolute 1e-9.
  void same(const ZcGeVector3d& a, const ZcGeVector3d& b, const std::string& what) const {
    EXPECT_LE((a - b).length(), 1e-9 * std::max(1.0, a.length())) << where_ << " " << what;
  }

 private:
  ZcGeVector3d shift_;
  double tol_;
  std::string where_;
};

void expectPrimitiveMoved(const Comparer& c, const ZcGiPrimitive& a, const ZcGiPrimitive& b, const std::string& what) {
  // The kind and the point counts are asserted, not just expected, so the loops below never index
  // past the shorter array; a failed ASSERT leaves only this function.
  ASSERT_EQ(a.kind, b.kind) << what;
  EXPECT_EQ(a.traits.colorIndex, b.traits.colorIndex) << what;
  ASSERT_EQ(a.points.length(), b.points.length()) << what;
  for (int i = 0; i < a.points.length(); ++i) c.moved(a.points[i], b.points[i], what + " point");
  ASSERT_EQ(a.fitPoints.length(), b.fitPoints.length()) << what;
  for (int i = 0; i < a.fitPoints.length(); ++i) c.moved(a.fitPoints[i], b.fitPoints[i], what + " fit point");
  // A three-point arc keeps its points only; one by centre keeps the rest.
  if (a.radius > 0.0 || a.kind == ZcGiPrimitive::kEllipticalArc) {
    c.moved(a.center, b.center, what + " centre");
    c.same(a.radius, b.radius, what + " radius");
    c.same(a.startAngle, b.startAngle, what + " start angle");
    c.same(a.endAngle, b.endAngle, what + " end angle");
    c.same(a.majorAxis, b.majorAxis, what + " major axis");
  }
  // Text keeps its insertion point apart from `points`, so its position and string are compared
  // here.
  if (a.kind == ZcGiPrimitive::kText) {
    c.moved(a.position, b.position, what + " position");
    EXPECT_EQ(a.text.str(), b.text.str()) << what;
  }
  // Tangents are compared for every kind; they must come back unchanged, not shifted.
  c.same(a.startTangent, b.startTangent, what + " start tangent");
  c.same(a.endTangent, b.endTangent, what + " end tangent");
}

class GarmentTranslation : public ::testing::TestWithParam<Garment> {
 protected:
  garments::Registered registered_;
};

TEST_P(GarmentTranslation, MovesEveryPointAndPrimitiveWithTheBasePoint) {
  const Garment& g = GetParam();
  const ZcGePoint3d from(0.0, 0.0, 0.0);
  const Drawn at = drawAt(g, from);
  ASSERT_GT(at.points.size(), 0);
  ASSERT_GT(at.draw->primitives().size(), 0u);
  double scale = 1.0;
  // The scale is the farthest named point from the origin, at least 1.
  for (const auto& [name, p] : at.points.points()) scale = std::max(scale, p.asVector().length());

  // The shifts include one along z alone and one within the plane alone, so each axis is exercised
  // on its own as well as mixed.
  const ZcGeVector3d shifts[] = {{-300.0, 420.0, 5.0}, {0.0, 0.0, 5.0}, {1234.5, -987.25, -70.0}, {250.0, 125.0, 0.0}};
  for (const ZcGeVector3d& shift : shifts) {
    std::ostringstream where;
    where << g.name << " moved by (" << shift.x << ", " << shift.y << ", " << shift.z << ")";
    // The tolerance widens with the shift: a scale of 800 and a shift of (0, 0, 5) give 805, so
    // 8.05e-7.
    const Comparer c(shift, scale + shift.length(), where.str());
    const Drawn moved = drawAt(g, from + shift);
    // Moving must print exactly the same lines, so a warning that appears only at some base point
    // fails here.
    EXPECT_EQ(grid_testing::narrow(CString(moved.printed)), grid_testing::narrow(CString(at.printed))) << where.str();
    EXPECT_EQ(moved.draw->rejectedCount(), at.draw->rejectedCount()) << where.str();
    ASSERT_EQ(moved.points.size(), at.points.size()) << where.str();
    for (const auto& [name, p] : at.points.points()) {
      ASSERT_TRUE(moved.points.hasPoint(name)) << where.str() << " lost " << grid_testing::narrow(name);
      c.moved(p, moved.points.getPoint(name), grid_testing::narrow(name));
    }
    const auto& before = at.draw->primitives();
    const auto& after = moved.draw->primitives();
    ASSERT_EQ(before.size(), after.size()) << where.str();
    // Primitives are paired by index, so the move must keep the draw order as well as the count.
    for (std::size_t i = 0; i < before.size(); ++i)
      expectPrimitiveMoved(c, before[i], after[i], "primitive " + std::to_string(i));
  }
}

// One test runs for each garment in garments::kAll, named after it.
INSTANTIATE_TEST_SUITE_P(AllGarments, GarmentTranslation, ::testing::ValuesIn(garments::kAll),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
