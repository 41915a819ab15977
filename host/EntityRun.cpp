#include "EntityRun.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DxfText.h"
#include "Text.h"

namespace host {

namespace {

constexpr std::string_view kSeqend = "SEQEND";
// The entities a note names one by one; the rest are counted.
constexpr std::size_t kNamedInANote = 5;

// Whether an entity of the type may start a run or belong to one.
bool inRuns(std::wstring_view type) {
  using namespace std::literals;
  return type == L"INSERT"sv || type == L"POLYLINE"sv || type == L"ATTRIB"sv || type == L"VERTEX"sv ||
         type == L"SEQEND"sv;
}

std::wstring nameOf(const ObjectRecord& o) {
  return hexTextW(o.handle) + L" (" + (o.dxfName.empty() ? o.className : o.dxfName) + L")";
}

// The last value of `code` in an entity's data, past its application groups.
std::string dataValue(const ObjectRecord& o, int code) {
  if (o.data.kind != Payload::Kind::kDxf) return {};
  std::vector<DxfGroup> views;
  const std::span<const DxfGroup> groups = o.data.dxfGroups(views);
  std::string value;
  for (const DxfGroup& group : groups.subspan(leadingApplicationGroups(groups)))
    if (group.code == code) value = group.value;
  return value;
}

// The run being read in one block: its owner and what stood inside it.
struct OpenRun {
  DxfEntityRun rule;
  std::size_t owner = 0;  // the record's index
  std::vector<std::size_t> inside;
  bool memberAfterInside = false;  // a member came after one that stood inside
};

class RunMender {
 public:
  RunMender(DrawingImage& image, std::wstring& error) : image_(image), error_(error) {}

  bool mend() {
    // Most drawings (of grids) hold no entity a run concerns.
    if (std::none_of(image_.objects.begin(), image_.objects.end(), [](const ObjectRecord& o) {
          return o.kind == ObjectRecord::Kind::kEntity && inRuns(o.dxfName);
        }))
      return true;
    const std::vector<std::size_t> order = fileOrder();
    modelSpace_ = modelSpaceHandle();
    std::vector<std::size_t> mended;
    mended.reserve(order.size());
    std::map<std::uint64_t, OpenRun> runs;  // by block
    const OpenRun* last = nullptr;          // the run the entity before was of
    std::size_t open = 0;  // runs open in some block
    for (std::size_t index : order) {
      const ObjectRecord& o = image_.objects[index];
      // Most entities (grids) neither start a run nor belong to one.
      if (open == 0 && !inRuns(o.dxfName)) {
        mended.push_back(index);
        last = nullptr;
        continue;
      }
      const std::string type = utf8(o.dxfName);
      OpenRun& run = runs[blockOf(o)];
      const bool memberType = type == kSeqend || type == "ATTRIB" || type == "VERTEX";
      if (!run.rule.open()) {
        if (memberType && last && last->rule.open() && last != &run)
          return fail(L"entity " + nameOf(o) + L" lies in another block or space than the owner it follows");
        run.rule.next(type, dataValue(o, kAttributesFollow));
        mended.push_back(index);
        run.owner = index;
        last = run.rule.open() ? &run : nullptr;
        open += run.rule.open();
        continue;
      }
      last = &run;
      const ObjectRecord& owner = image_.objects[run.owner];
      if (run.rule.next(type, {})) {
        const std::uint64_t ownerOf = entityOwnerOf(o);
        if (ownerOf != 0 && ownerOf != owner.handle)
          return fail(L"entity " + nameOf(o) + L" belongs to entity " + hexTextW(ownerOf) +
                      L", but stands among the members of entity " + nameOf(owner));
        mended.push_back(index);
        run.memberAfterInside = run.memberAfterInside || !run.inside.empty();
        if (!run.rule.open()) {
          close(run, mended, false);
          --open;
        }
        continue;
      }
      if (memberType) return fail(L"entity " + nameOf(o) + L" stands where " + run.rule.expected() + L" must");
      DxfEntityRun starts;
      starts.next(type, dataValue(o, kAttributesFollow));
      if (starts.open()) {
        // A new owner: the run before it lacks its SEQEND.
        close(run, mended, true);
        run.rule = starts;
        run.owner = index;
        mended.push_back(index);
        continue;
      }
      run.inside.push_back(index);
    }
    for (auto& [block, run] : runs)
      if (run.rule.open()) close(run, mended, true);
    // An order that leaves records out is written another way once the
    // drawing is built (the others in their handles' order): stated whole,
    // it is the one checked here, as the DXF reader states it.
    if (changed_ || !stated_) apply(mended);
    return true;
  }

 private:
  bool fail(const std::wstring& message) {
    error_ = L"it is damaged (" + message + L")";
    return false;
  }

  // The block the builder puts the entity in: one that names none goes to
  // model space.
  std::uint64_t blockOf(const ObjectRecord& o) const { return o.owner != 0 ? o.owner : modelSpace_; }

  std::uint64_t modelSpaceHandle() const {
    for (const ObjectRecord& o : image_.objects)
      if (o.kind == ObjectRecord::Kind::kBlock && equalNoCase(o.name, L"*Model_Space")) return o.handle;
    return 0;
  }

  std::uint64_t entityOwnerOf(const ObjectRecord& o) const {
    if (o.entityOwner) return o.entityOwner;
    const auto found = image_.kept.entityOwners.find(o.handle);
    return found != image_.kept.entityOwners.end() ? found->second : 0;
  }

  // The entities' indices in the order a save writes them: as the file's
  // order names them (the k-th of a handle there is its k-th record), the
  // others after them as the records have them.
  std::vector<std::size_t> fileOrder() {
    // Mostly the records' own order, as the DXF reader makes them, or no
    // order stated.
    std::vector<std::size_t> order;
    const std::vector<std::uint64_t>& stated = image_.kept.entityOrder;
    bool same = true;
    for (std::size_t i = 0; i < image_.objects.size(); ++i) {
      if (image_.objects[i].kind != ObjectRecord::Kind::kEntity) continue;
      same = same && (stated.empty() || (order.size() < stated.size() && stated[order.size()] == image_.objects[i].handle));
      order.push_back(i);
    }
    stated_ = same && (stated.empty() || stated.size() == order.size());
    if (stated_) return order;
    order.clear();
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> records;
    for (std::size_t i = 0; i < image_.objects.size(); ++i)
      if (image_.objects[i].kind == ObjectRecord::Kind::kEntity) records[image_.objects[i].handle].push_back(i);
    std::vector<bool> placed(image_.objects.size(), false);
    std::unordered_map<std::uint64_t, std::size_t> taken;
    order.reserve(records.size());
    for (std::uint64_t h : image_.kept.entityOrder) {
      const auto found = records.find(h);
      if (found == records.end()) continue;
      std::size_t& next = taken[h];
      if (next >= found->second.size()) continue;
      const std::size_t index = found->second[next++];
      order.push_back(index);
      placed[index] = true;
    }
    for (std::size_t i = 0; i < image_.objects.size(); ++i)
      if (image_.objects[i].kind == ObjectRecord::Kind::kEntity && !placed[i]) order.push_back(i);
    return order;
  }

  // The run ends: its SEQEND (added where `missing`), then what stood
  // inside it (which moved where a member or the SEQEND came after it).
  void close(OpenRun& run, std::vector<std::size_t>& mended, bool missing) {
    const std::wstring owner = nameOf(image_.objects[run.owner]);
    if (missing) {
      mended.push_back(addSeqend(run.owner));
      image_.notes.push_back(L"entity " + owner + L" had no SEQEND: one is added after its members");
    }
    if (!run.inside.empty() && (!missing || run.memberAfterInside)) {
      std::wstring names;
      for (std::size_t i = 0; i < run.inside.size() && i < kNamedInANote; ++i)
        names += (i > 0 ? L", " : L"") + nameOf(image_.objects[run.inside[i]]);
      if (run.inside.size() > kNamedInANote)
        names += L" and " + std::to_wstring(run.inside.size() - kNamedInANote) + L" more";
      image_.notes.push_back(std::wstring(run.inside.size() == 1 ? L"entity " : L"entities ") + names +
                             L" stood among the members of entity " + owner + L": moved after its SEQEND");
      changed_ = true;
    }
    mended.insert(mended.end(), run.inside.begin(), run.inside.end());
    run = {};
  }

  // A SEQEND of the owner, in its block, on its layer, under a handle
  // past every handle of the file.
  std::size_t addSeqend(std::size_t ownerIndex) {
    if (!lastHandle_) {
      lastHandle_ = 0;
      for (const ObjectRecord& o : image_.objects) lastHandle_ = std::max(*lastHandle_, o.handle);
    }
    const std::uint64_t last = std::max(*lastHandle_, image_.handseed > 0 ? image_.handseed - 1 : 0);
    // Past the largest handle, the drawing's entities are renumbered.
    const std::uint64_t handle = last < ZcDbDatabase::kMaxHandseed ? last + 1 : 0;
    if (handle != 0) lastHandle_ = handle;
    const ObjectRecord& owner = image_.objects[ownerIndex];
    std::string layer = dataValue(owner, 8);
    if (layer.empty()) layer = owner.layer.empty() ? "0" : utf8(owner.layer);
    ObjectRecord seqend;
    seqend.kind = ObjectRecord::Kind::kEntity;
    seqend.handle = handle;
    seqend.owner = owner.owner;
    seqend.entityOwner = owner.handle;
    seqend.dxfName = wide(kSeqend);
    seqend.layer = wide(layer);
    seqend.data.kind = Payload::Kind::kDxf;
    seqend.data.dxf = {{kSubclassMarker, "AcDbEntity"}, {8, layer}};
    if (handle != 0 && handle < ZcDbDatabase::kMaxHandseed) image_.handseed = handle + 1;
    image_.objects.push_back(std::move(seqend));
    changed_ = true;
    return image_.objects.size() - 1;
  }

  // The records in the mended order, and the file's order naming it: the
  // k-th record of a handle stays the k-th of it in both.
  void apply(const std::vector<std::size_t>& mended) {
    std::vector<ObjectRecord, ImageAllocator<ObjectRecord>> objects{ImageAllocator<ObjectRecord>(image_.pages)};
    objects.reserve(image_.objects.size());
    for (ObjectRecord& o : image_.objects)
      if (o.kind != ObjectRecord::Kind::kEntity) objects.push_back(std::move(o));
    std::vector<std::uint64_t> order;
    order.reserve(mended.size());
    for (std::size_t index : mended) {
      order.push_back(image_.objects[index].handle);
      objects.push_back(std::move(image_.objects[index]));
    }
    image_.objects = std::move(objects);
    image_.kept.entityOrder = std::move(order);
  }

  DrawingImage& image_;
  std::wstring& error_;
  bool changed_ = false;
  bool stated_ = true;  // the records' order is the one a save writes
  std::uint64_t modelSpace_ = 0;
  std::optional<std::uint64_t> lastHandle_;  // of the records, once asked
};

}  // namespace

bool mendEntityRuns(DrawingImage& image, std::wstring& error) { return RunMender(image, error).mend(); }

}  // namespace host
