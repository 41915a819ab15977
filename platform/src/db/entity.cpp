// The entity base: layer, colour, defaults, listing and common filing.
#include <string>

#include "db_internal.h"
#include "zc/doc.h"
#include "zc/output.h"

namespace {

// The DXF group codes that the entity base writes and reads below.
constexpr const wchar_t* kEntitySubclass = L"AcDbEntity";
constexpr int kDxfSubclassMarker = 100;
constexpr int kDxfLayer = 8;
constexpr int kDxfColorIndex = 62;
constexpr int kDxfTrueColor = 420;
constexpr int kDxfColorName = 430;
// 257 stands for no colour in group 62.
constexpr int kDxfColorIndexNone = 257;
// Keeps only the low 24 bits of the colour value for group 420.
constexpr std::int32_t kRgbMask = 0xFFFFFF;

// Listing layout: the columns of the host's entity listing.
constexpr std::size_t kListIndent = 18;
// Names shorter than this are padded to it; longer ones get a single space.
constexpr std::size_t kListNameWidth = 10;
constexpr std::size_t kListSpaceIndent = 28;
constexpr std::size_t kListHandleIndent = 19;

// Used as the fallback database for an entity that has not yet been added to a database.
ZcDbDatabase* workingDatabase() { return zcdbHostApplicationServices()->workingDatabase(); }

}  // namespace

ZC_RX_DEFINE_MEMBERS(ZcDbEntity, L"AcDbEntity", L"AcDbObject")

ZcDbEntity::ZcDbEntity() : layer_(L"0") {}
ZcDbEntity::~ZcDbEntity() = default;

CString ZcDbEntity::layer() const {
  assertReadEnabled();
  return layer_;
}

ZcDbObjectId ZcDbEntity::layerId() const {
  assertReadEnabled();
  // Looks up the stored name in the entity's own layer table; an entity outside a database, or a
  // name with no record, gives a null id.
  return database() ? ZcDbDbAccess::findRecord(database()->layerTableId(), layer_) : ZcDbObjectId::kNull;
}

Zcad::ErrorStatus ZcDbEntity::setLayer(const wchar_t* layerName) {
  assertWriteEnabled();
  if (!layerName || !*layerName) return Zcad::eInvalidInput;
  // An entity not yet in a database is checked against the working database instead. The stored
  // name is taken from the record, not from the argument.
  ZcDbDatabase* db = database() ? database() : workingDatabase();
  if (!db) return Zcad::eNoDatabase;
  const auto* record =
      ZcDbDbAccess::objectOf<ZcDbLayerTableRecord>(ZcDbDbAccess::findRecord(db->layerTableId(), layerName));
  if (!record) return Zcad::eKeyNotFound;
  layer_ = ZcDbDbAccess::name(record);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEntity::setLayer(ZcDbObjectId layerId) {
  assertWriteEnabled();
  const auto* record = ZcDbDbAccess::objectOf<ZcDbLayerTableRecord>(layerId);
  // A null or invalid id is bad input; a valid id that resolves to no layer record (another type,
  // or its object gone) is the wrong type.
  if (!record) return layerId.isValid() ? Zcad::eWrongObjectType : Zcad::eInvalidInput;
  if (record->isErased()) return Zcad::eWasErased;
  // Only an entity already in a database refuses a layer from another database; an entity outside
  // any database accepts any layer.
  if (database() && record->database() != database()) return Zcad::eInvalidInput;
  layer_ = ZcDbDbAccess::name(record);
  return Zcad::eOk;
}

ZcCmColor ZcDbEntity::color() const {
  assertReadEnabled();
  return color_;
}

Zcad::ErrorStatus ZcDbEntity::setColor(const ZcCmColor& color) {
  assertWriteEnabled();
  color_ = color;
  return Zcad::eOk;
}

std::uint16_t ZcDbEntity::colorIndex() const {
  assertReadEnabled();
  return color_.colorIndex();
}

Zcad::ErrorStatus ZcDbEntity::setColorIndex(std::uint16_t colorIndex) {
  assertWriteEnabled();
  // Returns the colour's own status for the index.
  return color_.setColorIndex(colorIndex);
}

ZcCmEntityColor ZcDbEntity::entityColor() const {
  assertReadEnabled();
  return color_.entityColor();
}

void ZcDbEntity::setDatabaseDefaults(ZcDbDatabase* db) {
  // Picks the argument first, then the entity's database, then the working database; with none of
  // them the call returns before even the write check.
  if (!db) db = database() ? database() : workingDatabase();
  if (!db) return;
  assertWriteEnabled();
  const auto* layer = ZcDbDbAccess::objectOf<ZcDbLayerTableRecord>(db->clayer());
  // If the current layer cannot be resolved, layer "0" is used.
  layer_ = layer ? ZcDbDbAccess::name(layer) : CString(L"0");
  color_ = db->cecolor();
}

bool ZcDbEntity::worldDraw(ZcGiWorldDraw*) {
  assertReadEnabled();
  return true;
}

void ZcDbEntity::list() const {
  assertReadEnabled();
  const ZcRxClass* cls = isA();
  // Prefers the class's DXF name, falls back to its class name when that is empty, and uses empty
  // text when there is no class.
  std::wstring name = cls && *cls->dxfName() ? cls->dxfName() : cls ? cls->name() : L"";
  std::wstring text(kListIndent, L' ');
  text += name;
  // For example, "CIRCLE" (6 characters) gets 4 spaces to reach width 10, while "LWPOLYLINE" (10)
  // gets 1.
  text.append(name.size() < kListNameWidth ? kListNameWidth - name.size() : 1, L' ');
  text += L"Layer: \"" + layer_.str() + L"\"\n";
  if (database()) {
    std::wstring space;
    // The space comes from the owning block: model space, a paper space, or otherwise the block's
    // own name. An owner that is not a block leaves it empty.
    const auto* block = ZcDbDbAccess::objectOf<ZcDbBlockTableRecord>(ownerId());
    if (block) {
      const CString& blockName = ZcDbDbAccess::name(block);
      if (ZcDbDbAccess::isModelSpaceName(blockName)) {
        space = L"Model space";
      } else if (ZcDbDbAccess::isLayoutName(blockName)) {
        space = L"Paper space";
      } else {
        space = blockName.str();
      }
    }
    wchar_t handleText[17];
    // The buffer's size is passed along so the handle text stays within it.
    handle().getIntoAsciiBuffer(handleText, std::size(handleText));
    text += std::wstring(kListSpaceIndent, L' ') + L"Space: " + space + L"\n";
    text += std::wstring(kListHandleIndent, L' ') + L"Handle = " + handleText + L"\n";
  }
  zcutPrintf(L"%s", text.c_str());
}

// The base entity supports no transform, grips, snaps, explode or plane, and reports
// eNotApplicable for each.
Zcad::ErrorStatus ZcDbEntity::transformBy(const ZcGeMatrix3d&) { return Zcad::eNotApplicable; }

Zcad::ErrorStatus ZcDbEntity::getGripPoints(ZcGePoint3dArray&, ZcDbIntArray&, ZcDbIntArray&) const {
  return Zcad::eNotApplicable;
}

Zcad::ErrorStatus ZcDbEntity::moveGripPointsAt(const ZcDbIntArray&, const ZcGeVector3d&) {
  return Zcad::eNotApplicable;
}

Zcad::ErrorStatus ZcDbEntity::getOsnapPoints(ZcDb::OsnapMode, ZcGsMarker, const ZcGePoint3d&,
                                             const ZcGePoint3d&, const ZcGeMatrix3d&,
                                             ZcGePoint3dArray&, ZcDbIntArray&) const {
  return Zcad::eNotApplicable;
}

Zcad::ErrorStatus ZcDbEntity::explode(ZcDbVoidPtrArray&) const { return Zcad::eNotApplicable; }

Zcad::ErrorStatus ZcDbEntity::getPlane(ZcGePlane&, ZcDb::Planarity&) const {
  return Zcad::eNotApplicable;
}

void ZcDbEntity::recordGraphicsModified(bool setModified) {
  // The counter only ever grows; a false argument leaves it alone.
  if (setModified) ++graphicsModified_;
}

// ---------------------------------------------------------------- filing

Zcad::ErrorStatus ZcDbEntity::dwgOutFields(ZcDbDwgFiler* filer) const {
  // The null check comes before the read check, so a null filer never touches the object's open
  // state.
  if (!filer) return Zcad::eNullPtr;
  assertReadEnabled();
  // Base object fields come first, then the layer, the raw colour value, the colour name and the
  // book name; dwgInFields reads them in exactly this order.
  ZcDbObject::dwgOutFields(filer);
  filer->writeString(layer_);
  filer->writeUInt32(color_.color());
  filer->writeString(color_.colorName());
  filer->writeString(color_.bookName());
  return filer->filerStatus();
}

Zcad::ErrorStatus ZcDbEntity::dwgInFields(ZcDbDwgFiler* filer) {
  if (!filer) return Zcad::eNullPtr;
  assertWriteEnabled();
  ZcDbObject::dwgInFields(filer);
  CString layer, colorName, bookName;
  std::uint32_t rawColor = 0;
  // On a short read the filer's status is returned and nothing on the entity changes.
  if (filer->readString(layer) != Zcad::eOk || filer->readUInt32(&rawColor) != Zcad::eOk ||
      filer->readString(colorName) != Zcad::eOk || filer->readString(bookName) != Zcad::eOk) {
    return filer->filerStatus();
  }
  ZcCmColor color;
  // An empty layer or a colour value that will not load marks the data corrupt and keeps the old
  // layer and colour.
  if (layer.IsEmpty() || color.setColor(rawColor) != Zcad::eOk) {
    filer->setFilerStatus(Zcad::eCorruptData);
    return filer->filerStatus();
  }
  if (color.setNames(colorName, bookName) != Zcad::eOk) {
    filer->setFilerStatus(Zcad::eCorruptData);
    return filer->filerStatus();
  }
  // In a database the layer is created when missing, and the name kept is the one ensureLayer
  // returns, which may be "0".
  layer_ = database() ? ZcDbDbAccess::ensureLayer(database(), layer) : layer;
  color_ = color;
  return filer->filerStatus();
}

Zcad::ErrorStatus ZcDbEntity::dxfOutFields(ZcDbDxfFiler* filer) const {
  if (!filer) return Zcad::eNullPtr;
  assertReadEnabled();
  ZcDbObject::dxfOutFields(filer);
  filer->writeString(kDxfSubclassMarker, kEntitySubclass);
  filer->writeString(kDxfLayer, layer_);
  // The index is always written; a true colour adds group 420 as well.
  filer->writeInt16(kDxfColorIndex, static_cast<std::int16_t>(color_.colorIndex()));
  if (color_.colorMethod() == ZcCm::kByTrueColor) {
    filer->writeInt32(kDxfTrueColor, static_cast<std::int32_t>(color_.color()) & kRgbMask);
  }
  if (color_.hasNames()) filer->writeString(kDxfColorName, color_.dxfNamesText());
  return filer->filerStatus();
}

Zcad::ErrorStatus ZcDbEntity::dxfInFields(ZcDbDxfFiler* filer) {
  if (!filer) return Zcad::eNullPtr;
  assertWriteEnabled();
  // A failure in the base object fields is passed up as it stands.
  const Zcad::ErrorStatus es = ZcDbObject::dxfInFields(filer);
  if (es != Zcad::eOk) return es;
  if (!filer->atSubclassData(kEntitySubclass)) {
    // Without the entity subclass marker, a filer error is passed up; otherwise the result is
    // eWrongSubclassMarker.
    return filer->filerStatus() != Zcad::eOk ? filer->filerStatus() : Zcad::eWrongSubclassMarker;
  }
  // Starts from the current values, so groups that are absent keep them.
  CString layer = layer_;
  ZcCmColor color = color_;
  CString colorNames;  // set after the colour, which clears them
  while (!filer->atEOF()) {
    resbuf item;
    if (filer->readItem(&item) != Zcad::eOk) return filer->filerStatus();
    bool valid = true;
    switch (item.restype) {
      case kDxfSubclassMarker:
        // The next subclass's marker is put back for the derived class to read, and the loop stops
        // after it.
        filer->pushBackItem();
        break;
      case kDxfLayer:
        // An empty layer is assigned, but the read fails right after, so it never reaches the
        // entity.
        valid = !item.resval.rstring.IsEmpty();
        layer = item.resval.rstring;
        break;
      case kDxfColorIndex:
        // 257 is no colour, as colorIndex() and the writer above give it.
        valid = item.resval.rint == kDxfColorIndexNone
                    ? color.setColorMethod(ZcCm::kNone) == Zcad::eOk
                    : item.resval.rint >= 0 &&
                          color.setColorIndex(static_cast<std::uint16_t>(item.resval.rint)) == Zcad::eOk;
        break;
      case kDxfTrueColor:
        // Splits the value into bytes: 0x00FF8000 gives red 255, green 128 and blue 0. This group
        // is never marked invalid.
        color.setRGB(static_cast<std::uint8_t>(item.resval.rlong >> 16),
                     static_cast<std::uint8_t>(item.resval.rlong >> 8),
                     static_cast<std::uint8_t>(item.resval.rlong));
        break;
      case kDxfColorName:
        // When the group repeats, the last value wins.
        colorNames = item.resval.rstring;
        break;
      default:
        break;  // entity data this host does not keep
    }
    if (!valid) {
      filer->setFilerStatus(Zcad::eBadDxfSequence);
      return filer->filerStatus();
    }
    if (item.restype == kDxfSubclassMarker) break;
  }
  // Text for the names that will not parse fails the whole read, and the layer and colour stay
  // unchanged.
  if (!colorNames.IsEmpty() && color.setNamesFromDxfText(colorNames) != Zcad::eOk) {
    filer->setFilerStatus(Zcad::eBadDxfSequence);
    return filer->filerStatus();
  }
  // As in dwgInFields, a layer missing from the database is created on reading.
  layer_ = database() ? ZcDbDbAccess::ensureLayer(database(), layer) : layer;
  color_ = color;
  return filer->filerStatus();
}
