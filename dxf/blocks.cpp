#include <string>

#include "dxf/block_index.h"
#include "dxf/block_recordings.h"
#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/entity_fields.h"
#include "dxf/entity_table.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"
#include "geometry/frame.h"
#include "geometry/vector.h"

namespace dxf {
namespace {

using namespace geometry;

constexpr double kPi = 3.141592654;  // ten digits, as the drawings' tools had it

// The values of the INSERT being expanded.
struct InsertRecord : EntityCommon {
  std::string blockName;
  Vec3 insertionPoint = {0.0, 0.0, 0.0};
  Vec3 scale = {1.0, 1.0, 1.0};
  double angle = 0.0;  // radians
  int columns = 1, rows = 1;
  double columnSpacing = 0.0, rowSpacing = 0.0;
};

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

InsertRecord Insert;

// Reads the rest of the BLOCK entity after its name; false at end of input.
bool ReadBlockHeader(Vec3& base) {
  BlockHeader header;
  header.base = base;
  const bool complete = ReadFields(header, kBlockHeaderTable);
  base = header.base;
  return complete;
}

const EntityKind* FindBlockEntityKind() {
  const EntityKind* kind = FindEntityKind(LineBuffer);
  return kind != nullptr && kind->inBlocks ? kind : nullptr;
}

bool IsBlockEnd() { return EntityName(LineBuffer) == "ENDBLK"; }

// The transform text of the current INSERT, the same after every primitive.
std::string TransformText(const Vec3& base) {
  const InsertAxes axes = MakeInsertAxes(Insert.extrusion, Insert.insertionPoint, Insert.angle, Insert.scale);
  Vec3 delta;
  VecFromTo(delta, base, axes.center);
  std::string text;
  OutputFile.BeginCapture(&text);
  WriteTransform(delta, axes.center, axes.hor, axes.vert, axes.third);
  OutputFile.EndCapture();
  return text;
}

void WriteEntity(const RecordedEntity& entity, const std::string& transform) {
  OutputFile.Put(entity.text);
  for (int i = 0; i < entity.primitives; ++i) OutputFile.Put(transform);
}

// Converts the block's entities from the stream, recording what they write
// and show; one transform follows each primitive. True when ENDBLK ended
// the block, false at the end of input.
bool ConvertBlockEntities(RecordedBlock& record, const std::string& transform) {
  for (;;) {
    RecordedEntity entity;
    CaptureStatus(&entity.messages);
    OutputFile.BeginCapture(&entity.text);
    const bool more = ReadLine() == 0;
    const bool end = more && IsBlockEnd();
    const EntityKind* kind = more && !end ? FindBlockEntityKind() : nullptr;
    BlockPrimitiveCount = 0;
    if (more && !end && kind == nullptr) {
      ShowStatus("*** BLOCK: UNKNOWN ENTITY: %.*s\n", static_cast<int>(LineBuffer.size()), LineBuffer.data());
      SkipEntity();
    } else if (kind != nullptr) {
      kind->convert();
    }
    entity.primitives = BlockPrimitiveCount;
    OutputFile.EndCapture();
    CaptureStatus(nullptr);
    WriteEntity(entity, transform);
    const bool last = !more || end;
    if (!entity.text.empty() || !entity.messages.empty()) record.entities.push_back(std::move(entity));
    if (last) return more;
  }
}

// An expansion of the block as the first one did it.
void Replay(const RecordedBlock& block) {
  for (const std::string& m : block.headerMessages) ShowStatus("%s", m.c_str());
  if (!block.headerComplete) return;
  const std::string transform = TransformText(block.base);
  for (const RecordedEntity& entity : block.entities) {
    for (const std::string& m : entity.messages) ShowStatus("%s", m.c_str());
    WriteEntity(entity, transform);
  }
}

}  // namespace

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
}

void HandleInsert() {
  ShowStatus("HandleInsert()\n");
  Insert = InsertRecord();
  if (!ReadFields(Insert, kInsertTable)) return;
  ShowStatus("Calling HandleBlock(%s)\n", Insert.blockName.c_str());
  BlockMode = 1;
  HandleBlock(Insert.blockName);
  BlockMode = 0;
}

void HandleBlock(std::string_view name) {
  const std::int64_t position = SourceFile.Tell();
  if (!Conversion.blocks.built()) Conversion.blocks.Build();
  if (!Conversion.blocks.hasBlocksSection()) {
    ShowStatus("*** BLOCKS not found\n");
    return;
  }
  const BlockDefinition* block = Conversion.blocks.Find(name);
  if (block == nullptr) {
    ShowStatus("*** Block %.*s not found\n", static_cast<int>(name.size()), name.data());
    return;
  }
  if (const RecordedBlock* recorded = Conversion.recordings.Find(block->afterName)) {
    Replay(*recorded);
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
  if (record.headerComplete && ConvertBlockEntities(record, TransformText(record.base)))
    Conversion.recordings.Keep(block->afterName, std::move(record));
  SourceFile.Seek(position);
}

}  // namespace dxf
