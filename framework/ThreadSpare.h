#pragma once

// The room of buffers gone on a thread, kept for those the thread builds
// next: a report draws a grid at every trial, and a draw's vectors want the
// room the last one grew. `Room` is what one user keeps; each user names
// its own.
//
// At a thread's exit its thread_local objects go in the reverse of their
// making: one holding room, made before the thread first asked for the
// spare, goes after the spare. It finds the spare gone (`here` is null) and
// frees its room itself.
template <class Room>
class ThreadSpare {
 public:
  // The thread's spare; null once the thread's exit has destroyed it.
  // Inline at the cost of one thread-local load once made.
  static Room* here() {
    if (live) [[likely]]
      return live;
    return make();
  }

 private:
  struct Kept {
    Room room;
    ~Kept() {
      live = nullptr;
      gone = true;
    }
  };
  static Room* make() {
    if (gone) return nullptr;
    thread_local Kept kept;
    live = &kept.room;
    return live;
  }
  static inline thread_local Room* live = nullptr;
  static inline thread_local bool gone = false;
};
