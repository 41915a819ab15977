// The host's binary drawing file (".sdwg"): the typed stream of the DWG
// filer in a container of this host's own. It is not DWG.
//
// Layout (little-endian; a string is a uint32 byte count and UTF-8):
//   magic "SDWG\r\n\x1a\n", format version (uint16: 3 where a group has
//   kept data or a section is kept, else 2, which earlier releases read; 1
//   is read too: 1 has no kept data, 2 no group data and no sections),
//   flags (uint16, 0)
//   handle seed (uint64), current layer (string), current colour (uint32)
//   class count (uint32), each class:
//     name, parent, DXF name, application (strings), proxy flags, DWG
//     version, maintenance version (int32), is an entity (uint8)
//   object count (uint32), each object:
//     kind (uint8: 1 layer, 2 block, 3 entity, 4 group), handle (uint64)
//     layer:  name, colour (uint32), colour name, book name
//     block:  name
//     entity: owner block handle (uint64), class name, DXF name, layer,
//             data kind (uint8: 1 the DWG filer's byte form with its own
//             checksum, 2 DXF groups: count, then code (int16) and value
//             (string) each), data (uint32 byte count and the bytes),
//             proxy graphics (uint32 byte count and the bytes, see
//             ProxyGraphics.h)
//     group:  key, description, member count (uint32), member handles
//             (uint64), what else its DXF record held (a record, below;
//             version 3)
//   kept data (ZcDbKeptData; a record is a group count (uint32), then code
//   (int16) and value (string) each):
//     header (a record); class count (uint32), class records; table
//     count (uint32), each: head (a record),
//     record count (uint32), records; block count (uint32), each: begin
//     and end (records); object count (uint32), objects (records); entity
//     order: count (uint32), handles (uint64); extended data: count
//     (uint32), each: handle (uint64), a record; entity owners: count
//     (uint32), each: handle and owner (uint64); sections (version 3):
//     count (uint32), each: the section before it (string), its groups (a
//     record)
//   CRC-32 (uint32) of every byte before it.
// Kept data of a class no module provides goes back as it was read. The
// platform's own entities (which the system only draws with) are not filed:
// a drawing holding one is not saved.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Bytes.h"
#include "DrawingImage.h"
#include "zc/db.h"

namespace host {

inline constexpr char kBinaryMagic[8] = {'S', 'D', 'W', 'G', '\r', '\n', '\x1a', '\n'};
// The newest version written and read.
inline constexpr std::uint16_t kBinaryVersion = 3;
inline constexpr std::uint16_t kFirstBinaryVersion = 1;
// The version from which a file carries the drawing's kept data.
inline constexpr std::uint16_t kKeptDataBinaryVersion = 2;
// The version from which a group carries what else its record held, and
// the kept data the sections no reader reads.
inline constexpr std::uint16_t kGroupDataBinaryVersion = 3;

struct SaveSummary {
  std::size_t entities = 0;
  std::size_t proxies = 0;
  std::size_t skipped = 0;  // bare entity bases: nothing to file
};

// What an entity of a loaded class carries besides its data: the graphics
// a host without its module draws it by, or none, for a drawing kept in
// memory only to be read back while the same modules are loaded (a proxy
// always keeps the graphics it came with).
enum class EntityGraphics { kWritten, kLeftOut };

// What a drawing that keeps nothing of a file carries: the structure its
// DXF gives it (header, tables, block begin and end records, dictionaries,
// layouts, under the handles the DXF gives them), which it has once saved
// as DXF and opened again, so that it saves as the same file either way;
// or nothing, for a drawing kept in memory only to be read back.
enum class DrawingStructure { kAsDxfGivesIt, kAsItIs };

// Into `sink` as it is encoded. False with a message when an object does
// not file or the sink refuses the bytes (what it took is then no drawing).
bool writeBinaryDrawing(const ZcDbDatabase* db, ByteSink& sink, SaveSummary& summary, std::wstring& error,
                        EntityGraphics graphics = EntityGraphics::kWritten,
                        DrawingStructure structure = DrawingStructure::kAsDxfGivesIt);
// False with a message for a file that is not one, damaged or truncated.
bool readBinaryDrawing(std::span<const std::uint8_t> bytes, DrawingImage& image, std::wstring& error);

}  // namespace host
