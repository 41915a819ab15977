// The view of a grid: what is drawn, by part and colour (not pixels).
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "HostTestSupport.h"
#include "SvgView.h"
#include "Text.h"
#include "zc/filer.h"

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
    return host::drawingToSvg(host::drawModelSpace(&db)).value();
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
  const std::string svg = host::drawingToSvg(host::drawModelSpace(&db)).value();
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_EQ(count(svg, "<g "), 0u);
}

}  // namespace

namespace {

host::EntityDrawing drawingOf(std::vector<ZcGiPrimitive> primitives) {
  host::EntityDrawing d;
  d.primitives = std::move(primitives);
  return d;
}

ZcGiPrimitive textAt(const ZcGePoint3d& at, ZcGiAttachmentPoint attachment, const wchar_t* text,
                     const ZcGeVector3d& direction = ZcGeVector3d::kXAxis) {
  ZcGiPrimitive p;
  p.kind = ZcGiPrimitive::kText;
  p.position = at;
  p.attachment = attachment;
  p.direction = direction;
  p.height = 10.0;
  p.text = text;
  return p;
}

ZcGiPrimitive lineOf(const ZcGePoint3d& a, const ZcGePoint3d& b) {
  ZcGiPrimitive p;
  p.kind = ZcGiPrimitive::kPolyline;
  p.points.append(a);
  p.points.append(b);
  return p;
}

// The view's bounds are what is drawn: a text covers the box its
// attachment puts it in (width 7 per character of height 10), and no more.
TEST(ViewBounds, TextsCoverTheBoxTheirAttachmentGivesThem) {
  const struct {
    const char* name;
    ZcGiPrimitive text;
    double minX, minY, maxX, maxY;
  } cases[] = {
      {"BottomLeft", textAt({0, 0, 0}, kZcGiBottomLeft, L"Tekst"), 0, 0, 35, 10},
      {"TopRight", textAt({0, 0, 0}, kZcGiTopRight, L"Tekst"), -35, -10, 0, 0},
      {"MiddleCenter", textAt({0, 0, 0}, kZcGiMiddleCenter, L"Tekst"), -17.5, -5, 17.5, 5},
      {"Turned", textAt({0, 0, 0}, kZcGiBottomLeft, L"Tekst", ZcGeVector3d::kYAxis), -10, 0, 0, 35},
      {"TwoLines", textAt({0, 0, 0}, kZcGiTopLeft, L"Te\\Pkst"), 0, -10 - 10 / 0.7 * 1.25, 21, 0},
  };
  for (const auto& c : cases) {
    const host::ViewBounds b = host::boundsOf({drawingOf({c.text})});
    ASSERT_TRUE(b.any) << c.name;
    EXPECT_NEAR(b.minX, c.minX, 1e-9) << c.name;
    EXPECT_NEAR(b.minY, c.minY, 1e-9) << c.name;
    EXPECT_NEAR(b.maxX, c.maxX, 1e-9) << c.name;
    EXPECT_NEAR(b.maxY, c.maxY, 1e-9) << c.name;
  }
}

// Sized in millimetres, one drawing unit each: the drawn extent and a
// 10 mm margin all round; a label at the left end of a line adds no strip
// to the left.
TEST(ViewSize, IsTheDrawnExtentAndAMarginInMillimetres) {
  const std::string svg = host::drawingToSvg(
      {drawingOf({lineOf({0, 0, 0}, {700, 0, 0}), lineOf({0, 0, 0}, {0, -500, 0}),
                  textAt({0, 0, 0}, kZcGiBottomLeft, L"Przód")})})
                              .value();
  EXPECT_NE(svg.find("width=\"720mm\" height=\"530mm\" viewBox=\"-10 -20 720 530\""), std::string::npos) << svg;
}

// A line along the drawn extent's edge lies inside the page by more than
// half its width, in both themes and when a wide drawing's lines are wider
// than the usual margin.
TEST(ViewSize, LinesOnTheEdgeShowWhole) {
  const struct {
    const char* name;
    double side;
    host::ViewTheme theme;
  } cases[] = {
      {"Screen", 700, host::ViewTheme::kScreen},
      {"Paper", 700, host::ViewTheme::kPaper},
      {"WideScreen", 40000, host::ViewTheme::kScreen},
      {"Small", 5, host::ViewTheme::kScreen},
  };
  for (const auto& c : cases) {
    const std::string svg = host::drawingToSvg({drawingOf({lineOf({0, 0, 0}, {c.side, 0, 0}),
                                                           lineOf({c.side, 0, 0}, {c.side, c.side, 0})})},
                                               c.theme)
                                .value();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("viewBox=\"([-0-9.e]+) ([-0-9.e]+) ([0-9.e]+) ([0-9.e]+)\"")))
        << c.name;
    const double left = std::stod(m[1]), top = std::stod(m[2]), width = std::stod(m[3]), height = std::stod(m[4]);
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("stroke-width=\"([0-9.e]+)\""))) << c.name;
    const double halfLine = std::stod(m[1]) / 2.0;
    EXPECT_EQ(svg.find("width=\"" + host::realText(width) + "mm\" height=\"" + host::realText(height) + "mm\""),
              svg.find("width=\"")) << c.name << ": the page is not at 1:1";
    // Drawn: x from 0 to side, y (down) from -side to 0.
    EXPECT_LT(left, -halfLine) << c.name;
    EXPECT_LT(top, -c.side - halfLine) << c.name;
    EXPECT_GT(left + width, c.side + halfLine) << c.name;
    EXPECT_GT(top + height, halfLine) << c.name;
  }
}

// Finite points can make a size that is not (an arc's radius, a text's
// font): such a view is refused, naming the entity, never written with
// "inf" or "nan" in it.
TEST(ViewNumbers, ASizeThatIsNotFiniteRefusesTheView) {
  ZcGiPrimitive arc;
  arc.kind = ZcGiPrimitive::kCircularArc;
  arc.points = {ZcGePoint3d(0, 0, 0), ZcGePoint3d(1e152, 1e152, 0), ZcGePoint3d(2e152, 0, 0)};
  ZcGiPrimitive text = textAt({0, 0, 0}, kZcGiBottomLeft, L"A");
  text.height = 1.5e308;
  for (const ZcGiPrimitive& p : {arc, text}) {
    host::EntityDrawing d = drawingOf({lineOf({0, 0, 0}, {1, 1, 0}), p});
    d.handle = 0x2A;
    d.className = L"Kimono";
    std::wstring why;
    EXPECT_FALSE(host::drawingToSvg({d}, host::ViewTheme::kScreen, &why)) << p.kind;
    EXPECT_NE(why.find(L"entity 2A (Kimono)"), std::wstring::npos) << host::utf8(why);
  }
}

TEST_F(GridViewTest, PaperKeepsThePartsApartOnWhite) {
  ZcDbDatabase db;
  hosttest::appendGrid(db, {ZcGePoint3d(0, 0, 0), 100.0, 50.0, L"0", 1, 2});  // front in yellow
  const std::string paper = host::drawingToSvg(host::drawModelSpace(&db), host::ViewTheme::kPaper).value();
  const std::string screen = host::drawingToSvg(host::drawModelSpace(&db), host::ViewTheme::kScreen).value();
  EXPECT_NE(paper.find("fill=\"#FFFFFF\""), std::string::npos);
  EXPECT_NE(screen.find("fill=\"#1F2329\""), std::string::npos);
  // By block: black on paper, white on the screen.
  EXPECT_NE(paper.find("points=\"0,0 100,0\" stroke=\"#000000\""), std::string::npos);
  EXPECT_NE(screen.find("points=\"0,0 100,0\" stroke=\"#FFFFFF\""), std::string::npos);
  // Yellow is darkened on paper but stays yellow, apart from the back's
  // colour; a dark colour is kept as it is.
  const auto strokeOf = [](const std::string& svg, const std::string& color) {
    const std::size_t at = svg.find("data-color=\"" + color + "\"");
    const std::size_t stroke = svg.find("stroke=\"#", at);
    return svg.substr(stroke + 9, 6);
  };
  const std::string yellow = strokeOf(paper, "2");
  EXPECT_EQ(strokeOf(screen, "2"), "FFFF00");
  EXPECT_EQ(yellow.substr(0, 4), yellow.substr(0, 2) + yellow.substr(0, 2));  // red = green
  EXPECT_EQ(yellow.substr(4), "00");
  EXPECT_LT(std::stoi(yellow.substr(0, 2), nullptr, 16), 0xC0);
  EXPECT_NE(yellow, strokeOf(paper, "142"));
  EXPECT_EQ(strokeOf(paper, "142"), rgb(142).substr(1));
}

// A PNG as the converter writes one: its signature, a header of `header`
// (13 bytes: width, height, bit depth, colour type, compression, filter,
// interlace) with its checksum, a data chunk and the end chunk.
std::string pngOf(const std::string& header, bool headerChecksumRight = true) {
  const auto chunk = [](const std::string& type, const std::string& data, bool checksumRight) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(data.size() >> shift & 0xFF);
    const std::string typed = type + data;
    std::uint32_t crc = zcCrc32(reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size());
    if (!checksumRight) crc ^= 1;
    out += typed;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(crc >> shift & 0xFF);
    return out;
  };
  return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header, headerChecksumRight) +
         chunk("IDAT", std::string("\x78\x9C\x63\x00\x00\x00\x02\x00\x01", 9), true) + chunk("IEND", "", true);
}

// What a converter that ends well hands back is a view only when it is a
// whole one of the kind asked for: else the view is not written.
TEST(ViewFiles, OnlyAWholePngOrPdfIsAView) {
  // 1600 by 900 pixels, 8-bit RGBA, not interlaced.
  const std::string rgba("\0\0\x06\x40\0\0\x03\x84\x08\x06\0\0\0", 13);
  const std::string png = pngOf(rgba);
  const std::string pdf = "%PDF-1.7\n1 0 obj\n<< >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
  const auto headerWith = [&rgba](std::size_t at, char value) {
    std::string header = rgba;
    header[at] = value;
    return header;
  };
  const struct {
    const char* name;
    std::string bytes;
    const wchar_t* ext;
    bool whole;
  } cases[] = {
      {"a PNG", png, L".png", true},
      {"a grey PNG of 1 bit, interlaced", pngOf(std::string("\0\0\0\x01\0\0\0\x01\x01\0\0\0\x01", 13)), L".png", true},
      {"a PDF", pdf, L".pdf", true},
      {"nothing", "", L".png", false},
      {"a line of text", "done\n", L".png", false},
      {"a PNG cut short", png.substr(0, png.size() - 1), L".png", false},
      {"a PNG's signature only", png.substr(0, 8), L".png", false},
      {"a header whose checksum is wrong", pngOf(rgba, false), L".png", false},
      {"no width", pngOf(std::string("\0\0\0\0\0\0\x03\x84\x08\x06\0\0\0", 13)), L".png", false},
      {"a colour type PNG has not", pngOf(headerWith(9, 5)), L".png", false},
      {"a bit depth its colour type has not", pngOf(headerWith(8, 4)), L".png", false},
      {"another compression", pngOf(headerWith(10, 1)), L".png", false},
      {"a PNG for a PDF", png, L".pdf", false},
      {"a PDF for a PNG", pdf, L".png", false},
      {"a PDF cut short", pdf.substr(0, pdf.size() - 4), L".pdf", false},
      {"a PDF without its header", pdf.substr(1), L".pdf", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host::isWholeView(c.bytes, c.ext), c.whole) << c.name;
}

}  // namespace
