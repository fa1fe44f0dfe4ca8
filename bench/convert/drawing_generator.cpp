#include "bench/convert/drawing_generator.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {
namespace {

class Writer {
 public:
  explicit Writer(std::FILE* f) : file_(f) {}
  void Group(int code, const char* value) { written_ += std::fprintf(file_, "%3d\n%s\n", code, value); }
  void Group(int code, int value) { written_ += std::fprintf(file_, "%3d\n%d\n", code, value); }
  void Group(int code, double value) { written_ += std::fprintf(file_, "%3d\n%.6f\n", code, value); }
  void Point(int code, double x, double y, double z) {
    Group(code, x);
    Group(code + 10, y);
    Group(code + 20, z);
  }
  std::size_t written() const { return written_; }

 private:
  std::FILE* file_;
  std::size_t written_ = 0;
};

// A small deterministic generator: the same drawing on every run.
class Numbers {
 public:
  double Next(double range) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * range;
  }

 private:
  std::uint64_t state_ = 42;
};

void Entity(Writer& w, const char* name, const char* layer = "WALLS") {
  w.Group(0, name);
  w.Group(8, layer);
}

void Vertex(Writer& w, double x, double y, double z, int flags) {
  Entity(w, "VERTEX");
  w.Point(10, x, y, z);
  w.Group(70, flags);
}

void Round(Writer& w, Numbers& n) {
  Entity(w, "LINE");
  w.Group(62, 3);
  w.Point(10, n.Next(1000), n.Next(1000), 0.0);
  w.Point(11, n.Next(1000), n.Next(1000), 0.0);

  Entity(w, "CIRCLE");
  w.Point(10, n.Next(1000), n.Next(1000), 0.0);
  w.Group(40, n.Next(50));

  Entity(w, "CIRCLE");
  w.Point(10, n.Next(1000), n.Next(1000), n.Next(10));
  w.Group(40, n.Next(50));
  w.Group(39, 12.5);
  w.Point(210, 0.0, 0.0, -1.0);

  Entity(w, "ARC");
  w.Point(10, n.Next(1000), n.Next(1000), 0.0);
  w.Group(40, n.Next(50));
  w.Group(50, n.Next(360));
  w.Group(51, n.Next(360));
  w.Point(210, 0.0207, 0.3240, 0.9458);

  Entity(w, "SOLID");
  const double sx = n.Next(1000), sy = n.Next(1000);
  w.Point(10, sx, sy, 0.0);
  w.Point(11, sx + 5, sy, 0.0);
  w.Point(12, sx, sy + 5, 0.0);
  w.Point(13, sx + 5, sy + 5, 0.0);
  w.Group(39, 2.0);

  Entity(w, "3DFACE");
  w.Point(10, n.Next(100), n.Next(100), n.Next(100));
  w.Point(11, n.Next(100), n.Next(100), n.Next(100));
  w.Point(12, n.Next(100), n.Next(100), n.Next(100));
  w.Point(13, n.Next(100), n.Next(100), n.Next(100));

  Entity(w, "POLYLINE");  // closed 2D polyline with thickness
  w.Group(66, 1);
  w.Group(70, 1);
  w.Group(39, 3.0);
  for (int i = 0; i < 8; ++i) Vertex(w, n.Next(1000), n.Next(1000), 0.0, 0);
  Entity(w, "SEQEND");

  Entity(w, "POLYLINE");  // closed 3D polyline
  w.Group(66, 1);
  w.Group(70, 9);
  for (int i = 0; i < 5; ++i) Vertex(w, n.Next(100), n.Next(100), n.Next(100), 32);
  Entity(w, "SEQEND");

  Entity(w, "POLYLINE");  // 4 x 4 polygon mesh
  w.Group(66, 1);
  w.Group(70, 16);
  w.Group(71, 4);
  w.Group(72, 4);
  for (int i = 0; i < 16; ++i) Vertex(w, i % 4, i / 4, n.Next(5), 64);
  Entity(w, "SEQEND");

  Entity(w, "POLYLINE");  // polyface cube
  w.Group(66, 1);
  w.Group(70, 64);
  w.Group(71, 8);
  w.Group(72, 6);
  for (int i = 0; i < 8; ++i) Vertex(w, i & 1, (i >> 1) & 1, (i >> 2) & 1, 192);
  static const int kFaces[6][4] = {{1, 2, 4, 3}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 4, 8, 7}, {1, 3, 7, 5}, {2, 4, 8, 6}};
  for (const auto& f : kFaces) {
    Vertex(w, 0, 0, 0, 128);
    w.Group(71, f[0]);
    w.Group(72, f[1]);
    w.Group(73, -f[2]);
    w.Group(74, f[3]);
  }
  Entity(w, "SEQEND");

  Entity(w, "TEXT");  // not converted: skipped
  w.Point(10, n.Next(1000), n.Next(1000), 0.0);
  w.Group(40, 2.5);
  w.Group(1, "Room 101");
}

void Insert(Writer& w, Numbers& n, int blocks) {
  char name[32];
  std::snprintf(name, sizeof name, "PART%d", static_cast<int>(n.Next(blocks)));
  Entity(w, "INSERT");
  w.Group(2, name);
  w.Point(10, n.Next(1000), n.Next(1000), 0.0);
  w.Group(41, 1.5);
  w.Group(42, 1.5);
  w.Group(50, n.Next(360));
}

void Blocks(Writer& w, Numbers& n, int blocks) {
  w.Group(0, "SECTION");
  w.Group(2, "BLOCKS");
  for (int b = 0; b < blocks; ++b) {
    char name[32];
    std::snprintf(name, sizeof name, "PART%d", b);
    Entity(w, "BLOCK", "0");
    w.Group(2, name);
    w.Group(70, 0);
    w.Point(10, n.Next(10), n.Next(10), 0.0);
    Entity(w, "LINE");
    w.Point(10, 0.0, 0.0, 0.0);
    w.Point(11, n.Next(10), n.Next(10), 0.0);
    Entity(w, "CIRCLE");
    w.Point(10, n.Next(10), n.Next(10), 0.0);
    w.Group(40, 1.25);
    Entity(w, "3DFACE");
    w.Point(10, 0.0, 0.0, 0.0);
    w.Point(11, 1.0, 0.0, 0.0);
    w.Point(12, 1.0, 1.0, 0.0);
    w.Point(13, 0.0, 1.0, 0.5);
    Entity(w, "POLYLINE");
    w.Group(66, 1);
    w.Group(70, 1);
    for (int i = 0; i < 4; ++i) Vertex(w, n.Next(10), n.Next(10), 0.0, 0);
    Entity(w, "SEQEND");
    Entity(w, "ENDBLK", "0");
  }
  w.Group(0, "ENDSEC");
}

}  // namespace

std::size_t GenerateDrawing(const std::string& path, const DrawingShape& shape) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return 0;
  Writer w(f);
  Numbers n;
  w.Group(0, "SECTION");
  w.Group(2, "HEADER");
  w.Group(9, "$ACADVER");
  w.Group(1, "AC1009");
  w.Group(0, "ENDSEC");
  Blocks(w, n, shape.blocks);
  w.Group(0, "SECTION");
  w.Group(2, "ENTITIES");
  for (int round = 0; shape.rounds > 0 ? round < shape.rounds : w.written() < shape.targetBytes; ++round) {
    if (!shape.onlyInserts) Round(w, n);
    for (int i = 0; i < shape.insertsPerRound; ++i) {
      const Numbers before = n;
      for (int copy = 0; copy < shape.insertCopies; ++copy) {
        n = before;
        Insert(w, n, shape.blocks);
      }
    }
  }
  w.Group(0, "ENDSEC");
  w.Group(0, "EOF");
  const std::size_t size = w.written();
  std::fclose(f);
  return size;
}

namespace {

void Header(Writer& w, const char* version) {
  w.Group(0, "SECTION");
  w.Group(2, "HEADER");
  w.Group(9, "$ACADVER");
  w.Group(1, version);
  w.Group(0, "ENDSEC");
}

void Close(Writer& w) {
  w.Group(0, "ENDSEC");
  w.Group(0, "EOF");
}

// The handle, owner and subclass groups that R2000+ entities carry.
void ModernEntity(Writer& w, const char* name, const char* subclass, unsigned& handle) {
  char text[32];
  w.Group(0, name);
  std::snprintf(text, sizeof text, "%X", handle++);
  w.Group(5, text);
  w.Group(330, "1F");
  w.Group(100, "AcDbEntity");
  w.Group(8, "WALLS");
  w.Group(100, subclass);
}

}  // namespace

std::size_t GenerateModernDrawing(const std::string& path, std::size_t targetBytes) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return 0;
  Writer w(f);
  Numbers n;
  unsigned handle = 0x100;
  Header(w, "AC1032");
  w.Group(0, "SECTION");
  w.Group(2, "ENTITIES");
  while (w.written() < targetBytes) {
    for (int k = 0; k < 8; ++k) {
      ModernEntity(w, "LWPOLYLINE", "AcDbPolyline", handle);
      const int vertices = 4 + static_cast<int>(n.Next(12));
      w.Group(90, vertices);
      w.Group(70, k % 2);
      w.Group(43, 0.0);
      const double x = n.Next(1000), y = n.Next(1000);
      for (int v = 0; v < vertices; ++v) {
        w.Group(10, x + n.Next(50));
        w.Group(20, y + n.Next(50));
        if (v % 4 == 3) w.Group(42, n.Next(1.0) - 0.5);
      }
    }
    ModernEntity(w, "LINE", "AcDbLine", handle);
    w.Point(10, n.Next(1000), n.Next(1000), 0.0);
    w.Point(11, n.Next(1000), n.Next(1000), 0.0);
    ModernEntity(w, "CIRCLE", "AcDbCircle", handle);
    w.Point(10, n.Next(1000), n.Next(1000), 0.0);
    w.Group(40, n.Next(50));
    ModernEntity(w, "ARC", "AcDbCircle", handle);
    w.Point(10, n.Next(1000), n.Next(1000), 0.0);
    w.Group(40, n.Next(50));
    w.Group(100, "AcDbArc");
    w.Group(50, n.Next(360));
    w.Group(51, n.Next(360));
  }
  Close(w);
  const std::size_t size = w.written();
  std::fclose(f);
  return size;
}

std::size_t GenerateNestedInsertDrawing(const std::string& path, std::size_t targetBytes) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return 0;
  Writer w(f);
  Numbers n;
  constexpr int kParts = 40, kAssemblies = 20;
  char name[32];
  Header(w, "AC1009");
  w.Group(0, "SECTION");
  w.Group(2, "BLOCKS");
  for (int b = 0; b < kParts; ++b) {
    std::snprintf(name, sizeof name, "PART%d", b);
    Entity(w, "BLOCK", "0");
    w.Group(2, name);
    w.Group(70, 0);
    w.Point(10, 0.0, 0.0, 0.0);
    Entity(w, "LINE");
    w.Point(10, 0.0, 0.0, 0.0);
    w.Point(11, n.Next(10), n.Next(10), 0.0);
    Entity(w, "CIRCLE");
    w.Point(10, n.Next(10), n.Next(10), 0.0);
    w.Group(40, 1.25);
    Entity(w, "ARC");
    w.Point(10, n.Next(10), n.Next(10), 0.0);
    w.Group(40, 2.5);
    w.Group(50, 10.0);
    w.Group(51, 200.0);
    Entity(w, "ENDBLK", "0");
  }
  for (int b = 0; b < kAssemblies; ++b) {
    std::snprintf(name, sizeof name, "ASSEMBLY%d", b);
    Entity(w, "BLOCK", "0");
    w.Group(2, name);
    w.Group(70, 0);
    w.Point(10, 0.0, 0.0, 0.0);
    for (int k = 0; k < 2; ++k) {
      std::snprintf(name, sizeof name, "PART%d", static_cast<int>(n.Next(kParts)));
      Entity(w, "INSERT");
      w.Group(2, name);
      w.Point(10, n.Next(20), n.Next(20), 0.0);
      w.Group(50, n.Next(360));
    }
    Entity(w, "ENDBLK", "0");
  }
  w.Group(0, "ENDSEC");
  w.Group(0, "SECTION");
  w.Group(2, "ENTITIES");
  while (w.written() < targetBytes) {
    Entity(w, "LINE");
    w.Point(10, n.Next(1000), n.Next(1000), 0.0);
    w.Point(11, n.Next(1000), n.Next(1000), 0.0);
    // Labels: read and skipped, as in most drawings.
    for (int k = 0; k < 5; ++k) {
      Entity(w, "TEXT", "LABELS");
      w.Point(10, n.Next(1000), n.Next(1000), 0.0);
      w.Group(40, 2.5);
      w.Group(1, "Room 101 north wall");
      w.Group(7, "STANDARD");
      w.Group(72, 1);
    }
    std::snprintf(name, sizeof name, "ASSEMBLY%d", static_cast<int>(n.Next(kAssemblies)));
    Entity(w, "INSERT");
    w.Group(2, name);
    w.Point(10, n.Next(1000), n.Next(1000), 0.0);
    w.Group(41, 1.5);
    w.Group(42, 1.5);
    w.Group(50, n.Next(360));
  }
  Close(w);
  const std::size_t size = w.written();
  std::fclose(f);
  return size;
}

std::size_t TakeSizeOption(int argc, char** argv, std::vector<char*>* rest) {
  std::size_t sizeMb = 100;
  rest->assign(argv, argv + 1);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size-mb=", 10) == 0)
      sizeMb = static_cast<std::size_t>(std::atol(argv[i] + 10));
    else
      rest->push_back(argv[i]);
  }
  return sizeMb;
}

std::string MakeScratchDirectory(const std::string& name) {
  std::string pattern = "/tmp/" + name + "-XXXXXX";
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace bench
