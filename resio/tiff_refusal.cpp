#include "exec/errors.h"
#include "resio/raise.h"
#include "resio/readers.h"

int RefuseTiff(std::FILE* /*file*/, Picture* /*picture*/) { return Raise("resio/LOADTIFF", 31, ErrUnsupported); }
