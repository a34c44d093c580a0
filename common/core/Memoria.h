#pragma once
// How the program's heap treats the memory it frees.

namespace Memoria {

// What a long report or list frees stays with the program for the next one, instead of being
// handed back to the system at once and faulted in again page by page when the same report is
// printed again (on a virtual machine each of those faults costs the host a trip too). Up to
// kMantidaMb at the top of the heap is kept; blocks of up to kBlocoMb come from the heap, so a
// year's report lines are reused rather than mapped afresh. Called once, first thing in main.
inline constexpr int kMantidaMb = 256;
inline constexpr int kBlocoMb = 32;
void manterLiberada();

} // namespace Memoria
