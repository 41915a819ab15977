/*
 * Draws the placeholder a grid leaves in proxy graphics: drawProxy builds a sketch around a
 * Proxy_calculator, drawConstruction outlines its rectangle below the base point and writes a
 * label from two string resources.
 */
#include "Proxy.h"

#include "DynamicGrid.h"
#include "Printer.h"

CString Proxy_sketch::loadText(unsigned id) {
  CString text;
  // A missing resource prints a notice with its id and yields empty text, so the label is still
  // drawn.
  if (!text.LoadString(id)) {
    ZWPrinter().print(kMissingTextMessage);
    printInt(static_cast<int>(id));
    text.Empty();
  }
  return text;
}

void Proxy_sketch::drawConstruction() {
  const auto* proxy = static_cast<const Proxy_calculator*>(calculator);
  if (!proxy) return;
  const double x = basePoint.x, y = basePoint.y, z = basePoint.z;
  const double w = proxy->getWidth(), h = proxy->getHeight();
  // For base (0, 0) the corners are (0, 0), (500, 0), (0, -700) and (500, -700).
  drawLine(ZcGePoint3d(x, y, z), ZcGePoint3d(x + w, y, z));
  drawLine(ZcGePoint3d(x, y, z), ZcGePoint3d(x, y - h, z));
  drawLine(ZcGePoint3d(x + w, y, z), ZcGePoint3d(x + w, y - h, z));
  drawLine(ZcGePoint3d(x, y - h, z), ZcGePoint3d(x + w, y - h, z));
  const CString noModule = loadText(kNoModuleText);
  const CString title = loadText(kProductTitleText);
  const CString label = CString(kLabelPrefix) + title + L": " + noModule;
  // Vertically at the rectangle's middle, y - 350 for a height of 700.
  drawText(label, ZcGePoint3d(x + kLabelMargin, y - h * kLabelHeightShare, z));
}

bool DynamicGrid::drawProxy(ZcGiWorldDraw* worldDraw) {
  // Without a calculator the sketch gets default measurements.
  const Measurements table = calculator ? calculator->getMeasurements() : Measurements();
  Proxy_sketch sketch(worldDraw);
  sketch.setCalculator(new Proxy_calculator());
  sketch.setMeasurements(table);
  sketch.setBasePoint(getBasePoint());
  computeQuietly([&] { sketch.draw(); });
  return false;
}
