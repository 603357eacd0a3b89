#pragma once

// Keeps the open database out of crash dumps: no core file is written and, on Linux, no other process of
// the same user may attach to this one or read its memory. Call once, first thing in main.
void DisableCoreDumps();
