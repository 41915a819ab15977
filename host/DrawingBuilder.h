// Turns what a drawing file holds into a new database: layers, blocks,
// entities and groups with the handles they had when the file was written
// (when the file's handles allow it), each entity created through its class
// descriptor and reading its own filed data. An entity whose class no
// module provides becomes a proxy that keeps its data. The database is
// built aside: a file that does not make a drawing leaves nothing behind.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawingImage.h"
#include "zc/db.h"

namespace host {

struct OpenSummary {
  std::size_t entities = 0;
  std::size_t proxies = 0;
  std::vector<std::wstring> proxyClasses;   // classes kept as proxies that no loaded module provides
  std::vector<std::wstring> loadedModules;  // loaded on demand for the file's classes
  bool renumbered = false;                  // the file's handles could not be kept
  std::vector<std::wstring> notes;
};

struct DatabaseDeleter {
  void operator()(ZcDbDatabase* db) const { delete db; }
};
using DatabasePtr = std::unique_ptr<ZcDbDatabase, DatabaseDeleter>;

// Registered classes to read as if no module provided them (their entities
// become proxies): those of a module about to go.
using ClassFilter = std::function<bool(const ZcRxClass&)>;

// Null with a message when the image does not make a drawing. With
// `demandLoad`, modules whose demand-load entries name the file's unknown
// classes are loaded first. An entity's record gives up its data once the
// entity is made, so that the image shrinks as the drawing grows. Running
// out of memory is no fault of the file: std::bad_alloc reaches the caller
// (as any exception outside an entity's own reading does), and what was
// built is deleted.
DatabasePtr buildDrawing(DrawingImage&& image, OpenSummary& summary, std::wstring& error,
                         bool demandLoad = true, const ClassFilter& leftOut = {});

}  // namespace host
