// The view of a grid: what is drawn, by part and colour (not pixels).
#include <gtest/gtest.h>

#include <cstdio>

#include "HostTestSupport.h"
#include "SvgView.h"
#include "Text.h"

namespace {

std::string rgb(std::uint16_t index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", ZcCmEntityColor::lookUpRGB(index) & 0xFFFFFFu);
  return text;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class GridViewTest : public ::testing::Test {
 protected:
  std::string viewOf(int visConstruction, int visFront, int visBack) {
    ZcDbDatabase db;
    hosttest::SampleGrid g{ZcGePoint3d(0, 0, 0), 100.0, 50.0, L"0", visBack, 41};
    const ZcDbObjectId id = hosttest::appendGrid(db, g);
    DynamicGridEnt* grid = nullptr;
    if (zcdbOpenObject(grid, id, ZcDb::kForWrite) == Zcad::eOk) {
      grid->setVisConstruction(visConstruction);
      grid->setVisFront(visFront);
      grid->close();
    }
    handle_ = host::hexText(id.handle().value());
    return host::drawingToSvg(host::drawModelSpace(&db));
  }
  hosttest::TestClasses classes_;
  std::string handle_;
};

TEST_F(GridViewTest, DrawsEachPartInItsColour) {
  const std::string svg = viewOf(1, 1, 1);
  EXPECT_EQ(count(svg, "<g data-handle=\"" + handle_ + "\" data-class=\"HostTestGrid\""), 1u);
  // Construction: colour index 0 (by block) in the foreground: two lines and
  // the label.
  EXPECT_EQ(count(svg, "<polyline data-color=\"0\" data-kind=\"polyline\""), 2u);
  EXPECT_NE(svg.find("points=\"0,0 100,0\" stroke=\"#FFFFFF\""), std::string::npos);
  EXPECT_NE(svg.find("<text data-color=\"0\""), std::string::npos);
  EXPECT_NE(svg.find(">Siatka ąę</text>"), std::string::npos);
  // Front: the three-point arc, anticlockwise and the short way round.
  EXPECT_NE(svg.find("<path data-color=\"41\" data-kind=\"arc\" d=\"M 0,0 A 36.25 36.25 0 0 0 0,50\" stroke=\"" +
                     rgb(41) + "\""),
            std::string::npos)
      << svg;
  // Back: a line, the spline's samples and the elliptical arc.
  EXPECT_NE(svg.find("<polyline data-color=\"142\" data-kind=\"polyline\" points=\"100,0 100,50\" stroke=\"" +
                     rgb(142) + "\""),
            std::string::npos);
  EXPECT_EQ(count(svg, "<polyline data-color=\"142\" data-kind=\"spline\""), 1u);
  EXPECT_EQ(count(svg, "<path data-color=\"142\" data-kind=\"ellipse\""), 1u);
}

TEST_F(GridViewTest, SwitchedOffPartsAreNotDrawn) {
  const struct {
    int construction, front, back;
    std::size_t colour0, colour41, colour142;
  } cases[] = {
      {1, 1, 0, 3, 1, 0},
      {0, 1, 1, 0, 1, 3},
      {0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string svg = viewOf(c.construction, c.front, c.back);
    EXPECT_EQ(count(svg, "data-color=\"0\""), c.colour0) << c.construction << c.front << c.back;
    EXPECT_EQ(count(svg, "data-color=\"41\""), c.colour41) << c.construction << c.front << c.back;
    EXPECT_EQ(count(svg, "data-color=\"142\""), c.colour142) << c.construction << c.front << c.back;
  }
}

TEST_F(GridViewTest, AnEmptyDrawingIsAnEmptyView) {
  ZcDbDatabase db;
  const std::string svg = host::drawingToSvg(host::drawModelSpace(&db));
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_EQ(count(svg, "<g "), 0u);
}

}  // namespace
