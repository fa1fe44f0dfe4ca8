// Named temporaries that must not outlive the program: each is removed when
// a signal that would end the program arrives, and the signal then takes its
// usual course. Signals the program handles itself are left to it.
#pragma once

namespace platform::detail {

// A slot for unlinkat(directory, name), or -1 when none is free (the file is
// then only removed on the ordinary paths).
int RegisterTemporary(int directory, const char* name);
void UnregisterTemporary(int slot);

// Outputs use named temporaries from now on, as on file systems without
// unnamed ones (only the headless backend's test hooks ask for it).
void PlanNamedTemporaries(bool named);

}  // namespace platform::detail
