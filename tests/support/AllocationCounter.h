#pragma once

// Linking qv_allocation_counter replaces the global allocation functions with
// ones that count, so a test or benchmark can show a code path makes no heap
// allocation: read the count before and after and compare.
namespace qv::testing {

// Heap allocations (every form of operator new) since the program started, on all threads.
long long HeapAllocations();

}  // namespace qv::testing
