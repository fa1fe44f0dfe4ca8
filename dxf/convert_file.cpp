#include "dxf/convert_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/entity_table.h"
#include "dxf/number_text.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"

namespace dxf {
namespace {

// Both name one file (the output would be emptied before it is read).
bool SameFile(const char* source, const char* output) {
  struct stat a, b;
  if (::stat(source, &a) != 0 || ::stat(output, &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

ConversionFailure lastFailure;

void Fail(const char* path, int error, const char* reason = "") {
  lastFailure = {path != nullptr ? path : "", error, reason};
}

// Why the source cannot be read: what opening it says, and a directory
// named as the source is one.
int SourceError(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info;
  const int error = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  ::close(fd);
  return error;
}

void StartConversion(const char* scaleText) {
  lastFailure = {};
  ScaleFactor = ParseFloat(scaleText != nullptr ? std::string_view(scaleText) : std::string_view());
  PrimitiveCount = 0;
  BlockMode = 0;
  BlockPrimitiveCount = 0;
  ResetBlockIndex();
}

// Runs the conversion on open streams. 0, or -1 without an ENTITIES section.
int RunConversion(const char* source) {
  if (FindLine(0, "ENTITIES", "2") != 0) {
    ShowStatus("No ENTITIES section found");
    Fail(source, 0, "No ENTITIES section found");
    return -1;
  }
  ConvertEntities();
  return 0;
}

void ShowResult() {
  if (CancelFlag)
    ShowProgress("CANCELLED");
  else
    ShowProgress("%d primitives converted", PrimitiveCount);
}

}  // namespace

void ConvertEntities() {
  PrimitiveCount = 0;
  if (ReadLine() < 0) return;
  for (;;) {
    PumpOneMessage();
    if (CancelFlag) return;
    if (ReadLine() < 0) return;
    const EntityKind* kind = FindEntityKind(LineBuffer);
    if (kind != nullptr) {
      kind->convert();
    } else if (EntityName(LineBuffer) == "ENDSEC") {
      // Some writers split the entities over several sections.
      if (FindLine(0, "ENTITIES", "2") != 0 || ReadLine() < 0) return;
      continue;
    } else {
      ShowStatus("*** UNKNOWN ENTITY: %.*s\n", static_cast<int>(LineBuffer.size()), LineBuffer.data());
      SkipEntity();
    }
    ++PrimitiveCount;
    ShowProgress("%d", PrimitiveCount);
  }
}

int ConvertFile(const char* source, const char* output, const char* scaleText) {
  StartConversion(scaleText);
  if (!SourceFile.OpenFile(source)) {
    Fail(source, SourceError(source));
    ShowStatus("can not open '%s'\n", source);
    return -1;
  }
  if (SameFile(source, output)) {
    SourceFile.Close();
    Fail(output, 0, "is the source: choose another output");
    ShowStatus("'%s' is the source: choose another output\n", output);
    return -1;
  }
  if (!OutputFile.OpenFile(output)) {
    Fail(output, OutputFile.Error());
    ShowStatus("can not open '%s'\n", output);
    SourceFile.Close();
    return -1;
  }
  const bool replaces = OutputFile.ReplacesFile();
  int result = RunConversion(source);
  SourceFile.Close();
  // A drawing that gave nothing leaves the file the person had; a new
  // output is still made (empty), as before.
  if (result != 0 && replaces) {
    OutputFile.Abandon();
    return result;
  }
  if (!OutputFile.Close()) {
    Fail(output, OutputFile.Error());
    ShowStatus("can not write '%s'\n", output);
    ShowProgress("%s", "");  // a count would read as if the script were there
    return -1;
  }
  if (result == 0) ShowResult();
  return result;
}

int ConvertBuffer(std::string_view source, std::string* output, const char* scaleText) {
  StartConversion(scaleText);
  SourceFile.OpenMemory(source);
  OutputFile.OpenMemory(output);
  const int result = RunConversion("");
  SourceFile.Close();
  OutputFile.Close();
  if (result == 0) ShowResult();
  return result;
}

const ConversionFailure& LastFailure() { return lastFailure; }

ConversionProgress CurrentProgress() { return {SourceFile.Tell(), SourceFile.Size()}; }

}  // namespace dxf
