#pragma once
// Memory the program frees is kept by the C library for later allocations.
// A game lets pictures go in bulk when it changes rooms, and makes a music
// loop in a buffer three times the size of what it keeps: both are given
// back to the system, so that the memory a game holds follows what it needs.
namespace quillon {

// For a program's start: blocks of pictures' and sounds' size come straight
// from the system and go straight back when freed.
void return_big_blocks_when_freed();
// What lies free in the C library's own heap goes back to the system.
void give_back_free_memory();

}  // namespace quillon
