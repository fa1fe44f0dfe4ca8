#include "resio/iff_chunks.h"

#include <cstring>

#include "exec/byteorder.h"

namespace {

bool IsGroupChunk(std::int32_t id) {
  return id == ChunkId("FORM") || id == ChunkId("LIST") || id == ChunkId("CAT ") || id == ChunkId("PROP");
}

}  // namespace

std::int32_t OpenFileLevel(IffGroup* level, std::FILE* file) {
  *level = IffGroup{nullptr, file, 0, 0, 0, 0, 0, 0};
  if (std::fseek(file, 0, SEEK_END) != 0) return kIffReadError;
  long length = std::ftell(file);
  if (length < 0 || length > INT32_MAX) return kIffReadError;
  level->Bound = static_cast<std::int32_t>(length);
  return std::fseek(file, 0, SEEK_SET) == 0 ? kIffGoOn : kIffReadError;
}

std::int32_t OpenGroupContents(IffGroup* contents, IffGroup* parent) {
  std::int64_t bound = std::int64_t{parent->Position} + parent->ChunkSize - parent->BytesRead;
  *contents = IffGroup{parent, parent->File, parent->Position, 0, 0, 0, 0, 0};
  if (bound > parent->Bound || (bound & 1) != 0) return kIffBadStructure;
  contents->Bound = static_cast<std::int32_t>(bound);
  return kIffGoOn;
}

void CloseGroupContents(IffGroup* contents) {
  IffGroup* parent = contents->Parent;
  parent->BytesRead += contents->Position - parent->Position;
  parent->Position = contents->Position;
}

std::int32_t NextChunk(IffGroup* group) {
  std::int64_t skip = std::int64_t{group->ChunkSize} + (group->ChunkSize & 1) - group->BytesRead;
  if (std::fseek(group->File, static_cast<long>(skip), SEEK_CUR) != 0) return kIffBadStructure;
  std::int64_t position = group->Position + skip;
  if (position > INT32_MAX) return kIffBadStructure;
  group->Position = static_cast<std::int32_t>(position);
  group->ChunkIdent = kIffBadStructure;
  group->Subtype = 0;
  group->BytesRead = 0;

  std::int64_t remaining = std::int64_t{group->Bound} - group->Position;
  if (remaining == 0) {
    group->ChunkSize = 0;
    group->ChunkIdent = kIffEndOfGroup;
    return kIffEndOfGroup;
  }
  if (remaining < 8) {
    group->ChunkSize = static_cast<std::int32_t>(remaining);
    return kIffBadStructure;
  }
  std::uint8_t header[8];
  if (std::fread(header, 8, 1, group->File) != 1) {
    group->ChunkIdent = kIffReadError;
    return kIffReadError;
  }
  group->Position += 8;
  remaining -= 8;

  std::int32_t id;
  std::uint32_t bigEndianSize;
  std::memcpy(&id, header, 4);
  std::memcpy(&bigEndianSize, header + 4, 4);
  auto size = static_cast<std::int32_t>(SwapLong(bigEndianSize));
  if (id <= 0) {
    group->ChunkSize = 0;
    return kIffBadStructure;
  }
  if (size < 0 || size > remaining) {
    group->ChunkSize = static_cast<std::int32_t>(remaining);
    return kIffBadStructure;
  }
  group->ChunkIdent = id;
  group->ChunkSize = size;
  if (IsGroupChunk(id)) {
    std::int32_t status = ReadChunkBytes(group, &group->Subtype, 4);
    if (status != kIffGoOn) return status;
  }
  if (group->Parent != nullptr && id == ChunkId("PROP")) return kIffBadStructure;
  return id;
}

std::int32_t ReadChunkBytes(IffGroup* group, void* to, std::int32_t n) {
  if (n < 0) return kIffNotHandled;
  if (n > group->ChunkSize - group->BytesRead) return kIffShortChunk;
  if (n == 0) return kIffGoOn;
  if (std::fread(to, static_cast<std::size_t>(n), 1, group->File) != 1) return kIffReadError;
  group->Position += n;
  group->BytesRead += n;
  return kIffGoOn;
}
