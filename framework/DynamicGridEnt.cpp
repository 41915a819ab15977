#include "DynamicGridEnt.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "MeasurementRules.h"
#include "zc/output.h"

namespace {

bool isFinite(const ZcGePoint3d& p) { return p.isFinite(); }

ZcCmColor colorOfIndex(std::uint16_t index) {
  ZcCmColor color;
  color.setColorIndex(index);
  return color;
}

// A filed key with its rule, as a report checks each of them at every edit.
struct RuledKey {
  KeyView key;  // the family's constant: a table knows it by its address
  const MeasurementRule* rule;
  bool paired;  // a pair rule names it
};

// The filed keys of a family that have a rule in the class named, found
// once per family and class (both held by address: the family's data and
// the class's name live as long as the module). Each thread keeps its own:
// every report asks, and a lock would cost it more than the finding once.
std::span<const RuledKey> ruledKeysOf(const FamilyData& family, std::wstring_view className) {
  struct Found {
    const FamilyData* family;
    const wchar_t* className;
    std::vector<RuledKey> keys;
  };
  thread_local std::vector<std::unique_ptr<Found>> found;
  for (const auto& f : found)
    if (f->family == &family && f->className == className.data()) return f->keys;
  auto& f = found.emplace_back(std::make_unique<Found>(Found{&family, className.data(), {}}));
  for (const wchar_t* key : family.filerKeys)
    if (const MeasurementRule* rule = measurementRule(className, key))
      f->keys.push_back({KeyView::ofConstant(key), rule, measurementPaired(key)});
  return f->keys;
}

}  // namespace

// ---------------------------------------------------------------- DynamicGrid

void DynamicGrid::setMeasurement(CString key, double value) {
  if (!calculator || !std::isfinite(value)) return;
  computeQuietly([&] { calculator->setMeasurement(key, value); });
}

void DynamicGrid::setMeasurements(Measurements table) {
  if (!calculator) return;
  // The same door as one key: a value that is not finite is refused and the
  // key keeps what it had.
  Measurements finite;
  for (const auto& [key, value] : table.values())
    if (std::isfinite(value)) finite.setValue(key, value);
  calculator->setMeasurements(std::move(finite));
}

double DynamicGrid::getMeasurement(CString key) { return calculator ? calculator->getMeasurement(key) : 0.0; }

ZcGePoint3d DynamicGrid::getBasePoint() { return basePoint; }

void DynamicGrid::setBasePoint(ZcGePoint3d point) {
  if (!isFinite(point)) return;
  basePoint = point;
  if (calculator) computeQuietly([&] { calculator->setBasePoint(point); });
}

// ---------------------------------------------------------------- registration

GridClassRegistration& DynamicGridEnt::registration() {
  static GridClassRegistration instance(kRow, &pseudoConstructor);
  return instance;
}

ZcRxClass* DynamicGridEnt::desc() { return registration().desc(); }
ZcRxClass* DynamicGridEnt::isA() const { return desc(); }
ZcRxObject* DynamicGridEnt::pseudoConstructor() { return constructOnHostHeap<DynamicGridEnt>(); }

Zcad::ErrorStatus DynamicGridEnt::getClassID(CLSID* classId) const {
  assertReadEnabled();
  return registration().getClassID(classId);
}

// ---------------------------------------------------------------- life

DynamicGridEnt::DynamicGridEnt()
    : typeName(kRow.className),
      constructionColor(colorOfIndex(kConstructionColorIndex)),
      frontColor(colorOfIndex(kFrontColorIndex)),
      backColor(colorOfIndex(kBackColorIndex)) {}

DynamicGridEnt::~DynamicGridEnt() {
  delete calculator;
  calculator = nullptr;
}

// ---------------------------------------------------------------- host operations

bool DynamicGridEnt::worldDraw(ZcGiWorldDraw* worldDraw) {
  assertReadEnabled();
  if (!worldDraw) return false;
  worldDraw->subEntityTraits().setTrueColor(entityColor());
  worldDraw->subEntityTraits().setFillType(kZcGiFillNever);
  return true;
}

Zcad::ErrorStatus DynamicGridEnt::getPlane(ZcGePlane&, ZcDb::Planarity&) const { return Zcad::eNotApplicable; }

Zcad::ErrorStatus DynamicGridEnt::getOsnapPoints(ZcDb::OsnapMode, ZcGsMarker, const ZcGePoint3d& pickPoint,
                                                 const ZcGePoint3d&, const ZcGeMatrix3d&,
                                                 ZcGePoint3dArray& snapPoints, ZcDbIntArray&) const {
  // The points the calculator already holds: a snap never computes.
  if (!calculator) return Zcad::eOk;
  ZcGePoint3d nearest;
  if (calculator->namedPoints().nearestPoint(pickPoint, nearest) == Zcad::eOk && isFinite(nearest))
    snapPoints.append(nearest);
  return Zcad::eOk;
}

Zcad::ErrorStatus DynamicGridEnt::getGripPoints(ZcGePoint3dArray& gripPoints, ZcDbIntArray&,
                                                ZcDbIntArray&) const {
  assertReadEnabled();
  if (!calculator) return Zcad::eOk;
  ZcGePoint3dArray points;
  computeQuietly([&] { calculator->getPoints(points); });
  for (const ZcGePoint3d& p : points)
    if (isFinite(p)) gripPoints.append(p);
  return Zcad::eOk;
}

Zcad::ErrorStatus DynamicGridEnt::moveGripPointsAt(const ZcDbIntArray&, const ZcGeVector3d& offset) {
  assertWriteEnabled();
  const ZcGePoint3d moved = basePoint + offset;
  if (!isFinite(moved)) return Zcad::eInvalidInput;
  setBasePoint(moved);
  recordGraphicsModified();
  return Zcad::eOk;
}

void DynamicGridEnt::list() const {
  assertReadEnabled();
  const ZcGePoint3d p = basePoint;
  ZcDbEntity::list();
  zcutPrintf(L"%12sbase , X=%9.16q0  Y=%9.16q0  Z=%9.16q0\n", L"", p.x, p.y, p.z);
}

Zcad::ErrorStatus DynamicGridEnt::transformBy(const ZcGeMatrix3d& transform) {
  assertWriteEnabled();
  const ZcGePoint3d moved = transform * basePoint;
  if (!isFinite(moved)) return Zcad::eInvalidInput;
  setBasePoint(moved);
  return Zcad::eOk;
}

Zcad::ErrorStatus DynamicGridEnt::explode(ZcDbVoidPtrArray&) const {
  assertReadEnabled();
  return Zcad::eNotApplicable;
}

// ---------------------------------------------------------------- filing

Zcad::ErrorStatus DynamicGridEnt::dwgOutFields(ZcDbDwgFiler* filer) const {
  assertReadEnabled();
  ZcDbEntity::dwgOutFields(filer);
  filer->writeDouble(kFiledVersion);
  filer->writePoint3d(basePoint);
  return filer->filerStatus();
}

Zcad::ErrorStatus DynamicGridEnt::readDwgBasePart(ZcDbDwgFiler* filer, ZcGePoint3d& point) {
  ZcDbEntity::dwgInFields(filer);
  double version = 0.0;
  if (filer->readDouble(&version) != Zcad::eOk) return filer->filerStatus();
  if (version > kFiledVersion) return Zcad::eMakeMeProxy;
  if (filer->readPoint3d(&point) != Zcad::eOk) return filer->filerStatus();
  if (!isFinite(point)) return Zcad::eCorruptData;
  return filer->filerStatus();
}

void DynamicGridEnt::applyFiled(const Measurements& table, const ZcGePoint3d* point) {
  if (calculator) calculator->setMeasurements(table);
  if (point) {
    DynamicGrid::setBasePoint(*point);
  } else if (calculator) {
    computeQuietly([&] { calculator->setBasePoint(calculator->getBasePoint()); });
  }
}

Zcad::ErrorStatus DynamicGridEnt::dwgInFields(ZcDbDwgFiler* filer) {
  assertWriteEnabled();
  ZcGePoint3d point;
  const Zcad::ErrorStatus es = readDwgBasePart(filer, point);
  if (es != Zcad::eOk) return es;
  DynamicGrid::setBasePoint(point);
  return filer->filerStatus();
}

Zcad::ErrorStatus DynamicGridEnt::dxfOutFields(ZcDbDxfFiler* filer) const {
  assertReadEnabled();
  ZcDbEntity::dxfOutFields(filer);
  filer->writeString(kDxfSubclassGroup, typeName);
  filer->writeDouble(kDxfRealGroup, kFiledVersion);
  filer->writePoint3d(kDxfBasePointGroup, basePoint);
  return filer->filerStatus();
}

Zcad::ErrorStatus DynamicGridEnt::dxfInFields(ZcDbDxfFiler* filer) {
  ZcGePoint3d point;
  bool hasPoint = false;
  const Zcad::ErrorStatus es = readDxfBasePart(filer, point, hasPoint);
  if (es == Zcad::eOk && hasPoint) setBasePoint(point);
  return es;
}

Zcad::ErrorStatus DynamicGridEnt::readDxfBasePart(ZcDbDxfFiler* filer, ZcGePoint3d& point, bool& hasPoint) {
  assertWriteEnabled();
  const Zcad::ErrorStatus entityStatus = ZcDbEntity::dxfInFields(filer);
  if (entityStatus != Zcad::eOk) return entityStatus;
  if (!filer->atSubclassData(typeName)) return Zcad::eWrongSubclassMarker;
  resbuf item;
  const Zcad::ErrorStatus versionStatus = filer->readItem(&item);
  if (versionStatus != Zcad::eOk) return versionStatus;
  if (item.restype != kDxfRealGroup || !(item.resval.rreal <= kFiledVersion)) return Zcad::eMakeMeProxy;
  // The base point is optional: anything else that follows belongs to the
  // family's data and is left to be read.
  if (!filer->atEOF() && filer->readItem(&item) == Zcad::eOk) {
    point = ZcGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    hasPoint = item.restype == kDxfBasePointGroup && isFinite(point);
    if (!hasPoint) filer->pushBackItem();
  }
  return filer->filerStatus();
}

// ---------------------------------------------------------------- palette operations

void DynamicGridEnt::setMeasurementValue(CString key, double value) {
  assertWriteEnabled();
  const Measurements before = currentMeasurements();
  DynamicGrid::setMeasurement(key, value);
  recordGraphicsModified();
  if (!calculator || !std::isfinite(value)) return;
  std::erase_if(made_, [&key](const MeasurementCause& c) { return c.made == key; });
  // Compared by position where the table kept its keys (an edit mostly
  // does): no key of the table is looked up by name but those that moved.
  const Measurements& table = calculator->getMeasurements();
  for (const CString& other : table.keysDifferingFrom(before)) {
    const double* now = table.find(other);
    if (!now || other == key) continue;
    std::erase_if(made_, [&other](const MeasurementCause& c) { return c.made == other; });
    made_.push_back({other, *now, {key, value}});
  }
}

int DynamicGridEnt::getVisBack() const { assertReadEnabled(); return visBack; }
int DynamicGridEnt::getVisFront() const { assertReadEnabled(); return visFront; }
int DynamicGridEnt::getVisConstruction() const { assertReadEnabled(); return visConstruction; }
ZcCmColor DynamicGridEnt::getConstructionColor() const { assertReadEnabled(); return constructionColor; }
ZcCmColor DynamicGridEnt::getFrontColor() const { assertReadEnabled(); return frontColor; }
ZcCmColor DynamicGridEnt::getBackColor() const { assertReadEnabled(); return backColor; }

namespace {
template <typename T>
void store(DynamicGridEnt& entity, T& member, T value) {
  entity.assertWriteEnabled();
  member = value;
  entity.recordGraphicsModified();
}
}  // namespace

void DynamicGridEnt::setVisBack(int visible) { store(*this, visBack, visible); }
void DynamicGridEnt::setVisFront(int visible) { store(*this, visFront, visible); }
void DynamicGridEnt::setVisConstruction(int visible) { store(*this, visConstruction, visible); }
void DynamicGridEnt::setConstructionColor(ZcCmColor color) { store(*this, constructionColor, color); }
void DynamicGridEnt::setFrontColor(ZcCmColor color) { store(*this, frontColor, color); }
void DynamicGridEnt::setBackColor(ZcCmColor color) { store(*this, backColor, color); }

ZcGePoint3d DynamicGridEnt::getBasePoint() {
  assertReadEnabled();
  return basePoint;
}

void DynamicGridEnt::setBasePoint(ZcGePoint3d point) {
  assertWriteEnabled();
  std::optional<ZWPrinter::Silence> quiet;
  if (ofNoBody()) quiet.emplace();
  DynamicGrid::setBasePoint(point);
  recordGraphicsModified();
}

bool DynamicGridEnt::ofNoBody() const {
  if (!calculator || !calculator->hasMeasurements()) return false;
  const ZcRxClass* const type = isA();
  return calculator->body(type ? type->name() : nullptr).noBody;
}

// ---------------------------------------------------------------- family pattern

bool DynamicGridEnt::drawFamily(ZcGiWorldDraw* worldDraw, DynamicGrid_sketch& sketch) {
  assertReadEnabled();
  if (!DynamicGridEnt::worldDraw(worldDraw)) return false;
  if (worldDraw->regenType() == kZcGiSaveWorldDrawForProxy) return drawProxy(worldDraw);
  // A grid of no body draws nothing of its garment: it draws nothing, its
  // computation current or not (its table is judged once).
  if (ofNoBody()) return true;
  sketch.setVisConstruction(getVisConstruction());
  sketch.setVisFront(getVisFront());
  sketch.setVisBack(getVisBack());
  sketch.setConstructionColor(getConstructionColor());
  sketch.setFrontColor(getFrontColor());
  sketch.setBackColor(getBackColor());
  if (calculator) sketch.setMeasurements(calculator->getMeasurements());
  sketch.setBasePoint(getBasePoint());
  computeQuietly([&] { sketch.draw(); });
  return true;
}

GridBuildReport DynamicGridEnt::buildReport() const {
  assertReadEnabled();
  return {};
}

namespace {

// Notes the keys the checks a block breaks read, reading them again.
void noteJudged(const GridCalculator& computed, const NamedPoints& points, const Measurements& values,
                std::span<const DrawnEdge> edges, GridBuild& build) {
  const auto broken = [&](const ShapeWords& words) {
    return std::find(build.broken.begin(), build.broken.end(), &words) != build.broken.end();
  };
  for (const ShapeCheck& check : computed.shapeChecks())
    if (broken(check.broken) && !check.slack.view().empty()) build.judged.emplace_back(check.slack.view());
  DrawnBlock block(points, values, edges);
  for (const SeamCheck& check : computed.seamChecks())
    if (broken(check.broken)) {
      std::vector<CString> read;
      block.noteValuesRead(&read);
      check.holds(block);
      build.judged.insert(build.judged.end(), read.begin(), read.end());
      build.judgedBy.push_back({&check.broken, std::move(read)});
    }
}

}  // namespace

GridBuild DynamicGridEnt::probeFamily(DynamicGrid_sketch& sketch, const BuildProbeDraw& draw,
                                      const Measurements& table, const ZcGePoint3d& at) const {
  sketch.setMeasurements(table);
  sketch.setBasePoint(at);
  GridBuild build;
  if (const GridCalculator* family = sketch.getCalculator(); family && readsEdges(family->seamChecks()))
    draw.keepEdges();
  sketch.tellParts(&draw);
  {
    const ZWPrinter::Silence silence;
    const std::uint64_t printedBefore = ZWPrinter::printedCount();
    try {
      sketch.draw();
    } catch (Zcad::ErrorStatus status) {
      build.status = status;
    } catch (const std::exception&) {
      build.status = Zcad::eInvalidInput;
    }
    build.builds = build.status == Zcad::eOk && ZWPrinter::printedCount() == printedBefore;
    build.step = silence.firstText();
  }
  if (!build.step.IsEmpty()) build.step.Trim();
  if (const GridCalculator* computed = sketch.getCalculator()) {
    // A failure the family's sketch caught and kept to itself counts too.
    if (build.status == Zcad::eOk) build.status = computed->computationFailure();
    if (build.status != Zcad::eOk) build.builds = false;
    if (build.step.IsEmpty()) build.step = computed->unbuiltPoint();
    // All else drawn as it should be, the grid lacks that point only.
    if (!computed->unbuiltPoint().IsEmpty() && build.builds) build.leftOut = computed->unbuiltPoint();
    if (!computed->unbuiltPoint().IsEmpty()) build.builds = false;
    // One pass over the points tells both whether they are finite and,
    // for the body's reach, where they lie.
    const NamedPoints::Extent named = computed->namedPoints().extent();
    build.builds = build.builds && named.finite;
    // Drawn whole, the block may still break shapes its method promises:
    // each is named. A draw that notes what the method reads runs them too:
    // a value only a check reads (the waist its intakes should close, the
    // height the floor stands at) is one the grid is drawn against.
    if (build.builds && draw.notFiniteCount() == 0) {
      const NamedPoints& points = computed->namedPoints();
      // The noting table itself, whose look-ups are noted: the calculator
      // holds a copy of its values.
      const Measurements& values = table.notesReads() ? table : computed->getMeasurements();
      addBrokenShapes(computed->shapeChecks(), points, values, build.broken);
      addBrokenSeams(computed->seamChecks(), DrawnBlock(points, values, draw.edges()), build.broken);
      // Besides its own rows, the drawing holds as every garment's does;
      // a block its rows say already is not said twice over.
      if (build.broken.empty()) {
        if (draw.outline().crossesItself())
          build.broken.push_back(&shape_words::kOutlineCrossesItself);
        else if (draw.outline().swingsPast(points))
          build.broken.push_back(&shape_words::kCurveSwingsPast);
      }
      // A draw noting its reads reads the reach through the noting table;
      // any other judges the body once per table (a copy of the grid's own
      // computation, judged already, judges nothing).
      const ZcRxClass* const type = isA();
      const wchar_t* const className = type ? type->name() : nullptr;
      const BodyReach reach =
          table.notesReads() || computed->bodyReach().empty()
              ? blockReach(computed->bodyReach(), values, computed->getBasePoint(), points, draw,
                           className ? std::wstring_view(className) : std::wstring_view())
              : blockReach(computed->body(className), computed->getBasePoint(), named, draw);
      switch (reach) {
        // A block of no body draws nothing of its garment: it is not built,
        // whatever shapes its lines about nothing break.
        case BodyReach::kNoBody:
          build.builds = false;
          build.broken.clear();
          break;
        case BodyReach::kBeyond: build.broken.push_back(&shape_words::kFarFromBody); break;
        default: break;
      }
      if (!build.broken.empty()) {
        build.builds = false;
        if (!table.notesReads()) noteJudged(*computed, points, values, draw.edges(), build);
      }
    }
  }
  if (draw.notFiniteCount() != 0) build.builds = false;
  if (build.builds || draw.notFiniteCount() != 0) build.leftOut.Empty();
  return build;
}

GridBuildReport DynamicGridEnt::familyBuildReport(const FamilyData& family,
                                                  const std::function<GridBuild(const Measurements&)>& probe) const {
  assertReadEnabled();
  GridBuildReport report;
  if (!calculator || !calculator->hasMeasurements()) return report;
  const Measurements& table = calculator->getMeasurements();
  const std::wstring_view className = isA() ? std::wstring_view(isA()->name()) : std::wstring_view();
  report.className = className;
  // What the method made of a value the user gave, while both still stand.
  const auto causeOf = [&](const MeasurementValue& m) -> const MeasurementCause* {
    for (const MeasurementCause& c : made_)
      if (c.made == m.key && c.madeValue == m.value && table.hasValue(c.given.key) &&
          table.getValue(c.given.key) == c.given.value)
        return &c;
    return nullptr;
  };
  // A value its rule refuses (one a stored drawing brought, which the
  // dialog and the palette would not take) is said as such; whether the
  // grid is drawn is the build's to tell.
  for (const RuledKey& ruled : ruledKeysOf(family, className)) {
    const double* found = table.find(ruled.key);
    if (!found) continue;
    const double value = *found;
    if (auto why = ruledMeasurementRefusal(className, ruled.key.view(), *ruled.rule, ruled.paired, value, table)) {
      const MeasurementValue m{ruled.key.data(), value};
      const MeasurementCause* cause = causeOf(m);
      report.outsideRules.push_back({m, std::move(*why), cause ? std::optional(cause->given) : std::nullopt});
    }
  }
  report.build = probe(table);
  if (report.build.builds) return report;
  // The table's values its rules refuse are those just found.
  const RefusesValue refuses = [&report](const CString& key, double value) {
    return std::any_of(report.outsideRules.begin(), report.outsideRules.end(),
                       [&](const RefusedMeasurement& r) { return r.value.key == key && r.value.value == value; });
  };
  // Values across each rule's range, those the rule takes beside the
  // grid's others: where the grid is the defaults file's, the values that
  // alone keep it from building are its cause.
  const TrialValues trials = [&](const CString& key) {
    std::vector<double> taken;
    const MeasurementRule* rule = measurementRule(className, key.view());
    if (!rule) return taken;
    constexpr int kSteps = 4;
    for (int step = 0; step <= kSteps; ++step) {
      const double value = rule->min + (rule->max - rule->min) * step / kSteps;
      if (!measurementRefusal(className, key.view(), value, table)) taken.push_back(value);
    }
    return taken;
  };
  // A key is named only where a user sees it and the method reads it: given
  // another value, the grid computes otherwise (the Virura skirt never
  // reads the height its palette shows).
  const NameableKey shown = [&](const CString& key) {
    return measurementRule(className, key.GetString()) != nullptr;
  };
  // Whether it reads a key is seen in one draw that notes the keys its
  // method looks up, made when a step first asks about a key no trial
  // showed read: one that, changed alone, made the block come out otherwise.
  std::vector<CString> moved;
  std::optional<Measurements> noting;
  const NameableKey reads = [&](const CString& key) {
    if (std::find(moved.begin(), moved.end(), key) != moved.end()) return true;
    if (!noting) {
      noting = table.notingReads();
      probe(*noting);
    }
    return noting->wasRead(key);
  };
  // Of a block that breaks several shapes, the trials tell which value
  // makes which: a value that, changed alone, mends a shape is that
  // shape's. (A trial that differs in more than one value tells nothing.)
  struct Mended {
    CString key;
    std::vector<const ShapeWords*> stillBroken;
  };
  std::vector<Mended> mended;
  const bool several = report.build.broken.size() > 1;
  const BuildsFrom builds = [&](const Measurements& trial) {
    GridBuild tried = probe(trial);
    if (const std::vector<CString> changed = trial.keysDifferingFrom(table); changed.size() == 1) {
      if (tried.builds != report.build.builds || tried.step != report.build.step || tried.broken != report.build.broken)
        moved.push_back(changed.front());
      if (several && (tried.builds || !tried.broken.empty())) mended.push_back({changed.front(), std::move(tried.broken)});
    }
    return tried.builds;
  };
  const NameableKey judges = [&](const CString& key) {
    return std::find(report.build.judged.begin(), report.build.judged.end(), key) != report.build.judged.end();
  };
  const Measurements defaults = familyMeasurementsAsRead(family);
  const Measurements& shipped = familyShippedMeasurements(family);
  report.measurements =
      measurementsNotBuiltFrom(family.filerKeys, table, defaults, builds, refuses, shown, reads, trials, judges, &shipped);
  for (const MeasurementValue& m : report.measurements)
    if (const MeasurementCause* c = causeOf(m)) report.causes.push_back(*c);
  if (!report.drawnBut()) return report;
  // Each shape is named with the values that, changed alone, mend it: the
  // grid's named ones, and beside them any other the user gave (one the
  // defaults file or the shipped file does not hold), then any shipped one.
  const auto mendsShape = [&mended](const CString& key, const ShapeWords* words) {
    return std::any_of(mended.begin(), mended.end(), [&](const Mended& t) {
      return t.key == key && std::find(t.stillBroken.begin(), t.stillBroken.end(), words) == t.stillBroken.end();
    });
  };
  const auto given = [&](const CString& key, double value) {
    const double* start = defaults.find(key);
    const double* first = shipped.find(key);
    return !start || !first || *start != value || *first != value;
  };
  std::vector<bool> taken(report.measurements.size(), false);
  for (const ShapeWords* words : report.build.broken) {
    BrokenShape shape{words, {}, {}, {}};
    for (const bool userGave : {true, false})
      for (const wchar_t* key : family.filerKeys) {
        const auto named = std::find_if(report.measurements.begin(), report.measurements.end(),
                                        [key](const MeasurementValue& m) { return m.key == key; });
        const bool isNamed = named != report.measurements.end();
        const double* value = table.find(key);
        if (!value || (isNamed || given(key, *value)) != userGave) continue;
        if ((!isNamed && !shown(key)) || !mendsShape(key, words)) continue;
        shape.measurements.push_back({key, *value});
        if (isNamed) taken[named - report.measurements.begin()] = true;
      }
    report.shapes.push_back(std::move(shape));
  }
  // A shape no trial mended is named with the values no other shape took,
  // or with all of them.
  std::vector<MeasurementValue> rest;
  for (std::size_t i = 0; i < report.measurements.size(); ++i)
    if (!taken[i]) rest.push_back(report.measurements[i]);
  for (BrokenShape& shape : report.shapes)
    if (shape.measurements.empty()) shape.measurements = rest.empty() ? report.measurements : rest;
  // A seam named by a value its check is judged by (the hip one leg is cut
  // for) is named with the others it is judged by (the other leg's): the one
  // that closes it may be another than the one given.
  for (BrokenShape& shape : report.shapes)
    for (const GridBuild::Judged& judged : report.build.judgedBy) {
      const auto judgedBy = [&judged](const MeasurementValue& m) {
        return std::find(judged.keys.begin(), judged.keys.end(), m.key) != judged.keys.end();
      };
      if (judged.words != shape.words || std::none_of(shape.measurements.begin(), shape.measurements.end(), judgedBy))
        continue;
      for (const wchar_t* key : family.filerKeys) {
        const double* value = table.find(key);
        const auto named = [key](const MeasurementValue& m) { return m.key == key; };
        if (!value || !shown(key) || std::find(judged.keys.begin(), judged.keys.end(), key) == judged.keys.end() ||
            std::any_of(shape.measurements.begin(), shape.measurements.end(), named))
          continue;
        shape.measurements.push_back({key, *value});
      }
    }
  // Values made of others that the table holds as spread for others (a
  // file's intakes beside its own waist; split by hand, they keep their
  // whole): a shape they mend made anew is theirs, named with what they are
  // made of and what that makes of them. Only a broken check that reads
  // what they are made of (the waist its intakes close) asks.
  std::vector<MeasurementValue> held, made, madeOf;
  double heldWhole = 0.0, madeWhole = 0.0;
  std::optional<Measurements> spread;
  for (const wchar_t* key : family.filerKeys) {
    const std::span<const KeyView> from = calculator->spreadFrom(key);
    const auto judged = [&report](const KeyView source) {
      return std::any_of(report.build.judged.begin(), report.build.judged.end(),
                         [&source](const CString& j) { return source.equals(j.view()); });
    };
    if (from.empty() || !table.hasValue(key) || std::none_of(from.begin(), from.end(), judged)) continue;
    if (!spread) spread = calculator->spreadAnew(table);
    if (spread->getValue(key) == table.getValue(key)) continue;
    held.push_back({key, table.getValue(key)});
    made.push_back({key, spread->getValue(key)});
    heldWhole += held.back().value;
    madeWhole += made.back().value;
    for (const KeyView source : from)
      if (std::none_of(madeOf.begin(), madeOf.end(), [&](const MeasurementValue& m) { return m.key == source.str(); }))
        madeOf.push_back({source.str(), table.getValue(source)});
  }
  if (held.empty() || std::fabs(heldWhole - madeWhole) <= kGirthRounding) return report;
  const GridBuild respread = probe(*spread);
  if (!respread.builds && respread.broken.empty()) return report;
  // A mend is never a value its rule refuses (intakes made of no waist and
  // no hip): a shape only such a mend mends is named by the values outside
  // their rules that leave none.
  const bool madeRefused = std::any_of(made.begin(), made.end(), [&](const MeasurementValue& m) {
    return measurementRefusal(className, m.key.view(), m.value, *spread).has_value();
  });
  std::vector<MeasurementValue> outside;
  for (const RefusedMeasurement& r : report.outsideRules) outside.push_back(r.value);
  if (madeRefused && outside.empty()) return report;
  for (BrokenShape& shape : report.shapes)
    if (std::none_of(respread.broken.begin(), respread.broken.end(), [&shape](const ShapeWords* w) {
          return std::wcscmp(w->english, shape.words->english) == 0;
        }))
      shape = madeRefused ? BrokenShape{shape.words, outside, {}, {}} : BrokenShape{shape.words, held, madeOf, made};
  return report;
}

const Measurements& DynamicGridEnt::currentMeasurements() const {
  static const Measurements none;
  return calculator ? calculator->getMeasurements() : none;
}

Zcad::ErrorStatus DynamicGridEnt::familyDwgOut(ZcDbDwgFiler* filer, const FamilyData& family) const {
  const Zcad::ErrorStatus es = DynamicGridEnt::dwgOutFields(filer);
  if (es != Zcad::eOk) return es;
  if (family.filesFamilyVersion) filer->writeDouble(kFiledVersion);
  const Measurements& table = currentMeasurements();
  // A grid without measurements (read without them, it draws nothing)
  // files none: its data ends here, which reads back as none, and which a
  // reader that expects them refuses rather than taking 0 for each.
  if (!table.isEmpty())
    for (const wchar_t* key : family.filerKeys) filer->writeDouble(table.getValue(key));
  return filer->filerStatus();
}

Zcad::ErrorStatus DynamicGridEnt::familyDwgIn(ZcDbDwgFiler* filer, const FamilyData& family) {
  assertWriteEnabled();
  ZcGePoint3d point;
  Zcad::ErrorStatus es = readDwgBasePart(filer, point);
  if (es != Zcad::eOk) return es;
  if (family.filesFamilyVersion) {
    double version = 0.0;
    if (filer->readDouble(&version) != Zcad::eOk) return filer->filerStatus();
    if (version > kFiledVersion) return Zcad::eMakeMeProxy;
  }
  Measurements table = familyMeasurements(family);
  for (const wchar_t* key : family.filerKeys) {
    double value = 0.0;
    if (filer->readDouble(&value) != Zcad::eOk) {
      // Data that ends before the first measurement is a grid without any.
      if (key != family.filerKeys.front() || filer->filerStatus() != Zcad::eEndOfFile) return filer->filerStatus();
      filer->resetFilerStatus();
      table = Measurements();
      break;
    }
    if (!std::isfinite(value)) return Zcad::eCorruptData;
    table.setValue(key, value);
  }
  applyFiled(table, &point);
  return filer->filerStatus();
}

Zcad::ErrorStatus DynamicGridEnt::familyDxfOut(ZcDbDxfFiler* filer, const FamilyData& family) const {
  const Zcad::ErrorStatus es = DynamicGridEnt::dxfOutFields(filer);
  if (es != Zcad::eOk) return es;
  const Measurements& table = currentMeasurements();
  // A grid without measurements files none, as it was read.
  if (!table.isEmpty())
    for (const wchar_t* key : family.filerKeys) filer->writeDouble(kDxfRealGroup, table.getValue(key));
  return filer->filerStatus();
}

Zcad::ErrorStatus DynamicGridEnt::familyDxfIn(ZcDbDxfFiler* filer, const FamilyData& family) {
  ZcGePoint3d point;
  bool hasPoint = false;
  const Zcad::ErrorStatus es = readDxfBasePart(filer, point, hasPoint);
  if (es != Zcad::eOk) return es;
  Measurements table = family.dxfReadingStart == DxfReadingStart::CurrentValues && calculator
                           ? calculator->getMeasurements()
                           : familyMeasurements(family);
  // A key whose item is missing keeps its starting value; an item of another group
  // is not ours and is left to be read. Data without any is a grid without
  // measurements, as the writer files one and as the DWG filer reads it.
  bool anyRead = false;
  for (const wchar_t* key : family.filerKeys) {
    if (filer->atEOF()) break;
    resbuf item;
    if (filer->readItem(&item) != Zcad::eOk) break;
    if (item.restype != kDxfRealGroup) {
      filer->pushBackItem();
      break;
    }
    anyRead = true;
    if (std::isfinite(item.resval.rreal)) table.setValue(key, item.resval.rreal);
  }
  if (!anyRead && !family.filerKeys.empty()) table = Measurements();
  applyFiled(table, hasPoint ? &point : nullptr);
  if (hasPoint) recordGraphicsModified();  // as a DXF base point always has
  return filer->filerStatus();
}

void DynamicGridEnt::familyList(const FamilyData& family) const {
  if (family.listedKeys.empty()) {
    DynamicGridEnt::list();
    return;
  }
  assertReadEnabled();
  ZcDbEntity::list();
  const Measurements& table = currentMeasurements();
  const bool labelled = family.listedLabels.size() == family.listedKeys.size();
  for (std::size_t i = 0; i < family.listedKeys.size(); ++i) {
    const wchar_t* key = family.listedKeys[i];
    zcutPrintf(L"\n%s: %0.2f", labelled ? family.listedLabels[i] : key, table.getValue(key));
  }
}
