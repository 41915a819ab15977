// A drawing as a file holds it, before it becomes a database: the readers of
// both formats produce one, and one builder turns it into a database. It
// holds what the host files itself (layers, blocks, groups, handles, owners)
// and, for each entity, its class and its filed data as the file has it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ImagePages.h"
#include "zc/cm.h"
#include "zc/db.h"

namespace host {

// A class as a drawing file states it.
struct ClassRecord {
  std::wstring name;     // the class dictionary's name
  std::wstring parent;
  std::wstring dxfName;
  std::wstring appName;
  int proxyFlags = 0;
  int dwgVersion = 0;
  int maintVersion = 0;
  bool isEntity = true;
};

// One DXF group as the file has it: the code and the value line (UTF-8).
using DxfItem = ZcDbKeptGroup;
// The first group code of an object's extended data.
inline constexpr int kExtendedDataStart = 1000;

// One DXF group as a reader sees it: its value a view of text that
// outlives the group (the file's, or the image's pages).
struct DxfGroup {
  int code = 0;
  std::string_view value;
  std::size_t line = 0;  // of the code
};

// An entity's filed data: the byte form of the DWG filer (the memory
// filer's toBytes), or the DXF groups from its first subclass marker on:
// items of its own, or groups held in the image's pages (the DXF reader's).
struct Payload {
  enum class Kind : std::uint8_t { kNone = 0, kDwg = 1, kDxf = 2 };
  Kind kind = Kind::kNone;
  std::vector<std::uint8_t> dwg;
  std::span<const std::uint8_t> dwgInImage;  // the readers', in place of dwg
  std::vector<DxfItem> dxf;
  std::span<const DxfGroup> dxfInImage;

  std::span<const std::uint8_t> dwgBytes() const {
    return dwgInImage.empty() ? std::span<const std::uint8_t>(dwg) : dwgInImage;
  }

  // The DXF data as groups: those in the image, else views of the items
  // made in `views`.
  std::span<const DxfGroup> dxfGroups(std::vector<DxfGroup>& views) const;
  // The data with its own items, to outlive the image.
  Payload owned() const;
};

struct ObjectRecord {
  enum class Kind : std::uint8_t { kLayer = 1, kBlock = 2, kEntity = 3, kGroup = 4 };
  Kind kind = Kind::kEntity;
  std::uint64_t handle = 0;
  std::uint64_t owner = 0;  // an entity's block
  // An entity's owner where that is an entity of the file (an attribute's
  // block reference), by the file's handle.
  std::uint64_t entityOwner = 0;

  // Entities: the class by name (DWG) or by DXF name (DXF), the layer the
  // file names, the filed data and the proxy graphics.
  std::wstring className;
  std::wstring dxfName;
  std::wstring layer;
  Payload data;
  std::span<const std::uint8_t> proxyGraphics;  // in the image's pages
  // Layers, blocks and groups (the group's key in the group dictionary;
  // `data` holds what else its record held, as groupDataFault describes).
  std::wstring name;
  ZcCmColor color;  // layers
  std::wstring description;
  std::vector<std::uint64_t> members;
};

struct DrawingImage {
  ImagePages pages;  // the records and what their views hold; goes after them
  std::vector<ClassRecord> classes;
  std::vector<ObjectRecord, ImageAllocator<ObjectRecord>> objects{ImageAllocator<ObjectRecord>(pages)};  // in file order
  std::uint64_t handseed = 0;  // of the drawing saved; 0: not stated
  std::wstring currentLayer;
  std::optional<ZcCmColor> currentColor;
  // What the file held that the host makes no objects of, with the file's
  // handles (the builder moves it onto the drawing).
  ZcDbKeptData kept;
  // What the reader says of the file's content at OPEN (a section it does
  // not read).
  std::vector<std::wstring> notes;

  DrawingImage() = default;
  DrawingImage(const DrawingImage&) = delete;
  DrawingImage(DrawingImage&&) noexcept = default;
  // The records this image had go before the pages they lie in.
  DrawingImage& operator=(DrawingImage&& other) noexcept {
    if (this != &other) {
      std::destroy_at(this);
      std::construct_at(this, std::move(other));
    }
    return *this;
  }
  ~DrawingImage() = default;

  const ClassRecord* classNamed(const std::wstring& name) const;
  const ClassRecord* classWithDxfName(const std::wstring& dxfName) const;
};

}  // namespace host
