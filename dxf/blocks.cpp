#include <string>

#include "dxf/block_index.h"
#include "dxf/block_recordings.h"
#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"
#include "geometry/frame.h"
#include "geometry/vector.h"

namespace dxf {
namespace {

using namespace geometry;

constexpr double kPi = 3.141592654;  // ten digits, as the drawings' tools had it

// The values of the INSERT being expanded.
struct InsertRecord {
  std::string blockName;
  Vec3 insertionPoint = {0.0, 0.0, 0.0};
  Vec3 scale = {1.0, 1.0, 1.0};
  double angle = 0.0;  // radians
  int columns = 1, rows = 1;
  double columnSpacing = 0.0, rowSpacing = 0.0;
  Vec3 extrusion = {0.0, 0.0, 1.0};

  void Reset() {
    blockName.clear();  // keeps its capacity from one INSERT to the next
    insertionPoint = {0.0, 0.0, 0.0};
    scale = {1.0, 1.0, 1.0};
    angle = 0.0;
    columns = rows = 1;
    columnSpacing = rowSpacing = 0.0;
    extrusion = {0.0, 0.0, 1.0};
  }
};

InsertRecord Insert;
BlockIndex Blocks;
BlockRecordings Recordings;

// Reads the INSERT's groups; false at end of input.
bool ReadInsert(InsertRecord& r) {
  for (;;) {
    int code;
    if (!ReadGroupCode(&code)) return false;
    switch (code) {
      case 0: return true;
      case 2:
        if (ReadLine() < 0) return false;
        r.blockName.assign(TrimLine(LineBuffer));
        break;
      case 10: r.insertionPoint.x = GetScaled(); break;
      case 20: r.insertionPoint.y = GetScaled(); break;
      case 30: r.insertionPoint.z = GetScaled(); break;
      case 41: r.scale.x = GetFloat(); break;
      case 42: r.scale.y = GetFloat(); break;
      case 43: r.scale.z = GetFloat(); break;
      case 50: r.angle = GetFloat() / 180.0 * kPi; break;
      case 70: r.columns = GetInt(); break;
      case 71: r.rows = GetInt(); break;
      case 44: r.columnSpacing = GetScaled(); break;
      case 45: r.rowSpacing = GetScaled(); break;
      case 210: r.extrusion.x = GetFloat(); break;
      case 220: r.extrusion.y = GetFloat(); break;
      case 230: r.extrusion.z = GetFloat(); break;
      default: {
        const double value = GetFloat();
        ShowStatus("*** Insert: %d %f\n", code, value);
      }
    }
  }
}

// Reads the rest of the BLOCK entity after its name; false at end of input.
bool ReadBlockHeader(Vec3& base) {
  for (;;) {
    int code;
    if (!ReadGroupCode(&code)) return false;
    switch (code) {
      case 0: return true;
      case 10: base.x = GetScaled(); break;
      case 20: base.y = GetScaled(); break;
      case 30: base.z = GetScaled(); break;
      default: {
        const double value = GetFloat();
        ShowStatus("*** Block: %d, %f\n", code, value);
      }
    }
  }
}

using Converter = void (*)();

struct BlockEntityKind {
  std::string_view keyword;
  Converter convert;  // null for the end of the block
};

// Compared in this order, each over the keyword's own length.
constexpr BlockEntityKind kBlockEntities[] = {
    {"CIRCLE", HandleCircle}, {"ARC", HandleArc},   {"SOLID", HandleSolid}, {"3DFACE", Handle3DFace},
    {"POLYLINE", HandlePolyline}, {"LINE", HandleLine}, {"ENDBLK", nullptr},
};

const BlockEntityKind* FindBlockEntityKind() {
  for (const BlockEntityKind& k : kBlockEntities)
    if (LineStartsWith(k.keyword)) return &k;
  return nullptr;
}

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
    const BlockEntityKind* kind = more ? FindBlockEntityKind() : nullptr;
    BlockPrimitiveCount = 0;
    if (more && kind == nullptr) {
      ShowStatus("*** BLOCK: UNKNOWN ENTITY: %.*s\n", static_cast<int>(LineBuffer.size()), LineBuffer.data());
      SkipEntity();
    } else if (kind != nullptr && kind->convert != nullptr) {
      kind->convert();
    }
    entity.primitives = BlockPrimitiveCount;
    OutputFile.EndCapture();
    CaptureStatus(nullptr);
    WriteEntity(entity, transform);
    const bool last = !more || (kind != nullptr && kind->convert == nullptr);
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
  Blocks.Reset();
  Recordings.Reset();
}

void HandleInsert() {
  ShowStatus("HandleInsert()\n");
  Insert.Reset();
  if (!ReadInsert(Insert)) return;
  ShowStatus("Calling HandleBlock(%s)\n", Insert.blockName.c_str());
  BlockMode = 1;
  HandleBlock(Insert.blockName);
  BlockMode = 0;
}

void HandleBlock(std::string_view name) {
  const std::int64_t position = SourceFile.Tell();
  if (!Blocks.built()) Blocks.Build();
  if (!Blocks.hasBlocksSection()) {
    ShowStatus("*** BLOCKS not found\n");
    return;
  }
  const BlockDefinition* block = Blocks.Find(name);
  if (block == nullptr) {
    ShowStatus("*** Block %.*s not found\n", static_cast<int>(name.size()), name.data());
    return;
  }
  if (const RecordedBlock* recorded = Recordings.Find(block->afterName)) {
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
    Recordings.Keep(block->afterName, std::move(record));
  SourceFile.Seek(position);
}

}  // namespace dxf
