// Recognition by content. Each probe reads from the start of the file and
// leaves it positioned at its start again.
#pragma once

#include <cstdio>

int ProbeIff(std::FILE* file);
int ProbeBmp(std::FILE* file);
int ProbePcx(std::FILE* file);
int ProbeTiff(std::FILE* file);
int ProbeTga(std::FILE* file);
