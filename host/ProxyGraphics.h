// Proxy graphics: what an entity draws for the proxy regeneration type,
// kept with its filed data so that a program without the entity's module
// (another DXF reader, or this host without the module) can still show it.
//
// The standard binary layout that DXF readers decode (little-endian, every
// record padded to a multiple of 4 bytes):
//   total byte count (uint32), record count (uint32), then each record:
//   its byte count with this header (uint32), its type (uint32), its data.
// Records written (points and vectors are three doubles):
//   14 colour            colour index (uint32: 0 by block, 256 by layer)
//   22 true colour       raw colour (uint32: 0xC2 and RGB, 0xC8 none)
//   20 fill              uint32, 1 when what follows is filled
//   19 marker            the selection marker of the polylines that follow
//    6 polyline          vertex count (uint32), vertices
//   32 polyline, normal  vertex count (uint32), vertices, normal
//    2 circle            centre, radius (double), normal
//    5 three-point arc   start, point on the arc, end, arc type (uint32)
//   36 text              baseline start, normal, direction, height, width
//                        factor, oblique angle (doubles), UTF-16LE text
//                        ended by two zero bytes
// Elliptical arcs and splines go in as polylines through their sampled
// points; a multi-line text as one text record per line, placed for its
// attachment. Reading takes these records and also 4 (arc by centre,
// radius, normal, start vector and sweep), 7 (closed polygon) and 10 (text
// of one-byte characters); records of other types are skipped.
//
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
// The same bytes, read from the recording in place; or appended to `out`.
std::vector<std::uint8_t> encodeProxyGraphics(const ZcGiRecordingWorldDraw& recording);
void encodeProxyGraphics(const ZcGiRecordingWorldDraw& recording, std::vector<std::uint8_t>& out);
// Nothing when the bytes are not a whole, valid encoding.
std::optional<std::vector<ZcGiPrimitive>> decodeProxyGraphics(const std::vector<std::uint8_t>& bytes);

// Draws the primitives again through `worldDraw`, each with its traits.
void replayProxyGraphics(const std::vector<ZcGiPrimitive>& primitives, ZcGiWorldDraw& worldDraw);

// What `entity` (open for read) draws for proxy graphics, encoded and
// appended to `out`; nothing when it draws nothing. A failing draw leaves
// what was drawn before it.
void captureProxyGraphics(ZcDbEntity& entity, std::vector<std::uint8_t>& out);

}  // namespace host
