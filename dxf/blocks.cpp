#include <algorithm>
#include <cmath>
#include <string>

#include "dxf/block_index.h"
#include "dxf/block_recordings.h"
#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/entity_fields.h"
#include "dxf/entity_table.h"
#include "dxf/skipped_kinds.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"
#include "geometry/frame.h"
#include "geometry/vector.h"

namespace dxf {
namespace {

using namespace geometry;

constexpr double kPi = 3.141592654;  // ten digits, as the drawings' tools had it
// Blocks inside blocks deeper than this are not expanded.
constexpr std::size_t kMaxNesting = 64;
// Copies of one INSERT array.
constexpr long long kMaxCopies = 1 << 20;

constexpr Field<InsertRecord> kInsertFields[] = {
    {2, Read::Text, [](InsertRecord& r, const GroupValue& v) { r.blockName.assign(TrimLine(v.text)); }},
    {10, Read::Scaled, [](InsertRecord& r, const GroupValue& v) { r.insertionPoint.x = v.number; }},
    {20, Read::Scaled, [](InsertRecord& r, const GroupValue& v) { r.insertionPoint.y = v.number; }},
    {30, Read::Scaled, [](InsertRecord& r, const GroupValue& v) { r.insertionPoint.z = v.number; }},
    {41, Read::Float, [](InsertRecord& r, const GroupValue& v) { r.scale.x = v.number; }},
    {42, Read::Float, [](InsertRecord& r, const GroupValue& v) { r.scale.y = v.number; }},
    {43, Read::Float, [](InsertRecord& r, const GroupValue& v) { r.scale.z = v.number; }},
    {50, Read::Float, [](InsertRecord& r, const GroupValue& v) { r.angle = v.number / 180.0 * kPi; }},
    {70, Read::Int, [](InsertRecord& r, const GroupValue& v) { r.columns = v.integer; }},
    {71, Read::Int, [](InsertRecord& r, const GroupValue& v) { r.rows = v.integer; }},
    {44, Read::Scaled, [](InsertRecord& r, const GroupValue& v) { r.columnSpacing = v.number; }},
    {45, Read::Scaled, [](InsertRecord& r, const GroupValue& v) { r.rowSpacing = v.number; }},
};
// The layer and attributes-follow groups are reported like any other.
constexpr auto kInsertTable = MakeFieldTable("*** Insert: %d %f\n", "Insert", kExtrusion, kInsertFields);

struct BlockHeader : EntityCommon {
  Vec3 base = {0.0, 0.0, 0.0};
};

constexpr Field<BlockHeader> kBlockHeaderFields[] = {
    {10, Read::Scaled, [](BlockHeader& b, const GroupValue& v) { b.base.x = v.number; }},
    {20, Read::Scaled, [](BlockHeader& b, const GroupValue& v) { b.base.y = v.number; }},
    {30, Read::Scaled, [](BlockHeader& b, const GroupValue& v) { b.base.z = v.number; }},
};
constexpr auto kBlockHeaderTable = MakeFieldTable("*** Block: %d, %f\n", "Block", kNoShared, kBlockHeaderFields);

InsertNesting& Nesting() { return Conversion.nesting; }

// Reads the rest of the BLOCK entity after its name; false at end of input.
bool ReadBlockHeader(Vec3& base) {
  BlockHeader header;
  header.base = base;
  const bool complete = ReadFields(header, kBlockHeaderTable);
  base = header.base;
  return complete;
}

bool IsBlockEnd() { return EntityName(LineBuffer) == "ENDBLK"; }

struct DimensionRecord : EntityCommon {
  std::string blockName;
  Vec3 insertionPoint = {0.0, 0.0, 0.0};  // where clones of the dimension go
};

constexpr Field<DimensionRecord> kDimensionFields[] = {
    {2, Read::Text, [](DimensionRecord& r, const GroupValue& v) { r.blockName.assign(TrimLine(v.text)); }},
    {12, Read::Scaled, [](DimensionRecord& r, const GroupValue& v) { r.insertionPoint.x = v.number; }},
    {22, Read::Scaled, [](DimensionRecord& r, const GroupValue& v) { r.insertionPoint.y = v.number; }},
    {32, Read::Scaled, [](DimensionRecord& r, const GroupValue& v) { r.insertionPoint.z = v.number; }},
};
// The measurements and texts are what the block shows: not reported.
constexpr auto kDimensionTable = MakeFieldTable(nullptr, "Dimension", kLayer | kExtrusion, kDimensionFields);

Placement PlacementOf(const InsertRecord& r, const Vec3& insertionPoint, const Vec3& base) {
  const InsertAxes axes = MakeInsertAxes(r.extrusion, insertionPoint, r.angle, r.scale);
  return {base, axes.center, axes.hor, axes.vert, axes.third};
}

// The transform text after each primitive placed so.
std::string TransformText(const Placement& p) {
  Vec3 delta;
  VecFromTo(delta, p.base, p.center);
  std::string text;
  OutputFile.BeginCapture(&text);
  WriteTransform(delta, p.center, p.hor, p.vert, p.third);
  OutputFile.EndCapture();
  return text;
}

bool OverBudget() {
  InsertNesting& n = Nesting();
  if (n.expanded < n.limit && n.total < n.totalLimit) return false;
  if (!n.stopped) ShowStatus("*** INSERT stopped after %lld blocks and primitives\n", n.expanded);
  n.stopped = true;
  return true;
}

void WriteEntity(const RecordedEntity& entity, const std::string& transform) {
  if (entity.primitives > 0 && OverBudget()) return;
  OutputFile.Put(entity.text);
  for (int i = 0; i < entity.primitives; ++i) OutputFile.Put(transform);
  Nesting().expanded += entity.primitives;
  Nesting().total += entity.primitives;
  if (!entity.skipped.empty()) CountSkipped(entity.skipped);
}

void ExpandInsert(const InsertRecord& r);

// Expands an INSERT met in a block placed by world.
void ExpandNested(const InsertRecord& r, const Placement& world) {
  InsertNesting& n = Nesting();
  const Placement* saved = n.world;
  n.world = &world;
  ExpandInsert(r);
  n.world = saved;
}

// Converts the block's entities from the stream, recording what they write
// and show; one transform follows each primitive. True when ENDBLK ended
// the block, false at the end of input.
bool ConvertBlockEntities(RecordedBlock& record, const Placement& world) {
  const std::string transform = TransformText(world);
  for (;;) {
    RecordedEntity entity;
    CaptureStatus(&entity.messages);
    const bool more = ReadLine() == 0;
    const bool end = more && IsBlockEnd();
    const EntityKind* kind = more && !end ? FindEntityKind(LineBuffer) : nullptr;
    if (kind != nullptr && kind->readBlockReference != nullptr) {
      // Recorded as the INSERT's values, so that a replay places the inner
      // block for its own outer placement.
      InsertRecord inner;
      const bool read = kind->readBlockReference(inner);
      CaptureStatus(nullptr);
      if (read) {
        entity.insert = static_cast<int>(record.inserts.size());
        record.inserts.push_back(inner);
      }
      record.entities.push_back(std::move(entity));
      if (read) ExpandNested(inner, world);
      continue;
    }
    OutputFile.BeginCapture(&entity.text);
    BlockPrimitiveCount = 0;
    if (more && !end && (kind == nullptr || !kind->inBlocks)) {
      ShowStatus("*** BLOCK: UNKNOWN ENTITY: %.*s\n", static_cast<int>(LineBuffer.size()), LineBuffer.data());
      entity.skipped.assign(EntityName(LineBuffer));
      SkipEntity();
    } else if (kind != nullptr) {
      kind->convert();
    }
    entity.primitives = BlockPrimitiveCount;
    OutputFile.EndCapture();
    CaptureStatus(nullptr);
    WriteEntity(entity, transform);
    const bool last = !more || end;
    if (!entity.text.empty() || !entity.messages.empty() || !entity.skipped.empty())
      record.entities.push_back(std::move(entity));
    if (last) return more;
  }
}

// An expansion of the block as the first one did it.
void Replay(const RecordedBlock& block, const Placement& world) {
  for (const std::string& m : block.headerMessages) ShowStatus("%s", m.c_str());
  if (!block.headerComplete) return;
  // A block of INSERTs alone writes no transform of its own.
  std::string transform;
  bool transformMade = false;
  for (const RecordedEntity& entity : block.entities) {
    for (const std::string& m : entity.messages) ShowStatus("%s", m.c_str());
    if (entity.insert >= 0) {
      ExpandNested(block.inserts[static_cast<std::size_t>(entity.insert)], world);
      continue;
    }
    if (entity.primitives > 0 && !transformMade) {
      transform = TransformText(world);
      transformMade = true;
    }
    WriteEntity(entity, transform);
  }
}

// The world placement of a block inserted at insertionPoint.
Placement WorldPlacement(const InsertRecord& r, const Vec3& insertionPoint, const Vec3& base) {
  const Placement local = PlacementOf(r, insertionPoint, base);
  const Placement* outer = Nesting().world;
  return outer != nullptr ? ComposePlacements(*outer, local) : local;
}

// One copy of the INSERT's block, its insertion point moved by offset.
void ExpandCopy(const InsertRecord& r, const Vec3& offset) {
  const std::int64_t position = SourceFile.Tell();
  if (!Conversion.blocks.built()) Conversion.blocks.Build();
  if (!Conversion.blocks.hasBlocksSection()) {
    ShowStatus("*** BLOCKS not found\n");
    return;
  }
  const std::string& name = r.blockName;
  const BlockDefinition* block = Conversion.blocks.Find(name);
  if (block == nullptr) {
    ShowStatus("*** Block %s not found\n", name.c_str());
    return;
  }
  InsertNesting& n = Nesting();
  if (std::find(n.definitions.begin(), n.definitions.end(), block->afterName) != n.definitions.end()) {
    ShowStatus("*** Block %s inserts itself\n", name.c_str());
    return;
  }
  if (n.definitions.size() >= kMaxNesting) {
    ShowStatus("*** Block %s nested deeper than %zu blocks: not expanded\n", name.c_str(), kMaxNesting);
    return;
  }
  if (OverBudget()) return;
  // Blocks of nothing but INSERTs write nothing, yet nest into billions of
  // expansions: each counts like a primitive.
  ++n.expanded;
  ++n.total;
  Vec3 point;
  VecAdd(point, r.insertionPoint, offset);
  n.definitions.push_back(block->afterName);
  if (const RecordedBlock* recorded = Conversion.recordings.Find(block->afterName)) {
    Replay(*recorded, WorldPlacement(r, point, recorded->base));
    n.definitions.pop_back();
    return;
  }
  SourceFile.Seek(block->afterName);
  RecordedBlock record;
  record.base = block->baseBeforeName;
  CaptureStatus(&record.headerMessages);
  record.headerComplete = ReadBlockHeader(record.base);
  CaptureStatus(nullptr);
  // A block cut short by the end of input is not kept: its reads also
  // reported to the standard error stream.
  const bool stoppedBefore = n.stopped;
  if (record.headerComplete && ConvertBlockEntities(record, WorldPlacement(r, point, record.base)) &&
      n.stopped == stoppedBefore)
    Conversion.recordings.Keep(block->afterName, std::move(record));
  n.definitions.pop_back();
  SourceFile.Seek(position);
}

// Every copy of an INSERT array, rows and columns along the insert's turned
// axes (the spacing is not scaled); copies that fall on one place once.
void ExpandInsert(const InsertRecord& r) {
  InsertNesting& n = Nesting();
  const bool top = n.definitions.empty();
  if (top) {
    n.expanded = 0;
    n.stopped = false;
  }
  const int columns = r.columnSpacing == 0.0 ? 1 : std::max(r.columns, 1);
  const int rows = r.rowSpacing == 0.0 ? 1 : std::max(r.rows, 1);
  long long copies = static_cast<long long>(columns) * rows;
  if (copies > kMaxCopies) {
    ShowStatus("*** Insert array of %d x %d copies: the first %lld written\n", columns, rows, kMaxCopies);
    copies = kMaxCopies;
  }
  const double c = std::cos(r.angle), s = std::sin(r.angle);
  BlockMode = 1;
  for (long long k = 0; k < copies; ++k) {
    const double dx = static_cast<double>(k % columns) * r.columnSpacing;
    const double dy = static_cast<double>(k / columns) * r.rowSpacing;
    const Vec3 offset = k == 0 ? Vec3{0.0, 0.0, 0.0} : Vec3{dx * c - dy * s, dx * s + dy * c, 0.0};
    ExpandCopy(r, offset);
    if (n.stopped) break;
  }
  if (top) BlockMode = 0;
}

}  // namespace

Placement ComposePlacements(const Placement& outer, const Placement& inner) {
  auto turn = [&outer](const Vec3& v) {
    return Vec3{outer.hor.x * v.x + outer.vert.x * v.y + outer.third.x * v.z,
                outer.hor.y * v.x + outer.vert.y * v.y + outer.third.y * v.z,
                outer.hor.z * v.x + outer.vert.z * v.y + outer.third.z * v.z};
  };
  Placement p;
  p.base = inner.base;
  Vec3 d;
  VecFromTo(d, outer.base, inner.center);
  VecAdd(p.center, turn(d), outer.center);
  p.hor = turn(inner.hor);
  p.vert = turn(inner.vert);
  p.third = turn(inner.third);
  return p;
}

InsertAxes MakeInsertAxes(const Vec3& extrusion, const Vec3& insertionPoint, double angle, const Vec3& scale) {
  const OcsFrame f = MakeOcsFrame(extrusion);
  InsertAxes axes;
  axes.center = OcsToWorld(f, insertionPoint);
  Mat3 frame = {{f.ax, f.ay, f.n}};
  RotateFrame(frame, {0.0, 0.0, angle});
  VecScale(axes.hor, scale.x, frame.row[0]);
  VecScale(axes.vert, scale.y, frame.row[1]);
  VecScale(axes.third, scale.z, frame.row[2]);
  return axes;
}

void ResetBlockIndex() {
  Conversion.blocks.Reset();
  Conversion.recordings.Reset();
  Conversion.nesting.definitions.clear();
  Conversion.nesting.world = nullptr;
  Conversion.nesting.total = 0;
}

void SetInsertPrimitiveLimit(long long limit, long long total) {
  Conversion.nesting.limit = limit;
  Conversion.nesting.totalLimit = total;
}

bool ReadInsertEntity(InsertRecord& r) {
  ShowStatus("HandleInsert()\n");
  if (!ReadFields(r, kInsertTable)) return false;
  ShowStatus("Calling HandleBlock(%s)\n", r.blockName.c_str());
  return true;
}

// The block is drawn in world coordinates; only a clone's insertion point
// (in the dimension's plane) moves it.
bool ReadDimensionEntity(InsertRecord& r) {
  DimensionRecord d;
  if (!ReadFields(d, kDimensionTable)) return false;
  r.blockName = std::move(d.blockName);
  r.insertionPoint = OcsToWorld(MakeOcsFrame(d.extrusion), d.insertionPoint);
  return true;
}

void HandleInsert() {
  InsertRecord r;
  if (ReadInsertEntity(r)) ExpandInsert(r);
}

void HandleDimension() {
  InsertRecord r;
  if (ReadDimensionEntity(r) && !r.blockName.empty()) ExpandInsert(r);
}

}  // namespace dxf
