// Proxy graphics: what an entity draws for the proxy regeneration type,
// kept with its filed data so that a host without the entity's module can
// still show it.
//
// Encoding (little-endian), this host's own:
//   "ZPG1", primitive count (uint32), then each primitive:
//     kind (uint8: 0 polyline, 1 three-point arc, 2 circle, 3 text,
//           4 elliptical arc, 5 fitted spline),
//     colour (uint32, the raw entity colour: method byte and index or RGB),
//     fill (uint8: 1 always, 2 never),
//     then by kind (points and vectors are three doubles):
//       polyline  vertex count (uint32), vertices, normal, marker (int64)
//       arc       start, point on the arc, end, arc type (uint8)
//       circle    centre, radius, normal
//       text      position, normal, direction, height, attachment (uint8),
//                 text (uint32 byte count, UTF-8)
//       ellipse   centre, normal, major axis, radius ratio, start and end
//                 angle
//       spline    fit point count (uint32), fit points, start and end
//                 tangent
// In DXF the bytes go in group 92 (their count) and groups 310 (hex chunks
// of at most 127 bytes) of the entity's common data.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "zc/db.h"
#include "zc/gi.h"

namespace host {

std::vector<std::uint8_t> encodeProxyGraphics(const std::vector<ZcGiPrimitive>& primitives);
// Nothing when the bytes are not a whole, valid encoding.
std::optional<std::vector<ZcGiPrimitive>> decodeProxyGraphics(const std::vector<std::uint8_t>& bytes);

// Draws the primitives again through `worldDraw`, each with its traits.
void replayProxyGraphics(const std::vector<ZcGiPrimitive>& primitives, ZcGiWorldDraw& worldDraw);

// What `entity` (open for read) draws for proxy graphics, encoded; empty
// when it draws nothing. A failing draw leaves what was drawn before it.
std::vector<std::uint8_t> captureProxyGraphics(ZcDbEntity& entity);

}  // namespace host
